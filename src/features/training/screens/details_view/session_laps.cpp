#include "features/training/screens/details_view/session_laps.h"

#include "features/training/model/session_model.h"

#include <array>

namespace vadavuv::training {

std::vector<Lap> flattenedLaps(const TrainingSession& session) {
  std::vector<Lap> laps;
  for (const auto& sub : session.sessions) laps.insert(laps.end(), sub.laps.begin(), sub.laps.end());
  return laps;
}

QColor lapColor(std::size_t position) {
  // red, pink, purple, deep purple, indigo, blue, light blue, cyan, teal, green, light green,
  // lime, yellow, amber, orange, deep orange, brown, blue grey
  static constexpr std::array<QRgb, 18> kPalette{
      0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4, 0xFF009688,
      0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39, 0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF607D8B};
  return QColor::fromRgba(kPalette[position % kPalette.size()]);
}

std::vector<QColor> lapColorsFor(std::size_t lapCount) {
  std::vector<QColor> colors;
  colors.reserve(lapCount);
  for (std::size_t i = 0; i < lapCount; ++i) colors.push_back(lapColor(i));
  return colors;
}

}  // namespace vadavuv::training
