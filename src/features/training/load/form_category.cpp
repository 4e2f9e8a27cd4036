/*
 * Sorts a form value into one of six bands and gives each band a colour and a text name. The
 * functions keep no state; the colour and the name depend on the band alone.
 */
#include "features/training/load/form_category.h"

namespace vadavuv::training {

// The tests run from high to low, so each one relies on those before it having failed: 10 fails
// the first and passes the second. Reordering them would change the bands.
FormCategory formCategoryOf(double tsb) {
  if (tsb > 15) return FormCategory::veryFresh;
  if (tsb > 5) return FormCategory::fresh;
  if (tsb > -5) return FormCategory::neutral;
  if (tsb > -15) return FormCategory::fatigued;
  if (tsb > -30) return FormCategory::veryFatigued;
  return FormCategory::overreached;
}

std::uint32_t formCategoryColor(FormCategory category) {
  switch (category) {
    case FormCategory::veryFresh: return 0xFF4CAF50;
    case FormCategory::fresh: return 0xFF8BC34A;
    case FormCategory::neutral: return 0xFF2196F3;
    case FormCategory::fatigued: return 0xFFFF9800;
    case FormCategory::veryFatigued: return 0xFFF44336;
    case FormCategory::overreached: return 0xFFD32F2F;
  }
  // Reached only by a value outside the enumerators; it falls back to the neutral colour.
  return 0xFF2196F3;
}

QString toString(FormCategory category) {
  switch (category) {
    case FormCategory::overreached: return QStringLiteral("FormCategory.overreached");
    case FormCategory::veryFatigued: return QStringLiteral("FormCategory.veryFatigued");
    case FormCategory::fatigued: return QStringLiteral("FormCategory.fatigued");
    case FormCategory::neutral: return QStringLiteral("FormCategory.neutral");
    case FormCategory::fresh: return QStringLiteral("FormCategory.fresh");
    case FormCategory::veryFresh: return QStringLiteral("FormCategory.veryFresh");
  }
  return {};
}

}  // namespace vadavuv::training
