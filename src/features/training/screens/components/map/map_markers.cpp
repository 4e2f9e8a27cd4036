/*
 * Builds the marker values that a map view draws for a training session: the current position, the
 * lap changes and the two ends of a selection. Nothing is kept between calls; the functions read
 * their arguments and return finished markers, or an empty result when there is nothing to show.
 * Lap markers get their tooltip from lapSummaryTooltip, which also works alone for a single lap.
 */
#include "features/training/screens/components/map/map_markers.h"

#include "features/training/screens/components/map/training_session_map_data.h"
#include "features/training/model/session_model.h"

#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

// Both the time and a position for it can be missing; either way there is no marker, rather than
// one at a default place.
std::optional<ui::MapMarker> currentTimeMarker(const SessionPositionIndex& positions, const std::optional<DateTime>& time) {
  if (!time) return std::nullopt;
  const auto position = positions.positionAt(*time);
  if (!position) return std::nullopt;
  ui::MapMarker m;
  m.position = *position;
  m.size = QSizeF(20, 20);
  m.fill = Qt::white;
  m.border = Qt::black;
  m.borderWidth = 3;
  m.centerDot = Qt::black;
  m.centerDotSize = 6;
  return m;
}

QString lapSummaryTooltip(const Lap& lap, int number) {
  const qint64 seconds = wholeSeconds(lap.duration);
  // Minutes are not carried into hours, so 3725 seconds read 62:05.
  const QString time = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  // Stored paces are minutes per kilometre; the tooltip counts in seconds.
  const double pace = lap.paceAverage * 60.0;
  QString paceText = QStringLiteral("N/A");
  // Zero, negative, infinite and NaN paces all fail this test and leave N/A.
  if (pace > 0 && std::isfinite(pace)) {
    qint64 minutes = qint64(std::floor(pace / 60.0));
    // Rounding can reach a full minute: a stored 4.999 is 299.94 seconds, which splits into 4
    // minutes and 59.94, rounded to 60. The carry below turns that into 5:00/km instead of
    // 4:60/km.
    qint64 rest = std::llround(std::fmod(pace, 60.0));
    if (rest == 60) {
      ++minutes;
      rest = 0;
    }
    paceText = QStringLiteral("%1:%2/km").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
  }
  const QString hr = lap.hrAverage < 1 ? QStringLiteral("N/A") : QStringLiteral("%1 bpm").arg(lap.hrAverage);
  const QString distance =
      lap.totalDistance > 0 ? QStringLiteral("%1 km").arg(l10n::formatFixed(lap.totalDistance / 1000.0, 2)) : QStringLiteral("N/A");
  return QStringList{l10n::uiText(l10n::SessionText::detailsLapNumber).arg(number), l10n::uiText(l10n::SessionText::mapMarkerTime) + time,
                     l10n::uiText(l10n::SessionText::mapMarkerPace) + paceText, l10n::uiText(l10n::SessionText::mapMarkerHr) + hr,
                     l10n::uiText(l10n::SessionText::mapMarkerDistance) + distance}
      .join(QLatin1Char('\n'));
}

std::vector<ui::MapMarker> lapChangeMarkers(const TrainingSession& session) {
  std::vector<ui::MapMarker> out;
  const auto laps = allLaps(session);
  if (laps.size() <= 1) return out;
  // The last lap is left out because no other lap follows its end.
  for (std::size_t i = 0; i + 1 < laps.size(); ++i) {
    const Lap& lap = *laps[i];
    if (lap.positionSamples.isEmpty()) continue;
    ui::MapMarker m;
    // Stepping back from end() needs at least one sample, which the check above ensures.
    const Position& last = (lap.positionSamples.end() - 1)->value;
    m.position = {last.lat, last.lng};
    m.size = QSizeF(10, 10);
    m.fill = QColor(0x21, 0x21, 0x21);
    m.border = Qt::white;
    m.borderWidth = 2;
    m.pointingCursor = true;
    m.tooltip = lapSummaryTooltip(lap, int(i) + 1);
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<ui::MapMarker> selectionMarkers(const std::optional<ui::GeoPoint>& start, const std::optional<ui::GeoPoint>& end,
                                            const QColor& startColor, const QColor& endColor) {
  std::vector<ui::MapMarker> out;
  auto make = [](const ui::GeoPoint& p, const QColor& color, const QString& label) {
    ui::MapMarker m;
    m.position = p;
    m.size = QSizeF(20, 20);
    m.fill = color;
    m.label = label;
    m.labelColor = Qt::black;
    return m;
  };
  if (start) out.push_back(make(*start, startColor, QStringLiteral("A")));
  if (end) out.push_back(make(*end, endColor, QStringLiteral("B")));
  return out;
}

}  // namespace vadavuv::training
