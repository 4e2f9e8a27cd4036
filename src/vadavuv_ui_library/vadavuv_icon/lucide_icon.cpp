/*
 * Turns icon identifiers into glyphs of one font and paints them. Painting asks for a sized font,
 * which asks for the family name, and the first such request loads the font file. Later requests
 * reuse the stored name and the fonts kept per size.
 */
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::ui {
namespace {

constexpr LucideIconEntry kTable[] = {
#define VADAVUV_LUCIDE_ENTRY(id, cp, name) {LucideIcon::id, name},
    VADAVUV_LUCIDE_ICONS(VADAVUV_LUCIDE_ENTRY)
#undef VADAVUV_LUCIDE_ENTRY
};

}  // namespace

// The span refers to a constant array with static storage, so callers may hold on to it.
std::span<const LucideIconEntry> lucideIconTable() { return kTable; }

QString lucideGlyph(LucideIcon icon) {
  if (icon == LucideIcon::none) return {};
  // One QChar is enough because each code point in the table fits in 16 bits.
  return QString(QChar(codePoint(icon)));
}

QString lucideFontFamily() {
  // The lambda runs once, so a failed load is remembered too: the warning is logged a single time
  // and later calls return the empty name.
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(VADAVUV_LUCIDE_FONT_PATH));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
      getLogger().warning("Icon font could not be loaded", QStringLiteral(VADAVUV_LUCIDE_FONT_PATH));
      return QString();
    }
    return families.first();
  }();
  return family;
}

QFont lucideFont(qreal pixelSize) {
  // Rounded to whole pixels and held at 1 or more, as setPixelSize needs a positive size: 13.5
  // gives 14, 0.3 gives 1.
  const int pixels = std::max(1, int(std::lround(pixelSize)));
  // Kept per size, as the theme's text styles keep theirs.
  const QString key = lucideFontFamily() + QStringLiteral("|icon|") + QString::number(pixels);
  if (const QFont* kept = findKeptFont(key)) return *kept;
  QFont f(lucideFontFamily());
  f.setPixelSize(pixels);
  // Keeps Qt from borrowing a glyph this font lacks from some other font.
  f.setStyleStrategy(QFont::NoFontMerging);
  return keepFont(key, f);
}

void paintLucideIcon(QPainter& painter, const QRectF& rect, LucideIcon icon, const QColor& color,
                     qreal pixelSize) {
  if (icon == LucideIcon::none) return;
  // Font and pen are changed below, so the caller's painter state is saved first and put back
  // afterwards.
  painter.save();
  painter.setFont(lucideFont(pixelSize));
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, lucideGlyph(icon));
  painter.restore();
}

}  // namespace vadavuv::ui
