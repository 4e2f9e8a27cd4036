#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::routes {

struct SectionEffort;

// Texts and colours the route screens share. Distances in metres, times in seconds.

// The sport as the app names it in the language in effect ("running" is "Juoksu" in Finnish).
QString sportLabel(const QString& sportType);
// The list's distance: "—", "12.3 km" from 1000 m, else whole metres ("850 m").
QString listDistanceText(std::optional<double> metres);
// The pages' distance: "—", "12.34 km" from 1000 m, else whole metres.
QString detailDistanceText(std::optional<double> metres);
// "↑245 m"; empty when absent or 0.
QString climbText(std::optional<double> metres);
// "245 m"; "—" when absent or 0.
QString elevationGainText(std::optional<double> metres);
// Whole minutes (not padded), ":", two-digit seconds: 245 → "4:05", 3725 → "62:05".
QString minutesSecondsText(qint64 seconds);
// A pace in seconds per kilometre as "m:ss" (seconds rounded); "—" when absent.
QString paceText(std::optional<double> secondsPerKm);
// An effort's stored pace (minutes per kilometre, as the matching stores it) as "m:ss /km";
// "—" when absent or not a pace.
QString effortPaceText(std::optional<double> minutesPerKm);
// "dd MMM yyyy" in local time; "—" when absent.
QString effortDateText(const std::optional<QDateTime>& time);
// "1 run", "2 runs".
QString runsText(qint64 count);

// The glyph of a sport type: running, cycling, hiking, swimming, else the route glyph.
ui::LucideIcon sportIcon(const QString& sportType);

// A section's colour by its position in the route's sections (six colours, repeating).
QColor sectionColor(int position);

// Best and average time of a section's efforts (fastest first) and their number.
struct SectionStats {
  std::optional<QString> best;
  std::optional<QString> average;
  int count = 0;
  bool operator==(const SectionStats&) const = default;
};
SectionStats sectionStats(const std::vector<SectionEffort>& effortsFastestFirst);

// The personal-best badge of a rank: "PR" gold, "2nd" silver, "3rd" bronze; none otherwise.
struct PrBadge {
  QString text;
  QColor color;
};
std::optional<PrBadge> prBadge(std::optional<qint64> rank);

}  // namespace vadavuv::routes
