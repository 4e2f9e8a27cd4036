#include "vadavuv_ui_library/theme/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QtMath>
#include <QStringList>

#include <utility>

namespace vadavuv::ui {
namespace {

QString firstAvailable(const QStringList& wanted, const QString& fallback) {
  const QStringList families = QFontDatabase::families();
  for (const QString& name : wanted) {
    if (families.contains(name, Qt::CaseInsensitive)) return name;
  }
  return fallback;
}

}  // namespace

QString textFontFamily() {
  static const QString family = firstAvailable({"Inter"}, "sans-serif");
  return family;
}

QFont scaledFont(QFont font, double factor) {
  if (font.pixelSize() > 0) {
    font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
  } else if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  }
  return font;
}

namespace {

// Kept per thread, as fonts resolve their engines per thread.
QHash<QString, std::pair<QFont, QFont>>& keptFonts() {
  thread_local QHash<QString, std::pair<QFont, QFont>> kept;
  return kept;
}

}  // namespace

const QFont* findKeptFont(const QString& key) {
  const auto& kept = keptFonts();
  const auto it = kept.constFind(key);
  return it == kept.constEnd() ? nullptr : &it->first;
}

QFont keepFont(const QString& key, const QFont& font) {
  // Painters draw with the font resolved against the widget's, the application's for nearly
  // every widget: that one's engine is the one to hold, and a font holds it once it has been used.
  QFont resolved = font.resolve(QGuiApplication::font());
  (void)QFontMetricsF(resolved).height();
  auto& kept = keptFonts();
  // Styles and icon sizes are few; a caller making sizes without end only costs the kept ones
  // their engines.
  if (kept.size() >= 768) kept.clear();
  kept.insert(key, {font, resolved});
  return font;
}

}  // namespace vadavuv::ui
