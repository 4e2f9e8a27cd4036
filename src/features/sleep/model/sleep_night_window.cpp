/*
 * Bounds a night by its start and end, with a margin on both sides, and keeps only the hypnogram
 * entries inside. The window is computed once per call and each entry is tested against it.
 * Rejected entries end in one shared warning; the map passed in is left as it was.
 */
#include "features/sleep/model/sleep_night_window.h"

#include "vadavuv_logger/log_manager.h"

#include <QStringList>

#include <algorithm>

namespace vadavuv::sleep {

bool NightWindow::contains(qint64 epochMs) const {
  return from.isValid() && epochMs >= from.toMSecsSinceEpoch() && epochMs <= to.toMSecsSinceEpoch();
}

NightWindow nightWindow(const QDateTime& start, const QDateTime& end) {
  NightWindow window;
  if (!start.isValid()) return window;
  QDateTime last = start;
  // An end at or before the start is ignored and a far one is cut: a start at 23:00 on the 10th
  // with an end years later gives 23:00 on the 12th, so the window closes at midnight.
  if (end.isValid() && end > start) last = std::min(end, start.addSecs(kMaxNightSpanSeconds));
  window.from = start.addSecs(-kNightMarginSeconds);
  window.to = last.addSecs(kNightMarginSeconds);
  return window;
}

std::map<QDateTime, duck::SleepPhase> hypnogramWithinNight(const std::map<QDateTime, duck::SleepPhase>& hypnogram,
                                                           const QDateTime& start, const QDateTime& end,
                                                           const QString& nightName, int* dropped) {
  const NightWindow window = nightWindow(start, end);
  std::map<QDateTime, duck::SleepPhase> kept;
  QStringList outside;
  int count = 0;
  for (const auto& [at, phase] : hypnogram) {
    if (window.contains(at)) {
      kept.emplace_hint(kept.end(), at, phase);
      continue;
    }
    ++count;
    // At most five instants are named, so eight strays log the count 8, five times and an
    // ellipsis.
    if (outside.size() < 5) outside << at.toUTC().toString(Qt::ISODate);
  }
  if (count > 0) {
    getLogger().warning(QStringLiteral("Dropped %1 hypnogram phase(s) of night %2 outside %3 to %4: %5%6")
                            .arg(count)
                            .arg(nightName, window.from.toUTC().toString(Qt::ISODate), window.to.toUTC().toString(Qt::ISODate),
                                 outside.join(QStringLiteral(", ")), count > outside.size() ? QStringLiteral(", …") : QString()));
  }
  if (dropped) *dropped = count;
  return kept;
}

}  // namespace vadavuv::sleep
