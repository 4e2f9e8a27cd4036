/*
 * Translates between FIT sport numbers and text by one fixed table. One direction searches the
 * table by number, so its entries may have gaps. The other only reads digits and does not consult
 * the table, so a number it returns can still be one that the first function answers with
 * "unknown".
 */
#include "features/training/fit/fit_parser/fit_sport.h"

#include <utility>

namespace vadavuv::training::fitparser {

namespace {

// The profile's `sport` type; the numbers it leaves out are reserved.
constexpr std::pair<int, const char*> kSports[] = {
    {0, "generic"}, {1, "running"}, {2, "cycling"}, {3, "transition"}, {4, "fitness_equipment"},
    {5, "swimming"}, {6, "basketball"}, {7, "soccer"}, {8, "tennis"}, {9, "american_football"},
    {10, "training"}, {11, "walking"}, {12, "cross_country_skiing"}, {13, "alpine_skiing"},
    {14, "snowboarding"}, {15, "rowing"}, {16, "mountaineering"}, {17, "hiking"}, {18, "multisport"},
    {19, "paddling"}, {20, "flying"}, {21, "e_biking"}, {22, "motorcycling"}, {23, "boating"},
    {24, "driving"}, {25, "golf"}, {26, "hang_gliding"}, {27, "horseback_riding"}, {28, "hunting"},
    {29, "fishing"}, {30, "inline_skating"}, {31, "rock_climbing"}, {32, "sailing"}, {33, "ice_skating"},
    {34, "sky_diving"}, {35, "snowshoeing"}, {36, "snowmobiling"}, {37, "stand_up_paddleboarding"},
    {38, "surfing"}, {39, "wakeboarding"}, {40, "water_skiing"}, {41, "kayaking"}, {42, "rafting"},
    {43, "windsurfing"}, {44, "kitesurfing"}, {45, "tactical"}, {46, "jumpmaster"}, {47, "boxing"},
    {48, "floor_climbing"}, {49, "baseball"}, {53, "diving"}, {62, "hiit"}, {64, "racket"},
    {65, "wheelchair_push_walk"}, {66, "wheelchair_push_run"}, {67, "meditation"}, {68, "para_sport"},
    {69, "disc_golf"}, {70, "team_sport"}, {71, "cricket"}, {72, "rugby"}, {73, "hockey"},
    {74, "lacrosse"}, {75, "volleyball"}, {76, "water_tubing"}, {77, "wakesurfing"},
    {80, "mixed_martial_arts"}, {82, "snorkeling"}, {83, "dance"}, {84, "jump_rope"},
};

}  // namespace

QString fitSportName(std::int64_t sport) {
  // Matches on the stored number, not the position: diving directly follows baseball but is 53, so
  // indexing would pick a wrong name.
  for (const auto& [number, name] : kSports)
    if (number == sport) return QString::fromLatin1(name);
  return QStringLiteral("unknown");
}

std::optional<std::int64_t> storedFitSportNumber(const QString& type) {
  // The sport field is one byte: at most three digits.
  if (type.isEmpty() || type.size() > 3) return std::nullopt;
  std::int64_t n = 0;
  for (const QChar c : type) {
    // Signs, spaces and digits of other scripts are refused, because subtracting '0' below is only
    // right for '0' to '9'.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // "21" runs 0, 2, 21. Three digits stop at 999, so nothing overflows, and leading zeros
    // vanish: "002" gives 2.
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

}  // namespace vadavuv::training::fitparser
