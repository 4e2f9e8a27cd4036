/*
 * Turns stored route figures into the short texts, icons and colours that the route screens show.
 * Most formatters take an optional and answer a missing value with a dash, while climbText answers
 * with an empty string so that a caller can drop that part. The functions keep no state between
 * calls, and several build on one another, as effortPaceText does on paceText and sectionStats on
 * minutesSecondsText.
 */
#include "features/routes/screens/components/route_texts.h"

#include "features/routes/data/route_tables.h"
#include "l10n/calendar_names.h"
#include "l10n/number_format.h"
#include "l10n/texts/route_texts.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <QDate>

#include <cmath>

namespace vadavuv::routes {

namespace {
const QString kDash = QStringLiteral("—");
}

QString sportLabel(const QString& sportType) {
  return ui::sportDisplayName(sportType);
}

QString listDistanceText(std::optional<double> metres) {
  if (!metres) return kDash;
  // The unit is chosen before rounding, so 999.6 m still reads "1000 m" and 1000 m reads as 1.0
  // km.
  if (*metres >= 1000.0) return l10n::formatFixed(*metres / 1000.0, 1) + QStringLiteral(" km");
  return QString::number(std::llround(*metres)) + QStringLiteral(" m");
}

QString detailDistanceText(std::optional<double> metres) {
  if (!metres) return kDash;
  if (*metres >= 1000.0) return l10n::formatFixed(*metres / 1000.0, 2) + QStringLiteral(" km");
  return QString::number(std::llround(*metres)) + QStringLiteral(" m");
}

QString climbText(std::optional<double> metres) {
  if (!metres || *metres == 0.0) return QString();
  return QStringLiteral("↑") + QString::number(std::llround(*metres)) + QStringLiteral(" m");
}

QString elevationGainText(std::optional<double> metres) {
  if (!metres || *metres == 0.0) return kDash;
  return QString::number(std::llround(*metres)) + QStringLiteral(" m");
}

QString minutesSecondsText(qint64 seconds) {
  const bool negative = seconds < 0;
  // The sign is taken off first because / and % on a negative number would put a minus in both
  // parts; -65 becomes "-1:05".
  const qint64 s = negative ? -seconds : seconds;
  return (negative ? QStringLiteral("-") : QString()) + QString::number(s / 60) + QLatin1Char(':') +
         QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString paceText(std::optional<double> secondsPerKm) {
  if (!secondsPerKm || !std::isfinite(*secondsPerKm)) return kDash;
  // Minutes are floored and the remainder rounded: 245.4 gives 4 minutes and 5.4 s, hence "4:05".
  qint64 minutes = static_cast<qint64>(std::floor(*secondsPerKm / 60.0));
  qint64 seconds = std::llround(*secondsPerKm - minutes * 60.0);
  // 299.6 s reads 5:00, not 4:60.
  if (seconds == 60) {
    ++minutes;
    seconds = 0;
  }
  return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

QString effortPaceText(std::optional<double> minutesPerKm) {
  // The upper bound keeps a huge stored value away from the integer conversion in paceText; zero
  // and negative paces get the dash too. A pace of 5.5 becomes 330 s and reads "5:30 /km".
  if (!minutesPerKm || !std::isfinite(*minutesPerKm) || !(*minutesPerKm > 0) || *minutesPerKm > 1e9) return kDash;
  return paceText(*minutesPerKm * 60.0) + QStringLiteral(" /km");
}

QString effortDateText(const std::optional<QDateTime>& time) {
  if (!time || !time->isValid()) return kDash;
  // The conversion to local time comes before the date is taken, since near midnight the two can
  // fall on different days.
  const QDate day = time->toLocalTime().date();
  return QStringLiteral("%1 %2 %3")
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(l10n::monthShortName(day.month()))
      .arg(day.year());
}

QString runsText(qint64 count) {
  // Just 1 takes the singular text; 0 uses the plural one.
  return count == 1 ? l10n::uiText(l10n::RouteText::routeOneRun) : l10n::uiText(l10n::RouteText::routeRuns).arg(count);
}

ui::LucideIcon sportIcon(const QString& sportType) {
  const QString s = sportType.toLower();
  if (s == QLatin1String("running") || s == QLatin1String("run")) return ui::LucideIcon::footprints;
  if (s == QLatin1String("cycling") || s == QLatin1String("biking") || s == QLatin1String("cycle"))
    return ui::LucideIcon::bike;
  if (s == QLatin1String("hiking")) return ui::LucideIcon::mountain;
  if (s == QLatin1String("swimming") || s == QLatin1String("swim")) return ui::LucideIcon::waves;
  return ui::LucideIcon::route;
}

QColor sectionColor(int position) {
  static const QRgb palette[] = {0xFFF97316, 0xFF06B6D4, 0xFFA855F7, 0xFFEAB308, 0xFF22C55E, 0xFFEC4899};
  const int n = static_cast<int>(std::size(palette));
  // The double modulo keeps the index within 0 to 5 for negative positions as well: -1 gives -1 +
  // 6 = 5, and 6 wraps to 0.
  return QColor::fromRgba(palette[((position % n) + n) % n]);
}

SectionStats sectionStats(const std::vector<SectionEffort>& efforts) {
  SectionStats stats;
  // Without efforts, best and average stay unset, which differs from the dash given when the first
  // effort has no time.
  if (efforts.empty()) return stats;
  // The best time is simply the first entry, so the caller must pass the efforts sorted fastest
  // first; nothing is sorted here.
  const auto& first = efforts.front().durationSeconds;
  stats.best = first ? minutesSecondsText(*first) : kDash;
  qint64 sum = 0;
  for (const auto& e : efforts) sum += e.durationSeconds.value_or(0);
  // Efforts without a time count in the divisor, as the list shows them.
  stats.average = minutesSecondsText(std::llround(static_cast<double>(sum) / static_cast<double>(efforts.size())));
  stats.count = static_cast<int>(efforts.size());
  return stats;
}

std::optional<PrBadge> prBadge(std::optional<qint64> rank) {
  if (!rank) return std::nullopt;
  switch (*rank) {
    case 1: return PrBadge{QStringLiteral("PR"), QColor::fromRgba(0xFFFFD700)};
    case 2: return PrBadge{QStringLiteral("2nd"), QColor::fromRgba(0xFFC0C0C0)};
    case 3: return PrBadge{QStringLiteral("3rd"), QColor::fromRgba(0xFFCD7F32)};
    default: return std::nullopt;
  }
}

}  // namespace vadavuv::routes
