/*
 * Supplies the dialogs with theme colours, the window they belong over and icon glyphs. Colours
 * come from the theme controller's current scheme at each call, so code that stores one has to
 * refresh it through followTheme. The widget arguments of the colour functions do not affect the
 * result.
 */
#include "vadavuv_ui_library/dialog/kit_style.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QWidget>

namespace vadavuv::ui::kit {
namespace {

const ColorScheme& scheme() { return ThemeController::instance().theme().colorScheme; }

}  // namespace

QWidget* hostWindow(const QWidget* context) {
  if (context) return context->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowType() == Qt::Window) return top;
  }
  return nullptr;
}

bool isCompactWindow(const QWidget* context) {
  const QWidget* window = hostWindow(context);
  // With no window to measure, the answer is false and the desktop forms apply.
  return window && isMobileSize(window);
}

QColor primary(const QWidget*) { return scheme().primary; }
QColor surface(const QWidget*) { return scheme().surface; }
QColor onSurface(const QWidget*) { return scheme().onSurface; }
QColor outline(const QWidget*) { return scheme().outline; }
QColor errorRed() { return getRed(); }

QColor withOpacity(QColor c, double opacity) {
  // Replaces the colour's alpha and does not multiply it.
  c.setAlphaF(static_cast<float>(opacity));
  return c;
}

bool isDark(const QWidget*) { return scheme().dark; }

void followTheme(QWidget* widget, std::function<void()> reapply) {
  // Passing the widget as context ends the connection when it is destroyed, so the captured
  // pointer is not used afterwards.
  QObject::connect(&ThemeController::instance(), &ThemeController::changed, widget, [widget, reapply] {
    if (reapply) reapply();
    widget->update();
  });
}

QFont iconFont(int pixelSize) { return lucideFont(pixelSize); }

// The length of 1 is needed because a single code point has no terminating zero.
QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

}  // namespace vadavuv::ui::kit
