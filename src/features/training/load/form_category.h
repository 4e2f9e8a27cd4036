#pragma once

#include <QString>

#include <cstdint>

namespace vadavuv::training {

// How fresh a training stress balance (TSB) reads, from worst to best.
enum class FormCategory { overreached, veryFatigued, fatigued, neutral, fresh, veryFresh };

// Thresholds 15, 5, -5, -15 and -30, each exclusive: 15 is fresh, -30 overreached.
FormCategory formCategoryOf(double tsb);
// ARGB display colour.
std::uint32_t formCategoryColor(FormCategory category);
// "FormCategory.veryFresh".
QString toString(FormCategory category);

}  // namespace vadavuv::training
