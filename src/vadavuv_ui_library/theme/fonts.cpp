#include "vadavuv_ui_library/theme/fonts.h"

#include <QFontDatabase>
#include <QStringList>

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

QString monoFontFamily() {
  static const QString family = firstAvailable({"JetBrainsMono", "JetBrains Mono"}, "monospace");
  return family;
}

}  // namespace vadavuv::ui
