/*
 * Shows how long a session was spent in each heart rate, pace and power zone, with one graph per
 * kind of data. The constructor decides once, from the session, which parts get a heading and an
 * empty host; rebuild then fills the hosts with a loading icon, an error or a graph. It runs at
 * construction and on each setAthleteState, which brings the athlete's zones. zoneFigures does the
 * counting lap by lap over samples merged from the whole session, and for heart rate and pace
 * falls back to stored zone times when there are no samples.
 */
#include "features/training/screens/components/zone_graph/session_zones_section.h"

#include <algorithm>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/display_units.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/sample_statistics.h"
#include "features/training/model/session_model.h"
#include "features/training/util/zone_calculator/zone_calculator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

bool anyTime(const ZoneDurations& durations) {
  for (const auto& [name, d] : durations)
    if (d.count() > 0) return true;
  return false;
}

QVBoxLayout* clearedColumn(QWidget* host) {
  // The cast holds because the hosts come from hostWithColumn, which gives them a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(host->layout());
  while (QLayoutItem* item = column->takeAt(0)) {
    // A taken item no longer belongs to the layout, so both it and its widget are deleted here.
    delete item->widget();
    delete item;
  }
  return column;
}

// Pace zones are the athlete's running and walking paces: a ride's speeds have none, and a
// swim's pace per 100 m is no running pace.
bool zonesHavePace(const TrainingSubSession& sub) {
  return !EfficiencyCalculator::isCyclingType(sub.type) && !isSwimType(sub.type);
}

template <class Series>
bool hasZoneSamples(const TrainingSubSession& sub, Series Lap::*member) {
  // One lap needs two samples of its own; two laps with one sample each do not count.
  for (const auto& lap : sub.laps)
    if ((lap.*member).size() >= 2) return true;
  return false;
}

// Seconds from the times, as the key figures give the duration; a trimmed copy keeps them true.
Duration zoneSpan(const DateTime& start, const DateTime& end, Duration stored) {
  // With a start at 10:00 and an end at 10:45 the 45 minutes win over the stored duration, which
  // serves only when the end is not after the start.
  const Duration span = end.difference(start);
  return span.count() > 0 ? span : stored;
}

template <class Zone>
void addZoneTimes(ZoneDurations& into, const std::vector<Zone>& zones, const std::vector<Duration>& times) {
  // Paired by position and cut at the shorter list, so a count of times that differs from the
  // count of zones reads past the end of neither.
  for (std::size_t i = 0; i < zones.size() && i < times.size(); ++i) into.add(zones[i].name, times[i]);
}

// A lap's samples share out its whole window while the timer runs, so the laps' zone times add
// up to the session's timer time.
ZoneWindow lapWindow(const Lap& lap) { return ZoneWindow{lap.startTime.microseconds(), lap.endTime.microseconds()}; }

// One variable's samples of the whole session, so that a lap reads the records either side of its
// bounds, which hold across them as they do in the recording.
template <class S>
S sessionSeries(const TrainingSession& session, S Lap::*member) {
  std::vector<typename S::Entry> entries;
  bool utc = true;
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps) {
      if (!(lap.*member).isEmpty()) utc = (lap.*member).isUtc();
      entries.insert(entries.end(), (lap.*member).begin(), (lap.*member).end());
    }
  // std::unique only removes neighbours, so sorting comes first, and the stable sort keeps lap
  // order among equal times. Laps with samples at 0, 10 and at 10, 20 give 0, 10, 20, with the
  // first lap's value at 10.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.us < b.us; });
  entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.us == b.us; }),
                entries.end());
  return S::fromSortedEntries(std::move(entries), utc);
}

// A lap without samples of its own takes none from its neighbours.
template <class S>
S lapAround(const S& whole, const Lap& lap, S Lap::*member) {
  if ((lap.*member).isEmpty()) return lap.*member;
  return stats::heldAround(whole, lap.startTime.microseconds(), lap.endTime.microseconds());
}

QWidget* hostWithColumn(QWidget* parent) {
  auto* host = new QWidget(parent);
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return host;
}

}  // namespace

struct SessionZonesSection::State {
  TrainingSession session;
  // Starts true, so the icons show until the first setAthleteState.
  bool loading = true;
  QString error;
  std::optional<athlete::AthleteSettings> settings;
};

bool SessionZonesSection::hasHeartRateZoneData(const TrainingSession& session) {
  for (const auto& sub : session.sessions)
    if (hasZoneSamples(sub, &Lap::hrSamples)) return true;
  // Stored times count only when the session has no heart rate samples at all, the same rule by
  // which zoneFigures picks its source.
  return !session.hasHrSamples() && anyTime(session.hrDurationInZones);
}

bool SessionZonesSection::hasPaceZoneData(const TrainingSession& session) {
  // A session without parts has no sport to rule pace out, so its stored times may be used; one
  // made only of rides and swims gets no pace part even if pace times are stored.
  bool anyPaceSport = session.sessions.empty();
  for (const auto& sub : session.sessions) {
    if (!zonesHavePace(sub)) continue;
    if (hasZoneSamples(sub, &Lap::speedSamples)) return true;
    anyPaceSport = true;
  }
  return anyPaceSport && !session.hasSpeedSamples() && anyTime(session.paceDurationInZones);
}

bool SessionZonesSection::hasPowerZoneData(const TrainingSession& session) {
  for (const auto& sub : session.sessions)
    if (hasZoneSamples(sub, &Lap::powerSamples)) return true;
  return false;
}

SessionZonesSection::Figures SessionZonesSection::zoneFigures(const TrainingSession& session,
                                                              const athlete::AthleteSettings& settings) {
  Figures out;
  out.heartRateTotal = zoneSpan(session.startTime, session.endTime, session.duration);
  // Power has no stored zone times: the samples against the athlete's FTP.
  out.powerTotal = out.heartRateTotal;
  const auto powerBounds = zoneBoundsOf(settings.powerZones);
  // Merged once for all laps, then cut to each lap by lapAround.
  const RealSeries power = sessionSeries(session, &Lap::powerSamples);
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps)
      addZoneTimes(out.power, settings.powerZones,
                   powerZoneTimes(lapAround(power, lap, &Lap::powerSamples), powerBounds, double(settings.ftp),
                                  lapWindow(lap)));
  // Recomputed from the samples the session holds, so a trimmed session counts only what it kept.
  if (!session.hasHrSamples()) {
    out.heartRate = session.hrDurationInZones;
  } else {
    const auto bounds = zoneBoundsOf(settings.heartRateZones);
    const IntSeries hr = sessionSeries(session, &Lap::hrSamples);
    for (const auto& sub : session.sessions)
      for (const auto& lap : sub.laps)
        addZoneTimes(out.heartRate, settings.heartRateZones,
                     hrZoneTimes(lapAround(hr, lap, &Lap::hrSamples), bounds, lapWindow(lap)));
  }
  if (!session.hasSpeedSamples()) {
    out.pace = session.paceDurationInZones;
    // Stored pace times are not split by part, so they are set against the whole session's span.
    out.paceTotal = out.heartRateTotal;
    return out;
  }
  const auto bounds = zoneBoundsOf(settings.paceZones);
  // A copy made for display in miles holds mph already; the zones then compare as they are.
  const bool perMile = settings.speedUnit == athlete::SpeedUnit::miles && session.distanceUnits != QStringLiteral("mi");
  const RealSeries speed = sessionSeries(session, &Lap::speedSamples);
  for (const auto& sub : session.sessions) {
    // A transition or any part without speeds has no pace to share out.
    if (!zonesHavePace(sub) || !hasZoneSamples(sub, &Lap::speedSamples)) continue;
    // Only parts that share out pace add to the total: for a 30 min swim, a 60 min ride and a 40
    // min run with speeds it grows by the run's 40 min, not by 130.
    out.paceTotal += zoneSpan(sub.startTime, sub.endTime, sub.duration);
    for (const auto& lap : sub.laps)
      addZoneTimes(out.pace, settings.paceZones,
                   paceZoneTimes(lapAround(speed, lap, &Lap::speedSamples), bounds, perMile, lapWindow(lap)));
  }
  return out;
}

SessionZonesSection::SessionZonesSection(const TrainingSession& session, QWidget* parent)
    : QWidget(parent), state_(std::make_shared<State>()) {
  setObjectName(QStringLiteral("sessionZonesSection"));
  state_->session = session;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const bool hr = hasHeartRateZoneData(session);
  const bool pace = hasPaceZoneData(session);
  const bool power = hasPowerZoneData(session);
  const auto part = [this, column](const QString& heading, const char* name) {
    column->addWidget(sectionHeading(heading, this));
    column->addSpacing(16);
    QWidget* host = hostWithColumn(this);
    host->setObjectName(QString::fromLatin1(name));
    column->addWidget(host);
    return host;
  };
  // A part without data gets neither heading nor host, and rebuild skips it; a later athlete state
  // does not add one.
  if (hr) {
    hrHost_ = part(l10n::uiText(l10n::SessionText::zonesHeartRateHeading), "heartRateZones");
    // The gap is 64 when another part follows and 40 when heart rate stands alone.
    column->addSpacing(pace || power ? 64 : 40);
  }
  if (pace) {
    paceHost_ = part(l10n::uiText(l10n::SessionText::zonesPaceHeading), "paceZones");
    if (power) column->addSpacing(64);
  }
  if (power) powerHost_ = part(l10n::uiText(l10n::SessionText::zonesPowerHeading), "powerZones");
  // The hosts must exist by now; loading is still true, so this first pass only places the icons.
  rebuild();
}

void SessionZonesSection::setAthleteState(bool loading, const QString& error,
                                          const std::optional<athlete::AthleteSettings>& settings) {
  state_->loading = loading;
  state_->error = error;
  state_->settings = settings;
  rebuild();
}

void SessionZonesSection::rebuild() {
  // Defaults stand in while no settings have come, and also when setAthleteState reports neither
  // loading nor an error but brings none.
  const athlete::AthleteSettings settings = state_->settings.value_or(athlete::AthleteSettings::defaultSettings());
  std::optional<Figures> figures;
  // The graph branches below dereference figures unchecked; they are reached only when this same
  // condition held.
  if (!state_->loading && state_->error.isEmpty()) figures = zoneFigures(state_->session, settings);
  for (QWidget* host : {hrHost_, paceHost_, powerHost_}) {
    if (!host) continue;
    QVBoxLayout* column = clearedColumn(host);
    // Loading goes before the error, so an error passed along with loading set is not shown.
    if (state_->loading) {
      column->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, host), 0, Qt::AlignCenter);
    } else if (!state_->error.isEmpty()) {
      auto* error = styledLabel(l10n::uiText(l10n::SessionText::detailsErrorPrefix) + state_->error, ui::currentTheme().bodyMedium, host);
      error->setObjectName(QStringLiteral("zonesError"));
      error->setAlignment(Qt::AlignCenter);
      column->addWidget(error);
    } else if (host == hrHost_) {
      column->addWidget(new HeartRateZoneGraph(figures->heartRate, figures->heartRateTotal, settings.heartRateZones, host));
    } else if (host == powerHost_) {
      column->addWidget(new PowerZoneGraph(figures->power, figures->powerTotal, settings.powerZones, host));
    } else {
      // The zones are set per the athlete's distance unit.
      const QString unit = settings.speedUnit == athlete::SpeedUnit::miles ? QStringLiteral("mi") : QStringLiteral("km");
      column->addWidget(new PaceZoneGraph(figures->pace, figures->paceTotal, settings.paceZones, unit, host));
    }
  }
}

}  // namespace vadavuv::training

#include "moc_session_zones_section.cpp"
