#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <utility>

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

std::span<const LucideIconEntry> lucideIconTable() { return kTable; }

QString lucideGlyph(LucideIcon icon) {
  if (icon == LucideIcon::none) return {};
  return QString(QChar(codePoint(icon)));
}

QString lucideFontFamily() {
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
  const int pixels = std::max(1, int(std::lround(pixelSize)));
  // Kept per size, so the icon font's engine and glyphs outlive Qt's font cache clean-ups (as the
  // theme's text styles do).
  thread_local QHash<int, std::pair<QFont, QFont>> kept;
  if (const auto it = kept.constFind(pixels); it != kept.constEnd()) return it->first;
  QFont f(lucideFontFamily());
  f.setPixelSize(pixels);
  f.setStyleStrategy(QFont::NoFontMerging);
  if (kept.size() >= 256) kept.clear();
  kept.insert(pixels, {f, fontEngineKeeper(f)});
  return f;
}

void paintLucideIcon(QPainter& painter, const QRectF& rect, LucideIcon icon, const QColor& color,
                     qreal pixelSize) {
  if (icon == LucideIcon::none) return;
  painter.save();
  painter.setFont(lucideFont(pixelSize));
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, lucideGlyph(icon));
  painter.restore();
}

}  // namespace vadavuv::ui
