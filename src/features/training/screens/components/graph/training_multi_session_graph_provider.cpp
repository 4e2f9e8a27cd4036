#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QSet>

#include <algorithm>
#include <exception>

namespace vadavuv::training {
namespace ms = multi_session;

namespace {

const QHash<QString, QColor>& defaultVariableColors() {
  static const QHash<QString, QColor> colors{
      {"hr", QColor::fromRgba(0xFFD32F2F)},      {"speed", QColor::fromRgba(0xFF1976D2)},
      {"pace", QColor::fromRgba(0xFF7B1FA2)},    {"power", QColor::fromRgba(0xFFE91E63)},
      {"cadence", QColor::fromRgba(0xFF1565C0)}, {"distance", QColor::fromRgba(0xFF8E24AA)},
      {"altitude", QColor::fromRgba(0xFF455A64)}};
  return colors;
}

QString jsonType(const Json& v) { return QString::fromLatin1(v.type_name()); }
QString jsonText(const Json& v) { return QString::fromStdString(v.dump()); }

bool sameColors(const TrainingMultiSessionGraphProvider::SessionColors& a,
                const TrainingMultiSessionGraphProvider::SessionColors& b) {
  if (!a && !b) return true;
  if (!a || !b || a->size() != b->size()) return false;
  for (auto it = a->begin(); it != a->end(); ++it) {
    auto other = b->find(it.key());
    if (other == b->end() || other.value() != it.value()) return false;
  }
  return true;
}

}  // namespace

const std::vector<QColor>& TrainingMultiSessionGraphProvider::sessionColorPalette() {
  static const std::vector<QColor> palette{
      QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFF4CAF50), QColor::fromRgba(0xFFFF9800),
      QColor::fromRgba(0xFF9C27B0), QColor::fromRgba(0xFFF44336), QColor::fromRgba(0xFF009688),
      QColor::fromRgba(0xFFE91E63), QColor::fromRgba(0xFF3F51B5), QColor::fromRgba(0xFF00BCD4),
      QColor::fromRgba(0xFF795548)};
  return palette;
}

TrainingMultiSessionGraphProvider::TrainingMultiSessionGraphProvider(
    std::shared_ptr<AbstractSessionScriptSource> scripts, QObject* parent)
    : QObject(parent), variableColors_(defaultVariableColors()), scripts_(std::move(scripts)) {}

TrainingMultiSessionGraphProvider::~TrainingMultiSessionGraphProvider() {
  trackball_.reset();
  seriesControllers_.clear();
}

void TrainingMultiSessionGraphProvider::initialize(std::vector<Json> sessionMaps, SessionColors colors) {
  const QStringList previousIds = lastSessionIds_;
  const SessionColors previousColors = lastSessionColors_;
  sessionMaps_ = std::move(sessionMaps);
  externalSessionColors_ = colors;

  QStringList ids;
  for (const Json& m : sessionMaps_) {
    auto it = m.find("id");
    if (it != m.end() && it->is_string()) ids << QString::fromStdString(it->get<std::string>());
  }
  const bool idsChanged = previousIds.size() != ids.size() ||
                          QSet<QString>(previousIds.begin(), previousIds.end()) != QSet<QString>(ids.begin(), ids.end());
  const bool colorsChanged = !sameColors(previousColors, colors);
  lastSessionIds_ = ids;
  lastSessionColors_ = colors;

  if (!scriptsInitialized_) {
    scriptsInitialized_ = true;
    loadScripts();
  } else if (idsChanged || colorsChanged) {
    process();
  }
}

void TrainingMultiSessionGraphProvider::startScriptRun(const SessionScript& script, const Json& map,
                                                       const QString& cacheKey) {
  if (scriptRunsPending_.contains(cacheKey)) return;
  scriptRunsPending_.insert(cacheKey);
  std::weak_ptr<bool> alive = alive_;
  QThreadPool::globalInstance()->start([this, alive, scripts = scripts_, script, map, cacheKey] {
    SessionScriptResult result;
    try {
      result = scripts->evaluateSingle(script, map);
    } catch (const std::exception& e) {
      result.errors << QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, cacheKey, result = std::move(result)]() mutable {
          if (!alive.lock() || !scriptRunsPending_.remove(cacheKey)) return;
          scriptResults_.insert(cacheKey, std::move(result));
          regenerate();
        },
        Qt::QueuedConnection);
  });
}

void TrainingMultiSessionGraphProvider::loadScripts() {
  localSessionScripts_.clear();
  scriptResults_.clear();
  scriptRunsPending_.clear();
  if (scripts_) {
    try {
      localSessionScripts_ = scripts_->sessionScripts();
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading initial custom scripts: ") + QString::fromUtf8(e.what()));
      localSessionScripts_.clear();
    }
  }
  process();
}

bool TrainingMultiSessionGraphProvider::isScriptVariable(const QString& variable) const {
  return std::any_of(localSessionScripts_.begin(), localSessionScripts_.end(),
                     [&](const SessionScript& s) { return s.name == variable; });
}

TrainingGraphYAxisSide TrainingMultiSessionGraphProvider::sideOf(const QString& variable) const {
  return variableAxisSides_.value(variable, TrainingGraphYAxisSide::left);
}

bool TrainingMultiSessionGraphProvider::anyRightSide() const {
  return std::any_of(variableAxisSides_.begin(), variableAxisSides_.end(),
                     [](TrainingGraphYAxisSide s) { return s == TrainingGraphYAxisSide::right; });
}

const std::vector<MultiSessionSeries>* TrainingMultiSessionGraphProvider::seriesOfVariable(
    const QString& variable) const {
  for (const auto& [v, list] : seriesByVariable_)
    if (v == variable) return &list;
  return nullptr;
}

void TrainingMultiSessionGraphProvider::process() {
  updateAvailableChipVariables();
  calculateEarliestTimestamps();
  initializeSelectedVariablesIfNeeded();
  resolveSessionColors();
  regenerate();
}

void TrainingMultiSessionGraphProvider::updateAvailableChipVariables() {
  QStringList standard;
  for (const QString& variable : standardSampleVariables()) {
    const bool held = std::any_of(sessionMaps_.begin(), sessionMaps_.end(), [&](const Json& m) {
      const auto integration = ms::integrationOf(m);
      return integration && ms::hasSamples(m, *integration, variable);
    });
    if (held) standard << variable;
  }
  standard.sort();
  availableStandardVariables_ = standard;

  QStringList chips = standard;
  for (const QString& v : selectedVariables_)
    if (isScriptVariable(v) && !chips.contains(v)) chips << v;
  chips.sort();
  availableChipVariables_ = chips;

  for (const QString& v : chips) {
    if (!variableAxisSides_.contains(v)) variableAxisSides_.insert(v, TrainingGraphYAxisSide::left);
    if (isScriptVariable(v) && !variableColors_.contains(v)) {
      const auto& palette = sessionColorPalette();
      const int n = static_cast<int>(palette.size());
      const int index = ((static_cast<int>(variableColors_.size()) - static_cast<int>(standard.size())) % n + n) % n;
      variableColors_.insert(v, palette[static_cast<std::size_t>(index)]);
    }
  }
}

void TrainingMultiSessionGraphProvider::calculateEarliestTimestamps() {
  earliestTimestamps_.clear();
  for (std::size_t i = 0; i < sessionMaps_.size(); ++i) {
    const Json& m = sessionMaps_[i];
    if (!ms::integrationOf(m)) {
      getLogger().warning(QStringLiteral("Warning: Could not determine integration from sessionMap (missing "
                                         "'training.integration' or 'integration' fields)."));
      continue;
    }
    if (auto t = ms::earliestTimestamp(m)) earliestTimestamps_.insert(ms::sessionIdOf(m, static_cast<int>(i)), *t);
  }
}

void TrainingMultiSessionGraphProvider::initializeSelectedVariablesIfNeeded() {
  if (!selectedVariables_.isEmpty() || availableStandardVariables_.isEmpty()) return;
  for (const char* first : {"hr", "speed", "pace"}) {
    if (availableStandardVariables_.contains(QLatin1String(first))) {
      selectedVariables_ << QString::fromLatin1(first);
      break;
    }
  }
  updateAvailableChipVariables();
}

void TrainingMultiSessionGraphProvider::resolveSessionColors() {
  sessionColors_.clear();
  const auto& palette = sessionColorPalette();
  for (std::size_t i = 0; i < sessionMaps_.size(); ++i) {
    const QString id = ms::sessionIdOf(sessionMaps_[i], static_cast<int>(i));
    if (externalSessionColors_ && externalSessionColors_->contains(id))
      sessionColors_.push_back(externalSessionColors_->value(id));
    else
      sessionColors_.push_back(palette[i % palette.size()]);
  }
}

void TrainingMultiSessionGraphProvider::regenerate() {
  // Runs to its end here: the loading state only covers the first regeneration.
  if (showMultipleGraphs_) {
    seriesPerVariable();
  } else {
    chartSeries_ = mixedSeries();
    seriesByVariable_.clear();
  }
  isLoading_ = false;
  notifyLater();
}

void TrainingMultiSessionGraphProvider::notifyLater() {
  if (notifyPending_) return;
  notifyPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        notifyPending_ = false;
        Q_EMIT changed();
      },
      Qt::QueuedConnection);
}

std::vector<MultiSessionPoint> TrainingMultiSessionGraphProvider::pointsFor(const Json& map, int index,
                                                                            const QString& variable, bool logMissing) {
  const QString id = ms::sessionIdOf(map, index);
  if (isScriptVariable(variable)) return scriptPoints(map, variable, id);
  const auto integration = ms::integrationOf(map);
  if (!integration) {
    if (logMissing)
      getLogger().warning(QStringLiteral("Skipping standard variable %1 for session %2 due to missing integration.")
                              .arg(variable, id));
    return {};
  }
  const auto earliest = earliestTimestamps_.find(id);
  return ms::standardPoints(map, variable, *integration, id, xAxisMode_,
                            earliest == earliestTimestamps_.end() ? std::nullopt : std::optional(earliest.value()));
}

std::vector<MultiSessionPoint> TrainingMultiSessionGraphProvider::scriptPoints(const Json& map, const QString& variable,
                                                                               const QString& sessionId) {
  std::vector<MultiSessionPoint> points;
  auto script = std::find_if(localSessionScripts_.begin(), localSessionScripts_.end(),
                             [&](const SessionScript& s) { return s.name == variable; });
  if (script == localSessionScripts_.end() || !scripts_) {
    getLogger().error(QStringLiteral("Custom script '%1' not found.").arg(variable));
    return points;
  }
  const QString name = script->name;
  const auto earliestIt = earliestTimestamps_.find(sessionId);
  const bool hasEarliest = earliestIt != earliestTimestamps_.end();
  const DateTime earliest = hasEarliest ? earliestIt.value() : DateTime();
  if (xAxisMode_ == TrainingGraphXAxisDisplayMode::timeFromStart && !hasEarliest) return points;
  const QString prefix = QStringLiteral("Custom script '%1' for session '%2' ").arg(name, sessionId);
  try {
    const QString cacheKey = name + QChar(0x1f) + sessionId;
    const auto cached = scriptResults_.constFind(cacheKey);
    if (cached == scriptResults_.constEnd()) {
      startScriptRun(*script, map, cacheKey);
      return points;
    }
    const SessionScriptResult& result = cached.value();
    if (!result.value.is_object()) {
      getLogger().error(QStringLiteral("Custom script '%1' evaluation for session '%2' returned empty list or "
                                       "evaluation error.")
                            .arg(name, sessionId),
                        result.errors.join(QStringLiteral("; ")));
      return points;
    }
    // The script's own map merged over the session's, as the evaluator's augmented copy.
    Json augmented = map;
    for (auto it = result.value.begin(); it != result.value.end(); ++it) augmented[it.key()] = it.value();
    const std::string key = name.toStdString();
    const Json output = augmented.is_object() && augmented.contains(key) ? augmented.at(key) : Json();
    if (!output.is_array()) {
      getLogger().error(prefix + QStringLiteral("output key '%1' was not a List. Actual type: %2, Value: %3. Full "
                                                "augmented map: %4")
                                     .arg(name, jsonType(output), jsonText(output), jsonText(augmented)));
      return points;
    }
    for (const Json& item : output) {
      if (!item.is_object()) {
        getLogger().warning(prefix + QStringLiteral("output item is not a Map: %1, type: %2")
                                         .arg(jsonText(item), jsonType(item)));
        continue;
      }
      const Json time = item.value("time", Json());
      const Json value = item.value("value", Json());
      if (time.is_null() || value.is_null()) {
        getLogger().warning(prefix + QStringLiteral("output item has null time or value: ") + jsonText(item));
        continue;
      }
      qint64 ms = 0;
      if (time.is_number_integer()) {
        ms = time.get<qint64>();
      } else if (time.is_string()) {
        bool ok = false;
        ms = QString::fromStdString(time.get<std::string>()).trimmed().toLongLong(&ok);
        if (!ok) {
          getLogger().error(QStringLiteral("Error parsing timestamp from custom script '%1' for session '%2': %3. "
                                           "Error: not an integer")
                                .arg(name, sessionId, jsonText(time)));
          continue;
        }
      } else {
        getLogger().warning(prefix + QStringLiteral("output item has unhandled time type: %1 for value '%2'")
                                         .arg(jsonType(time), jsonText(time)));
        continue;
      }
      const auto t = DateTime::tryFromMilliseconds(ms, false);
      if (!t || !value.is_number()) continue;
      points.push_back(
          MultiSessionPoint{ms::xValueOf(*t, xAxisMode_, earliest), value.get<double>(), *t,
                            sessionId});
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error evaluating custom script '%1' for session '%2': %3")
                          .arg(name, sessionId, QString::fromUtf8(e.what())));
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const MultiSessionPoint& a, const MultiSessionPoint& b) { return a.x < b.x; });
  return points;
}

std::optional<MultiSessionSeries> TrainingMultiSessionGraphProvider::averageSeries(const QString& variable,
                                                                                   bool secondary) {
  if (sessionMaps_.size() < 2 || isScriptVariable(variable)) return std::nullopt;
  std::vector<std::vector<MultiSessionPoint>> perSession;
  for (std::size_t i = 0; i < sessionMaps_.size(); ++i)
    if (ms::integrationOf(sessionMaps_[i])) perSession.push_back(pointsFor(sessionMaps_[i], static_cast<int>(i), variable, false));
  auto points = ms::averagePoints(perSession);
  if (points.empty()) return std::nullopt;
  QColor color = variableColors_.value(variable, QColor(Qt::gray));
  color.setAlphaF(0.7f);
  MultiSessionSeries s;
  s.name = ui::cap(variable) + QStringLiteral(" avg");
  s.color = color;
  s.onSecondaryAxis = secondary;
  s.isAverage = true;
  s.points = std::move(points);
  return s;
}

std::vector<MultiSessionSeries> TrainingMultiSessionGraphProvider::mixedSeries() {
  std::vector<MultiSessionSeries> out;
  int n = 0;
  for (std::size_t i = 0; i < sessionMaps_.size(); ++i) {
    const Json& map = sessionMaps_[i];
    const int index = static_cast<int>(i);
    const QString id = ms::sessionIdOf(map, index);
    for (const QString& variable : selectedVariables_) {
      auto points = pointsFor(map, index, variable, true);
      if (points.empty()) continue;
      MultiSessionSeries s;
      s.key = QStringLiteral("series_%1_%2_%3").arg(id, variable).arg(n++);
      s.name = ms::seriesName(map, index, variable, isScriptVariable(variable));
      s.color = sessionColors_[i];
      s.onSecondaryAxis = sideOf(variable) == TrainingGraphYAxisSide::right;
      s.points = std::move(points);
      out.push_back(std::move(s));
    }
  }
  if (showAverages_ && sessionMaps_.size() > 1)
    for (const QString& variable : selectedVariables_)
      if (auto avg = averageSeries(variable, sideOf(variable) == TrainingGraphYAxisSide::right))
        out.push_back(std::move(*avg));
  return out;
}

void TrainingMultiSessionGraphProvider::seriesPerVariable() {
  seriesByVariable_.clear();
  for (const QString& variable : selectedVariables_) {
    std::vector<MultiSessionSeries> list;
    int n = 0;
    for (std::size_t i = 0; i < sessionMaps_.size(); ++i) {
      const Json& map = sessionMaps_[i];
      const int index = static_cast<int>(i);
      auto points = pointsFor(map, index, variable, false);
      if (points.empty()) continue;
      MultiSessionSeries s;
      s.key = QStringLiteral("%1_%2_%3").arg(variable, ms::sessionIdOf(map, index)).arg(n++);
      s.name = ms::seriesName(map, index, variable, isScriptVariable(variable));
      s.color = sessionColors_[i];
      s.points = std::move(points);
      list.push_back(std::move(s));
    }
    if (showAverages_ && sessionMaps_.size() > 1)
      if (auto avg = averageSeries(variable, false)) list.push_back(std::move(*avg));
    seriesByVariable_.emplace_back(variable, std::move(list));
  }
  chartSeries_.clear();
}

void TrainingMultiSessionGraphProvider::toggleShowAverages() {
  showAverages_ = !showAverages_;
  regenerate();
}

void TrainingMultiSessionGraphProvider::toggleMultipleGraphs() {
  showMultipleGraphs_ = !showMultipleGraphs_;
  regenerate();
}

void TrainingMultiSessionGraphProvider::toggleVariable(const QString& variable) {
  if (selectedVariables_.contains(variable))
    selectedVariables_.removeAll(variable);
  else
    selectedVariables_ << variable;
  updateAvailableChipVariables();
  regenerate();
}

void TrainingMultiSessionGraphProvider::setVariableAxisSide(const QString& variable, TrainingGraphYAxisSide side) {
  variableAxisSides_.insert(variable, side);
  regenerate();
}

void TrainingMultiSessionGraphProvider::setXAxisMode(TrainingGraphXAxisDisplayMode mode) {
  xAxisMode_ = mode;
  regenerate();
}

void TrainingMultiSessionGraphProvider::registerTrackball(std::shared_ptr<MultiSessionTrackball> trackball) {
  trackball_ = trackball;
}

void TrainingMultiSessionGraphProvider::registerChartController(const QString& seriesKey,
                                                                std::shared_ptr<MultiSessionSeriesMapper> mapper) {
  std::erase_if(seriesControllers_, [&](const auto& e) { return e.first == seriesKey || e.second.expired(); });
  seriesControllers_.emplace_back(seriesKey, mapper);
}

void TrainingMultiSessionGraphProvider::showTrackballAtTimestamp(const QString& sessionId, const DateTime& time) {
  const auto trackball = trackball_.lock();
  if (!trackball) return;
  const auto target = ms::findTrackballTarget(chartSeries_, sessionId, time);
  if (!target) return;
  std::shared_ptr<MultiSessionSeriesMapper> mapper;
  for (const auto& [key, weak] : seriesControllers_)
    if (key.contains(sessionId))
      if ((mapper = weak.lock())) break;
  if (!mapper) return;
  const MultiSessionPoint& p = chartSeries_[target->series].points[target->point];
  try {
    if (const auto pixel = mapper->toPixel(static_cast<double>(p.x), *p.value)) trackball->showAtPixel(*pixel);
  } catch (const std::exception&) {
    // A chart that cannot place the point just shows no trackball.
  }
}

void TrainingMultiSessionGraphProvider::hideTrackball() {
  if (const auto trackball = trackball_.lock()) trackball->hide();
}

}  // namespace vadavuv::training
