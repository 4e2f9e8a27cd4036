/*
 * Shows a sport as a coloured glyph in a small square widget. One lookup gives glyph and colour
 * together, and both the static helpers and the painting go through it, so other code can show the
 * same look without creating the widget. Sport and size are set at construction and the colours do
 * not depend on the theme.
 */
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"

#include <QPainter>

#include <cmath>

namespace vadavuv::ui {
namespace {

struct SportLook {
  LucideIcon glyph;
  // Laid out as 0xAARRGGBB: 0xFF00ACC1 is opaque with red 0, green 172 and blue 193.
  quint32 color;
};

// There is no default label, so compilers that check switches over enums can point out a new
// sport. Swim and rowing share a glyph and differ by colour alone.
SportLook lookOf(WorkoutType sport) {
  switch (sport) {
    case WorkoutType::swim:
      return {LucideIcon::waves, 0xFF00ACC1};
    case WorkoutType::bike:
      return {LucideIcon::bike, 0xFF1E88E5};
    case WorkoutType::run:
      return {LucideIcon::zap, 0xFFE53935};
    case WorkoutType::xTrain:
      return {LucideIcon::target, 0xFF8E24AA};
    case WorkoutType::mtb:
      return {LucideIcon::mountain, 0xFF6D4C41};
    case WorkoutType::strength:
      return {LucideIcon::dumbbell, 0xFFFB8C00};
    case WorkoutType::xcSki:
      return {LucideIcon::snowflake, 0xFF039BE5};
    case WorkoutType::rowing:
      return {LucideIcon::waves, 0xFF00897B};
    case WorkoutType::walk:
      return {LucideIcon::footprints, 0xFF43A047};
    case WorkoutType::other:
      break;
  }
  // Reached for "other" and for a value outside the enum.
  return {LucideIcon::activity, 0xFF757575};
}

}  // namespace

SportTypeIcon::SportTypeIcon(WorkoutType sport, qreal size, QWidget* parent)
    : QWidget(parent), sport_(sport), size_(size) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(sizeHint());
}

QColor SportTypeIcon::getDefaultColor(WorkoutType sport) {
  return QColor::fromRgba(lookOf(sport).color);
}

LucideIcon SportTypeIcon::glyphFor(WorkoutType sport) { return lookOf(sport).glyph; }

QSize SportTypeIcon::sizeHint() const {
  // Rounded up so that a fractional size is not cut off: 16.5 gives a 17 pixel square.
  const int s = int(std::ceil(size_));
  return {s, s};
}

void SportTypeIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  paintLucideIcon(p, rect(), glyphFor(sport_), getDefaultColor(sport_), size_);
}

}  // namespace vadavuv::ui

#include "moc_sport_type_icon.cpp"
