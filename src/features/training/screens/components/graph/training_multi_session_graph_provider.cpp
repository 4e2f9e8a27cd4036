/*
 * Turns the sessions' map forms into coloured line series and tells listeners once they are ready.
 * initialize() takes the maps and colours and decides whether they call for process(), which
 * settles what depends on the maps: earliest times, the variables on offer and the session
 * colours. regenerate() then builds the series from these and the user's choices, as one mixed
 * list or one list for each variable. The setters change a choice and go straight to regenerate(),
 * and so does the callback given to the script runs. Listeners hear of it through one queued
 * `changed`.
 */
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QMetaObject>
#include <QSet>

#include <algorithm>

namespace vadavuv::training {
namespace ms = multi_session;

namespace {

bool sameColors(const TrainingMultiSessionGraphProvider::SessionColors& a,
                const TrainingMultiSessionGraphProvider::SessionColors& b) {
  // No colours given and an empty colour map count as different. With equal sizes and unique keys,
  // looking up a's entries in b is enough; b cannot hold an extra one.
  if (!a && !b) return true;
  if (!a || !b || a->size() != b->size()) return false;
  for (auto it = a->begin(); it != a->end(); ++it) {
    auto other = b->find(it.key());
    if (other == b->end() || other.value() != it.value()) return false;
  }
  return true;
}

// A session without an integration or a readable time gets no entry, and pointsFor() then passes
// on an empty optional for it.
QHash<QString, DateTime> earliestTimestampsOf(const std::vector<Json>& maps) {
  QHash<QString, DateTime> earliest;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const Json& m = maps[i];
    if (!ms::integrationOf(m)) {
      getLogger().warning(QStringLiteral("Warning: Could not determine integration from sessionMap (missing "
                                         "'training.integration' or 'integration' fields)."));
      continue;
    }
    // The id is asked for with the session's position, as in pointsFor(), so that both arrive at
    // the same key. Of two sessions with one id the later time replaces the earlier.
    if (auto t = ms::earliestTimestamp(m)) earliest.insert(ms::sessionIdOf(m, static_cast<int>(i)), *t);
  }
  return earliest;
}

// The caller's colour of each session, else the palette's in the sessions' order.
std::vector<QColor> sessionColorsOf(const std::vector<Json>& maps,
                                    const TrainingMultiSessionGraphProvider::SessionColors& given) {
  std::vector<QColor> colors;
  const auto& palette = multiSessionColorPalette();
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const QString id = ms::sessionIdOf(maps[i], static_cast<int>(i));
    // A given colour still uses up its place in the palette: with three sessions and a colour for
    // the second only, the first gets palette[0] and the third palette[2]. One colour is pushed
    // per map, so the result can be indexed by session position.
    if (given && given->contains(id))
      colors.push_back(given->value(id));
    else
      colors.push_back(palette[i % palette.size()]);
  }
  return colors;
}

// What the series are built from.
struct SeriesInputs {
  // These are references into the provider's members, so the struct must not outlive the call that
  // builds the series.
  const std::vector<Json>& maps;
  const std::vector<QColor>& sessionColors;
  const QHash<QString, DateTime>& earliest;
  const MultiSessionGraphChoices& choices;
  MultiSessionScriptRuns& scripts;
};

std::vector<MultiSessionPoint> pointsFor(const SeriesInputs& in, const Json& map, int index, const QString& variable,
                                         bool logMissing) {
  const QString id = ms::sessionIdOf(map, index);
  const auto earliest = in.earliest.find(id);
  const std::optional<DateTime> earliestTime =
      earliest == in.earliest.end() ? std::nullopt : std::optional(earliest.value());
  // Script variables are settled before the integration is looked at, so a session without one can
  // still draw them.
  if (in.scripts.isScriptVariable(variable))
    return in.scripts.points(map, variable, id, in.choices.xAxisMode(), earliestTime);
  const auto integration = ms::integrationOf(map);
  if (!integration) {
    if (logMissing)
      getLogger().warning(QStringLiteral("Skipping standard variable %1 for session %2 due to missing integration.")
                              .arg(variable, id));
    return {};
  }
  return ms::standardPoints(map, variable, *integration, id, in.choices.xAxisMode(), earliestTime);
}

// Gives nothing for fewer than two sessions, for a script variable, or when no averaged points
// come out.
std::optional<MultiSessionSeries> averageSeries(const SeriesInputs& in, const QString& variable, bool secondary) {
  if (in.maps.size() < 2 || in.scripts.isScriptVariable(variable)) return std::nullopt;
  std::vector<std::vector<MultiSessionPoint>> perSession;
  for (std::size_t i = 0; i < in.maps.size(); ++i)
    if (ms::integrationOf(in.maps[i])) perSession.push_back(pointsFor(in, in.maps[i], static_cast<int>(i), variable, false));
  auto points = ms::averagePoints(perSession);
  if (points.empty()) return std::nullopt;
  // An average belongs to no single session, so it takes the variable's colour, made slightly
  // transparent, instead of a session's.
  QColor color = in.choices.colorOf(variable);
  color.setAlphaF(0.7f);
  MultiSessionSeries s;
  s.name = ms::averageSeriesName(variable);
  s.variable = variable;
  s.color = color;
  s.onSecondaryAxis = secondary;
  s.isAverage = true;
  s.points = std::move(points);
  return s;
}

// All chosen variables of all sessions in one chart, each on its side.
std::vector<MultiSessionSeries> mixedSeries(const SeriesInputs& in) {
  std::vector<MultiSessionSeries> out;
  int n = 0;
  const QStringList& selected = in.choices.selectedVariables();
  for (std::size_t i = 0; i < in.maps.size(); ++i) {
    const Json& map = in.maps[i];
    const int index = static_cast<int>(i);
    const QString id = ms::sessionIdOf(map, index);
    for (const QString& variable : selected) {
      auto points = pointsFor(in, map, index, variable, true);
      if (points.empty()) continue;
      MultiSessionSeries s;
      // The counter goes up only for series that are drawn and keeps keys apart even if two
      // sessions share an id. Session a with variables x and y, then b with x, gives series_a_x_0,
      // series_a_y_1 and series_b_x_2.
      s.key = QStringLiteral("series_%1_%2_%3").arg(id, variable).arg(n++);
      s.name = ms::seriesName(map, index, variable, in.scripts.isScriptVariable(variable));
      s.variable = variable;
      s.color = in.sessionColors[i];
      s.onSecondaryAxis = in.choices.sideOf(variable) == TrainingGraphYAxisSide::right;
      s.points = std::move(points);
      out.push_back(std::move(s));
    }
  }
  // Averages are appended after the series of the sessions, in the order of the selected
  // variables.
  if (in.choices.showAverages() && in.maps.size() > 1)
    for (const QString& variable : selected)
      if (auto avg = averageSeries(in, variable, in.choices.sideOf(variable) == TrainingGraphYAxisSide::right))
        out.push_back(std::move(*avg));
  return out;
}

// One chart per chosen variable.
std::vector<std::pair<QString, std::vector<MultiSessionSeries>>> seriesPerVariable(const SeriesInputs& in) {
  std::vector<std::pair<QString, std::vector<MultiSessionSeries>>> out;
  for (const QString& variable : in.choices.selectedVariables()) {
    std::vector<MultiSessionSeries> list;
    int n = 0;
    for (std::size_t i = 0; i < in.maps.size(); ++i) {
      const Json& map = in.maps[i];
      const int index = static_cast<int>(i);
      auto points = pointsFor(in, map, index, variable, false);
      if (points.empty()) continue;
      MultiSessionSeries s;
      s.key = QStringLiteral("%1_%2_%3").arg(variable, ms::sessionIdOf(map, index)).arg(n++);
      s.name = ms::seriesName(map, index, variable, in.scripts.isScriptVariable(variable));
      s.variable = variable;
      s.color = in.sessionColors[i];
      // The chosen axis side is not applied here: a chart of one variable has no second one to set
      // against it.
      s.points = std::move(points);
      list.push_back(std::move(s));
    }
    if (in.choices.showAverages() && in.maps.size() > 1)
      if (auto avg = averageSeries(in, variable, false)) list.push_back(std::move(*avg));
    // A variable without points keeps its entry with an empty list, so seriesOfVariable() still
    // finds it.
    out.emplace_back(variable, std::move(list));
  }
  return out;
}

}  // namespace

// The callback reaches members declared after scriptRuns_, so it must not be called before
// construction is over.
TrainingMultiSessionGraphProvider::TrainingMultiSessionGraphProvider(
    std::shared_ptr<AbstractSessionScriptSource> scripts, QObject* parent)
    : QObject(parent), scriptRuns_(std::move(scripts), [this] { regenerate(); }) {}

TrainingMultiSessionGraphProvider::~TrainingMultiSessionGraphProvider() = default;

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
  // The size check catches repeated ids, which the sets hide: a, a, b and a, b are equal as sets
  // but differ in size. Order does not count.
  const bool idsChanged = previousIds.size() != ids.size() ||
                          QSet<QString>(previousIds.begin(), previousIds.end()) != QSet<QString>(ids.begin(), ids.end());
  const bool colorsChanged = !sameColors(previousColors, colors);
  lastSessionIds_ = ids;
  lastSessionColors_ = colors;

  // Until the scripts are loaded, each call processes, changed or not. load() goes first because
  // process() offers variables from scriptRuns_.
  if (!scriptRuns_.isLoaded()) {
    scriptRuns_.load();
    process();
  } else if (idsChanged || colorsChanged) {
    process();
  }
}

// Null for a variable not selected and whenever the single chart is on, as regenerate() then
// empties the lists. The pointer goes stale with the next regeneration.
const std::vector<MultiSessionSeries>* TrainingMultiSessionGraphProvider::seriesOfVariable(
    const QString& variable) const {
  for (const auto& [v, list] : seriesByVariable_)
    if (v == variable) return &list;
  return nullptr;
}

// regenerate() must come last, since it reads the times, choices and colours set just before.
void TrainingMultiSessionGraphProvider::process() {
  earliestTimestamps_ = earliestTimestampsOf(sessionMaps_);
  choices_.offerFor(sessionMaps_, scriptRuns_);
  sessionColors_ = sessionColorsOf(sessionMaps_, externalSessionColors_);
  regenerate();
}

void TrainingMultiSessionGraphProvider::regenerate() {
  // Runs to its end here: the loading state only covers the first regeneration.
  const SeriesInputs inputs{sessionMaps_, sessionColors_, earliestTimestamps_, choices_, scriptRuns_};
  // Only the form in use is filled and the other is emptied, so readers never meet series from an
  // earlier choice.
  if (choices_.showMultipleGraphs()) {
    seriesByVariable_ = seriesPerVariable(inputs);
    chartSeries_.clear();
  } else {
    chartSeries_ = mixedSeries(inputs);
    seriesByVariable_.clear();
  }
  isLoading_ = false;
  notifyLater();
}

void TrainingMultiSessionGraphProvider::notifyLater() {
  // Several regenerations before the event loop runs again end in a single `changed`.
  if (notifyPending_) return;
  notifyPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal, so that a listener who changes a choice in its slot gets a
        // new notification queued.
        notifyPending_ = false;
        Q_EMIT changed();
      },
      Qt::QueuedConnection);
}

// Like the other setters this skips process(): times and session colours depend on the maps, not
// on the choices.
void TrainingMultiSessionGraphProvider::toggleShowAverages() {
  choices_.toggleAverages();
  regenerate();
}

void TrainingMultiSessionGraphProvider::toggleMultipleGraphs() {
  choices_.toggleMultipleGraphs();
  regenerate();
}

void TrainingMultiSessionGraphProvider::toggleVariable(const QString& variable) {
  choices_.toggleVariable(variable, sessionMaps_, scriptRuns_);
  regenerate();
}

void TrainingMultiSessionGraphProvider::setVariableAxisSide(const QString& variable, TrainingGraphYAxisSide side) {
  choices_.setSide(variable, side);
  regenerate();
}

void TrainingMultiSessionGraphProvider::setXAxisMode(TrainingGraphXAxisDisplayMode mode) {
  choices_.setXAxisMode(mode);
  regenerate();
}

void TrainingMultiSessionGraphProvider::showTrackballAtTimestamp(const QString& sessionId, const DateTime& time) {
  // The sample is looked up in the single chart's series, which are empty while multiple graphs
  // are shown.
  trackball_.showAt(chartSeries_, sessionId, time);
}

void TrainingMultiSessionGraphProvider::hideTrackball() { trackball_.hide(); }

}  // namespace vadavuv::training

#include "moc_training_multi_session_graph_provider.cpp"
