/*
 * Turns a set of sleep nights into the series of the comparison graph. initialize() takes the
 * nights and, when something changed, runs a fixed chain: available variables, earliest
 * timestamps, selection, colours, series. The setters and toggles change one option and run only
 * the last step, which builds night curves, combined averages and averages per night and then
 * emits changed. Points per night and variable are cached by the night's place in sessions_, so
 * the cache has to be rearranged whenever the nights are replaced.
 */
#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"

#include "l10n/number_format.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vadavuv::sleep {
namespace {

const QStringList& graphVariables() {
  static const QStringList v{QStringLiteral("hr"), QStringLiteral("hrv"), QStringLiteral("breathing"),
                             QStringLiteral("hypnogram")};
  return v;
}

QString sampleKeyOf(const QString& variable) {
  if (variable == QLatin1String("hr")) return QStringLiteral(".sleep.hr_samples");
  if (variable == QLatin1String("hrv")) return QStringLiteral(".sleep.hrv_samples");
  if (variable == QLatin1String("breathing")) return QStringLiteral(".sleep.breathing_samples");
  // Every name other than the three above ends here, so callers pass names out of
  // graphVariables().
  return QStringLiteral(".sleep.hypnogram");
}

// The variable's sample series of a night when it is one and not empty.
const SleepMapValue* seriesEntry(const SleepSessionMap& session, const QString& integration, const QString& variable) {
  // A null pointer and an empty series both count as absent. The helpers below dereference without
  // a check and rely on having received their series from here.
  const SleepMapValue* v = sleepMapFind(session, integration + sampleKeyOf(variable));
  if (!v) return nullptr;
  if (const auto* s = std::get_if<SleepIntSeriesPtr>(v)) return *s && !(*s)->empty() ? v : nullptr;
  if (const auto* s = std::get_if<SleepRealSeriesPtr>(v)) return *s && !(*s)->empty() ? v : nullptr;
  if (const auto* s = std::get_if<SleepPhaseSeriesPtr>(v)) return *s && !(*s)->empty() ? v : nullptr;
  return nullptr;
}

// Calls f(time, value) for every sample; stage values arrive as stage codes (deep 1, light 2,
// rem 3, awake 4).
template <class F>
void forEachSample(const SleepMapValue& series, F&& f) {
  if (const auto* s = std::get_if<SleepIntSeriesPtr>(&series)) {
    for (const auto& [t, v] : **s) f(t, static_cast<double>(v));
  } else if (const auto* r = std::get_if<SleepRealSeriesPtr>(&series)) {
    for (const auto& [t, v] : **r) f(t, v);
  } else if (const auto* p = std::get_if<SleepPhaseSeriesPtr>(&series)) {
    for (const auto& [t, phase] : **p) {
      // A phase outside the four cases keeps this start value and counts as awake.
      double code = 4;
      switch (phase) {
        case duck::SleepPhase::deep:
          code = 1;
          break;
        case duck::SleepPhase::light:
          code = 2;
          break;
        case duck::SleepPhase::rem:
          code = 3;
          break;
        case duck::SleepPhase::awake:
          code = 4;
          break;
      }
      f(t, code);
    }
  }
}

// The first sample's time of a series that is not empty.
QDateTime firstSampleTime(const SleepMapValue& series) {
  if (const auto* s = std::get_if<SleepIntSeriesPtr>(&series)) return (*s)->begin()->first;
  if (const auto* r = std::get_if<SleepRealSeriesPtr>(&series)) return (*r)->begin()->first;
  // The last alternative is taken without a test; std::get would throw if the value were none of
  // the three series types.
  return std::get<SleepPhaseSeriesPtr>(series)->begin()->first;
}

// The sample as drawn, or none when the variable drops it.
std::optional<double> normalizedSample(double value, const QString& variable) {
  if (std::isnan(value)) return value;  // not a number: kept as it is
  if (variable == QLatin1String("hypnogram")) {
    // Cut to a whole code first, so 2.7 counts as 2, while 0.9 becomes 0 and is dropped.
    const double code = std::trunc(value);
    if (code < 1 || code > 4) return std::nullopt;
    return code;
  }
  if (variable == QLatin1String("hr") || variable == QLatin1String("hrv")) {
    // Zero is dropped for these two, whereas breathing below keeps zero and drops only negative
    // values.
    if (value <= 0) return std::nullopt;
    return value;
  }
  if (variable == QLatin1String("breathing") && value < 0) return std::nullopt;
  return value;
}

// Order does not matter: a, b equals b, a. Both directions are checked because of duplicates: a, a
// and a, b have the same size and the first loop passes, but the second one finds that b is
// missing.
bool sameIds(const QStringList& a, const QStringList& b) {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (const auto& x : a)
    if (!b.contains(x)) return false;
  for (const auto& x : b)
    if (!a.contains(x)) return false;
  return true;
}

bool sameColors(const std::optional<std::map<QString, QColor>>& a, const std::optional<std::map<QString, QColor>>& b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  // With equal sizes, finding every key of one map in the other is enough.
  if (a->size() != b->size()) return false;
  for (const auto& [k, c] : *a) {
    auto it = b->find(k);
    if (it == b->end() || it->second != c) return false;
  }
  return true;
}

QColor opacityOf(QColor c, double opacity) {
  // Scales the alpha the colour already has: an alpha of 0.5 with an opacity of 0.6 gives 0.3.
  c.setAlphaF(c.alphaF() * opacity);
  return c;
}

}  // namespace

QString sleepGraphVariableName(const QString& v) {
  if (v == QLatin1String("hr")) return l10n::uiText(l10n::SleepText::sleepGraphVariableHr);
  if (v == QLatin1String("hrv")) return l10n::uiText(l10n::SleepText::sleepGraphVariableHrv);
  if (v == QLatin1String("breathing")) return l10n::uiText(l10n::SleepText::sleepChartBreathing);
  if (v == QLatin1String("hypnogram")) return l10n::uiText(l10n::SleepText::sleepGraphHypnogram);
  // An unlisted name is shown capitalised, "TEMPO" as "Tempo".
  return v.isEmpty() ? v : v.left(1).toUpper() + v.mid(1).toLower();
}

QString toString(SleepXAxisDisplayMode mode) {
  return mode == SleepXAxisDisplayMode::timeFromStart ? QStringLiteral("SleepXAxisDisplayMode.timeFromStart")
                                                      : QStringLiteral("SleepXAxisDisplayMode.timeOfDay");
}

QString toString(SleepGraphYAxisSide side) {
  return side == SleepGraphYAxisSide::left ? QStringLiteral("SleepGraphYAxisSide.left")
                                           : QStringLiteral("SleepGraphYAxisSide.right");
}

SleepMultiSessionGraphProvider::SleepMultiSessionGraphProvider(QObject* parent) : QObject(parent) {}

const std::vector<QColor>& SleepMultiSessionGraphProvider::sessionPalette() {
  static const std::vector<QColor> palette = [] {
    std::vector<QColor> p;
    for (QRgb rgb : {0xFF2196F3u, 0xFF4CAF50u, 0xFFFF9800u, 0xFF9C27B0u, 0xFFF44336u, 0xFF009688u, 0xFFE91E63u,
                     0xFF3F51B5u, 0xFF00BCD4u, 0xFF795548u})
      p.push_back(QColor::fromRgba(rgb));
    return p;
  }();
  return palette;
}

// The colours of the combined averages, which belong to no single night; grey for an unlisted
// variable.
QColor SleepMultiSessionGraphProvider::variableColor(const QString& variable) {
  if (variable == QLatin1String("hr")) return QColor::fromRgba(0xFFD32F2F);
  if (variable == QLatin1String("hrv")) return QColor::fromRgba(0xFF9C27B0);
  if (variable == QLatin1String("breathing")) return QColor::fromRgba(0xFF00BCD4);
  if (variable == QLatin1String("hypnogram")) return QColor::fromRgba(0xFF3F51B5);
  return QColor::fromRgba(0xFF9E9E9E);
}

// Tries the sources from the most explicit to the weakest: the plain "integration" entry, then the
// first segment of a key ending in ".sleep.integration", then a key with a known prefix. The
// result is the prefix under which the night's other keys are looked up, so without it the night
// has no series.
std::optional<QString> SleepMultiSessionGraphProvider::integrationOf(const SleepSessionMap& session) {
  if (const auto* v = sleepMapFind(session, QStringLiteral("integration")))
    if (const auto* s = std::get_if<QString>(v)) return *s;
  // Only the key matters here; its value is not read.
  for (const auto& [k, v] : session)
    if (k.endsWith(QLatin1String(".sleep.integration"))) return k.section(QLatin1Char('.'), 0, 0);
  // When keys of several prefixes are present, the order of this list decides.
  for (const char* p : {"oura", "polar", "garmin"}) {
    const QString prefix = QString::fromLatin1(p) + QStringLiteral(".sleep.");
    for (const auto& [k, v] : session)
      if (k.startsWith(prefix)) return QString::fromLatin1(p);
  }
  return std::nullopt;
}

// The plain "id" entry comes first, then the id under the night's own integration, and only then
// any key ending in ".sleep.id". An entry that is not a string is passed over.
std::optional<QString> SleepMultiSessionGraphProvider::sessionIdOf(const SleepSessionMap& session) {
  if (const auto* v = sleepMapFind(session, QStringLiteral("id")))
    if (const auto* s = std::get_if<QString>(v)) return *s;
  if (const auto integration = integrationOf(session)) {
    if (const auto* v = sleepMapFind(session, *integration + QStringLiteral(".sleep.id")))
      if (const auto* s = std::get_if<QString>(v)) return *s;
  }
  for (const auto& [k, v] : session)
    if (k.endsWith(QLatin1String(".sleep.id")))
      if (const auto* s = std::get_if<QString>(&v)) return *s;
  return std::nullopt;
}

QString SleepMultiSessionGraphProvider::sessionKey(std::size_t index) const {
  if (const auto id = sessionIdOf(sessions_[index])) return *id;
  // A night without an id is named by its place, so its key changes when the night moves in the
  // list.
  return QStringLiteral("unknown_session_") + QString::number(index);
}

SleepGraphYAxisSide SleepMultiSessionGraphProvider::axisSideOf(const QString& variable) const {
  auto it = variableAxisSides_.find(variable);
  return it == variableAxisSides_.end() ? SleepGraphYAxisSide::left : it->second;
}

QString SleepMultiSessionGraphProvider::nightLabel(std::size_t index, const QString& variable) const {
  const auto& session = sessions_[index];
  const QString integration = integrationOf(session).value_or(QString());
  std::optional<QDateTime> date;
  for (const auto& [k, v] : session) {
    // The date is looked for under any integration, as milliseconds since the epoch or as a
    // QDateTime. A value of another type is skipped and the search goes on.
    if (!k.endsWith(QLatin1String(".sleep.date"))) continue;
    if (const auto* ms = std::get_if<qint64>(&v)) date = QDateTime::fromMSecsSinceEpoch(*ms);
    if (const auto* dt = std::get_if<QDateTime>(&v)) date = *dt;
    if (date) break;
  }
  const QString day = date ? date->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                           : l10n::uiText(l10n::SleepText::sleepGraphUnknownDate);
  return day + QStringLiteral(" ") + integration + QStringLiteral(" - ") + sleepGraphVariableName(variable);
}

// Replaces the nights and redraws only when ids, colours or contents differ from the last call.
// The first call goes through the whole chain in any case and emits changed once more, even for an
// empty list.
void SleepMultiSessionGraphProvider::initialize(std::vector<SleepSessionMap> sessions,
                                                const std::map<QString, QColor>& colors) {
  // The old nights are kept for the comparison in carryPointsOver(), because pointCache_ is still
  // arranged by their places.
  std::vector<SleepSessionMap> previous = std::move(sessions_);
  sessions_ = std::move(sessions);
  carryPointsOver(previous);
  sessionColorMap_ = colors;
  QStringList ids;
  for (const auto& s : sessions_)
    if (const auto id = sessionIdOf(s)) ids << *id;
  const bool idsChanged = !sameIds(ids, lastSessionIds_);
  const bool colorsChanged = !sameColors(sessionColorMap_, lastSessionColorMap_);
  // A night whose samples changed (a resync, a re-import) under the same id redraws too.
  bool samplesChanged = sessions_.size() != lastSessions_.size();
  // Nights are compared place by place, so a new order counts as a change although sameIds()
  // ignores it.
  for (std::size_t i = 0; !samplesChanged && i < sessions_.size(); ++i)
    samplesChanged = !sleepSessionMapsEqual(sessions_[i], lastSessions_[i]);
  lastSessionIds_ = ids;
  lastSessionColorMap_ = sessionColorMap_;
  lastSessions_ = sessions_;
  if (!isInitialized_) {
    isInitialized_ = true;
    processDataAfterUpdate();
    Q_EMIT changed();
    return;
  }
  if (idsChanged || colorsChanged || samplesChanged) processDataAfterUpdate();
}

// The order matters: the selection needs the available variables, and the series need the
// selection, the earliest timestamps and the colours.
void SleepMultiSessionGraphProvider::processDataAfterUpdate() {
  updateAvailableChipVariables();
  calculateEarliestTimestamps();
  initializeSelectedVariablesIfNeeded();
  resolveSessionColors();
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::updateAvailableChipVariables() {
  std::set<QString> available;
  for (const auto& s : sessions_) {
    const auto integration = integrationOf(s);
    if (!integration) continue;
    // One night with samples is enough to make a variable available for all.
    for (const QString& v : graphVariables())
      if (seriesEntry(s, *integration, v)) available.insert(v);
  }
  availableVariables_.clear();
  for (const auto& v : available) availableVariables_ << v;  // std::set sorts as text
  availableChipVariables_ = availableVariables_;
  // Only new variables get the left side. A side chosen earlier is kept, even while its variable
  // is not available.
  for (const QString& v : availableChipVariables_)
    if (!variableAxisSides_.count(v)) variableAxisSides_[v] = SleepGraphYAxisSide::left;
}

// Finds the zero point of the time-from-start axis for each night: the earliest first sample over
// all variables, selected or not, so that a night's curves share one start. If heart rate begins
// at 23:10 and the stages at 23:05, both count from 23:05.
void SleepMultiSessionGraphProvider::calculateEarliestTimestamps() {
  earliestTimestamps_.clear();
  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    const auto& s = sessions_[i];
    const QString key = sessionKey(i);
    const auto integration = integrationOf(s);
    if (!integration) {
      getLogger().warning(QStringLiteral("Could not determine integration for session ") + key +
                          QStringLiteral(", skipping timestamp calculation"));
      continue;
    }
    std::optional<QDateTime> earliest;
    for (const QString& v : graphVariables()) {
      const SleepMapValue* series = seriesEntry(s, *integration, v);
      if (!series) continue;
      // Every series is keyed in time order: its first sample is its earliest.
      const QDateTime t = firstSampleTime(*series);
      if (!earliest || t < *earliest) earliest = t;
    }
    // Only a night without samples falls back to its stored start time, given as milliseconds or
    // as a QDateTime.
    if (!earliest) {
      if (const auto* start = sleepMapFind(s, *integration + QStringLiteral(".sleep.start_time"))) {
        if (const auto* ms = std::get_if<qint64>(start)) earliest = QDateTime::fromMSecsSinceEpoch(*ms);
        if (const auto* dt = std::get_if<QDateTime>(start)) earliest = *dt;
      }
    }
    // A night left out of the map gets no points in time-from-start mode.
    if (earliest) {
      earliestTimestamps_[key] = *earliest;
    } else {
      getLogger().warning(QStringLiteral("Could not calculate earliest timestamp for session ") + key +
                          QStringLiteral(" (integration: ") + *integration +
                          QStringLiteral("). No sample data or start_time found."));
    }
  }
}

void SleepMultiSessionGraphProvider::initializeSelectedVariablesIfNeeded() {
  // A selection that exists is left alone. An empty one is filled on every data update, also after
  // the user has removed the last variable.
  if (!selectedVariables_.isEmpty() || availableVariables_.isEmpty()) return;
  // Nights with only breathing or stages select nothing, and the choice is left to the user.
  if (availableVariables_.contains(QStringLiteral("hr"))) {
    selectedVariables_ << QStringLiteral("hr");
  } else if (availableVariables_.contains(QStringLiteral("hrv"))) {
    selectedVariables_ << QStringLiteral("hrv");
  }
  updateAvailableChipVariables();
}

// Keeps one colour per night at the same index as in sessions_: the one supplied for its id, or
// else one from the palette by place.
void SleepMultiSessionGraphProvider::resolveSessionColors() {
  sessionColors_.clear();
  const auto& palette = sessionPalette();
  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    const auto id = sessionIdOf(sessions_[i]);
    if (id && sessionColorMap_) {
      auto it = sessionColorMap_->find(*id);
      if (it != sessionColorMap_->end()) {
        sessionColors_.push_back(it->second);
        continue;
      }
    }
    // The palette has 10 colours and starts over after them: the night at index 11 gets 11 % 10 =
    // 1, the second colour.
    sessionColors_.push_back(palette[i % palette.size()]);
  }
}

// Moves cached points from the old places to the new ones, so unchanged nights are not computed
// again. Going from nights A, B to A, C, B, the points of B move from place 1 to place 2 and C
// starts empty. It has to run before anything reads the cache for the new nights.
void SleepMultiSessionGraphProvider::carryPointsOver(const std::vector<SleepSessionMap>& previous) {
  std::vector<NightPoints> kept(sessions_.size());
  if (!pointCache_.empty()) {
    std::map<QString, std::size_t> byId;
    // The cache may be shorter than the list of nights, so both sizes limit the index. For a
    // repeated id, emplace keeps the first place.
    for (std::size_t j = 0; j < previous.size() && j < pointCache_.size(); ++j)
      if (const auto id = sessionIdOf(previous[j])) byId.emplace(*id, j);
    for (std::size_t i = 0; i < sessions_.size(); ++i) {
      // A night without an id is keyed by its place, so only the same place can carry it over.
      std::optional<std::size_t> from;
      if (const auto id = sessionIdOf(sessions_[i])) {
        if (auto it = byId.find(*id); it != byId.end()) from = it->second;
      } else if (i < previous.size() && i < pointCache_.size() && !sessionIdOf(previous[i])) {
        from = i;
      }
      // The same id is not enough: a night whose contents changed starts with an empty cache.
      if (from && sleepSessionMapsEqual(sessions_[i], previous[*from])) kept[i] = std::move(pointCache_[*from]);
    }
  }
  pointCache_ = std::move(kept);
}

// Returns a reference into the cache, which lasts until the cache is rearranged or the entry is
// computed again. Callers that keep the points copy them.
const std::vector<SleepGraphPoint>& SleepMultiSessionGraphProvider::cachedPoints(std::size_t index,
                                                                                const QString& variable) const {
  // Static, so the reference returned for an index out of range stays valid.
  static const std::vector<SleepGraphPoint> none;
  if (index >= sessions_.size()) return none;
  // Reached with a cache that does not fit the nights, every entry is dropped and filled again on
  // demand.
  if (pointCache_.size() != sessions_.size()) pointCache_.assign(sessions_.size(), NightPoints{});
  auto& cache = pointCache_[index];
  // These x values depend on the night's own samples alone, so an entry holds as long as the night
  // is unchanged.
  if (xAxisMode_ == SleepXAxisDisplayMode::timeOfDay) {
    auto it = cache.timeOfDay.find(variable);
    if (it == cache.timeOfDay.end()) it = cache.timeOfDay.emplace(variable, computePoints(index, variable)).first;
    return it->second;
  }
  // Time-from-start values also depend on the night's zero point, so it is stored with them, and a
  // different one makes the entry stale. A missing zero point compares equal to a missing one, so
  // that empty result is cached too.
  std::optional<QDateTime> earliest;
  if (auto e = earliestTimestamps_.find(sessionKey(index)); e != earliestTimestamps_.end()) earliest = e->second;
  auto it = cache.fromStart.find(variable);
  if (it != cache.fromStart.end() && cache.fromStartEarliest[variable] == earliest) return it->second;
  cache.fromStartEarliest[variable] = earliest;
  auto& slot = cache.fromStart[variable];
  slot = computePoints(index, variable);
  return slot;
}

std::vector<SleepGraphPoint> SleepMultiSessionGraphProvider::pointsFor(std::size_t index, const QString& variable) const {
  return cachedPoints(index, variable);
}

// Computes the points for the current x-axis mode: seconds since the night's zero point, or
// milliseconds on a reference date. The result is empty for a night without an integration, a zero
// point it needs, or samples of the variable.
std::vector<SleepGraphPoint> SleepMultiSessionGraphProvider::computePoints(std::size_t index,
                                                                          const QString& variable) const {
  std::vector<SleepGraphPoint> out;
  if (index >= sessions_.size()) return out;
  const auto& s = sessions_[index];
  const auto integration = integrationOf(s);
  if (!integration) return out;
  const QString key = sessionKey(index);
  std::optional<QDateTime> earliest;
  if (xAxisMode_ == SleepXAxisDisplayMode::timeFromStart) {
    auto it = earliestTimestamps_.find(key);
    if (it == earliestTimestamps_.end()) return out;
    earliest = it->second;
  }
  const SleepMapValue* series = seriesEntry(s, *integration, variable);
  if (!series) return out;
  // Time of day: a night across midnight continues on the next reference day (calendar dates),
  // so its samples after midnight follow its evening ones.
  QDate firstDate;
  if (xAxisMode_ == SleepXAxisDisplayMode::timeOfDay) {
    // A pass of its own, because the first date must be known before any sample can be placed.
    forEachSample(*series, [&](const QDateTime& t, double) {
      const QDate d = t.toLocalTime().date();
      if (!firstDate.isValid() || d < firstDate) firstDate = d;
    });
  }
  // A fixed date lays nights of different dates over each other. Samples of 5 March 23:30 and 6
  // March 01:00 land on 1 January 23:30 and 2 January 01:00.
  const QDate reference(2024, 1, 1);
  forEachSample(*series, [&](const QDateTime& t, double raw) {
    const auto value = normalizedSample(raw, variable);
    // A dropped sample leaves no point, so the curve runs straight to the next one.
    if (!value) return;
    SleepGraphPoint p;
    p.value = *value;
    p.originalTimestamp = t;
    if (earliest) {
      // Whole seconds, cut toward zero.
      p.x = static_cast<double>(earliest->msecsTo(t) / 1000);
    } else {
      const QDateTime local = t.toLocalTime();
      const QDate day = reference.addDays(firstDate.daysTo(local.date()));
      p.x = static_cast<double>(QDateTime(day, local.time()).toMSecsSinceEpoch());
    }
    out.push_back(std::move(p));
  });
  // Cutting to whole seconds can give several samples the same x; the stable sort keeps them in
  // their original order. The averages per night rely on the result being sorted.
  std::stable_sort(out.begin(), out.end(), [](const SleepGraphPoint& a, const SleepGraphPoint& b) { return a.x < b.x; });
  return out;
}

// Averages the nights at every x they share exactly, without interpolation. Samples of 50 and 54
// at x = 60 give 52, and an x with a single sample is left out. The map also returns the points
// sorted by x.
std::vector<SleepGraphPoint> SleepMultiSessionGraphProvider::combinedAverage(const QString& variable) const {
  std::vector<SleepGraphPoint> out;
  if (sessions_.size() < 2) return out;
  std::map<double, std::pair<double, int>> buckets;
  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    if (!integrationOf(sessions_[i])) continue;
    for (const auto& p : cachedPoints(i, variable)) {
      if (!std::isfinite(p.value)) continue;
      auto& b = buckets[p.x];
      b.first += p.value;
      ++b.second;
    }
  }
  for (const auto& [x, b] : buckets)
    if (b.second >= 2) out.push_back({x, b.first / b.second, std::nullopt});
  return out;
}

// Builds all series from the current options and publishes them in one go. Every option change
// ends here.
void SleepMultiSessionGraphProvider::generateAndSetChartSeries() {
  const bool wasEmpty = chartSeries_.empty();
  // The loading state is announced only when there is nothing on show yet; otherwise the old
  // series stay up until the new ones replace them.
  if (wasEmpty) {
    isLoading_ = true;
    Q_EMIT changed();
  }
  // The loops below index the colours by night, so the two lists have to match in length.
  if (sessionColors_.size() != sessions_.size()) resolveSessionColors();
  std::vector<SleepGraphSeries> nights, combined, averages;
  const auto axisName = [this](const QString& v) {
    return QString::fromLatin1(axisSideOf(v) == SleepGraphYAxisSide::right ? kSleepSecondaryYAxis : kSleepPrimaryYAxis);
  };
  const bool anyHover = hoveredSessionId_.has_value();
  if (!hideIndividualSessions_) {
    for (std::size_t i = 0; i < sessions_.size(); ++i) {
      if (i >= sessionColors_.size()) {
        getLogger().warning(QStringLiteral("Session index %1 out of bounds for colors (length: %2). Skipping.")
                                .arg(i)
                                .arg(sessionColors_.size()));
        continue;
      }
      const QString key = sessionKey(i);
      const bool hovered = anyHover && *hoveredSessionId_ == key;
      for (const QString& v : selectedVariables_) {
        if (!integrationOf(sessions_[i])) {
          getLogger().warning(QStringLiteral("Skipping variable ") + v + QStringLiteral(" for session ") + key +
                              QStringLiteral(" due to missing integration."));
          continue;
        }
        const auto& points = cachedPoints(i, v);
        if (points.empty()) continue;
        SleepGraphSeries s;
        // Stages hold their value until the next sample, and a smooth curve would pass through
        // codes that never occurred.
        s.kind = v == QLatin1String("hypnogram") ? SleepGraphSeriesKind::stepLine : SleepGraphSeriesKind::spline;
        s.variable = v;
        s.name = nightLabel(i, v);
        s.legendText = s.name;
        s.color = sessionColors_[i];
        // The hovered night is drawn thicker at full opacity while the others fade to 0.4. Without
        // a hover all of them are drawn at full opacity.
        s.width = hovered ? 4.5 : 2.0;
        s.opacity = hovered || !anyHover ? 1.0 : 0.4;
        s.yAxisName = axisName(v);
        s.points = points;
        nights.push_back(std::move(s));
      }
    }
  }
  if (showAverages_ && sessions_.size() >= 2) {
    for (const QString& v : selectedVariables_) {
      // Averaging stage codes means nothing: deep (1) and rem (3) would give 2, which reads as
      // light.
      if (v == QLatin1String("hypnogram")) continue;
      auto points = combinedAverage(v);
      if (points.empty()) continue;
      SleepGraphSeries s;
      s.kind = SleepGraphSeriesKind::line;
      s.variable = v;
      s.name = l10n::uiText(l10n::SleepText::sleepGraphAverageOf).arg(sleepGraphVariableName(v));
      s.legendText = s.name;
      s.color = opacityOf(variableColor(v), 0.7);
      s.width = 2.5;
      s.dashPattern = {8, 8};
      s.yAxisName = axisName(v);
      s.points = std::move(points);
      combined.push_back(std::move(s));
    }
  }
  if (showIndividualAverages_) {
    for (std::size_t i = 0; i < sessions_.size() && i < sessionColors_.size(); ++i) {
      if (!integrationOf(sessions_[i])) continue;
      for (const QString& v : selectedVariables_) {
        if (v == QLatin1String("hypnogram")) continue;
        const auto& points = cachedPoints(i, v);
        if (points.empty()) continue;
        double sum = 0;
        int count = 0;
        for (const auto& p : points) {
          // NaN marks a missing value, and a single one would turn the whole sum into NaN.
          if (std::isnan(p.value)) continue;
          sum += p.value;
          ++count;
        }
        if (count == 0) continue;
        const double avg = sum / count;
        const QString label = nightLabel(i, v);
        SleepGraphSeries s;
        s.kind = SleepGraphSeriesKind::line;
        s.variable = v;
        // The tooltip shows this name with the value in it, while the legend gets the shorter text
        // below.
        s.name = label + QStringLiteral(" (") + l10n::uiText(l10n::SleepText::sleepChartAverageValue).arg(l10n::formatFixed(avg, 1)) +
                 QLatin1Char(')');
        s.legendText = l10n::uiText(l10n::SleepText::sleepGraphAverageOf).arg(label);
        s.color = opacityOf(sessionColors_[i], 0.6);
        s.width = 1.5;
        s.dashPattern = {4, 4};
        s.yAxisName = axisName(v);
        // Two points draw a flat line over exactly the night's own time, since the points are
        // sorted by x.
        s.points = {{points.front().x, avg, std::nullopt}, {points.back().x, avg, std::nullopt}};
        averages.push_back(std::move(s));
      }
    }
  }
  // Nights go first and the averages last. While no averages are on, a night added at the end
  // leaves the earlier series unchanged at the front, and the graph can keep them.
  chartSeries_ = std::move(nights);
  for (auto& s : combined) chartSeries_.push_back(std::move(s));
  for (auto& s : averages) chartSeries_.push_back(std::move(s));
  // Cleared before the signal, since the graph reads the flag in its handler and would otherwise
  // stay on the loading page.
  isLoading_ = false;
  ++generations_;
  Q_EMIT changed();
}

void SleepMultiSessionGraphProvider::toggleVariable(const QString& variable) {
  if (selectedVariables_.contains(variable)) {
    selectedVariables_.removeAll(variable);
  } else {
    // Appended at the end: the graph names its left axis after the first selected variable.
    selectedVariables_ << variable;
  }
  updateAvailableChipVariables();
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::setVariableAxisSide(const QString& variable, SleepGraphYAxisSide side) {
  // The side is stored even while the variable is not selected and applies once it is.
  variableAxisSides_[variable] = side;
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::setXAxisMode(SleepXAxisDisplayMode mode) {
  // The cached points of the other mode are kept, so switching back does not compute them again.
  xAxisMode_ = mode;
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::toggleShowAverages() {
  showAverages_ = !showAverages_;
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::toggleShowIndividualAverages() {
  showIndividualAverages_ = !showIndividualAverages_;
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::toggleHideIndividualSessions() {
  hideIndividualSessions_ = !hideIndividualSessions_;
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::setHoveredSessionId(const std::optional<QString>& id) {
  if (id == hoveredSessionId_) return;
  hoveredSessionId_ = id;
  if (id) {
    bool found = false;
    for (const auto& s : sessions_) found = found || sessionIdOf(s) == *id;
    // An id that matches no night counts as no hover; otherwise every night would be dimmed with
    // none highlighted.
    if (!found) hoveredSessionId_.reset();
  }
  generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::clearHoverState() {
  // With no hover set there is nothing to redraw, so the series are not rebuilt for nothing.
  if (!hoveredSessionId_) return;
  hoveredSessionId_.reset();
  generateAndSetChartSeries();
}

}  // namespace vadavuv::sleep

#include "moc_sleep_multi_session_graph_provider.cpp"
