/*
 * Keeps the light and dark variants of the application theme and of the component kit, and copies
 * the pair in force into Qt's application palette, tooltips and fonts. A switch flips the flag,
 * pushes the palette, then emits the signal, so listeners run with the new palette already set.
 * The free functions at the end go through the one process-wide controller and therefore follow
 * its flag.
 */
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

namespace vadavuv::ui {

ThemeController::ThemeController(QObject* parent)
    : QObject(parent),
      light_(vadavuvThemeLight()),
      dark_(vadavuvThemeDark()),
      kitLight_(componentKitThemeLight()),
      kitDark_(componentKitThemeDark()) {}

ThemeController::~ThemeController() = default;

// The controller is a child of qApp: it is deleted with the application, and references obtained
// here must not outlive it.
ThemeController& ThemeController::instance() {
  static ThemeController* controller = [] {
    auto* c = new ThemeController(qApp);
    // Without a QApplication (a console or plain QGuiApplication process) the cast gives null, and
    // the themes are held without touching widget state.
    if (qobject_cast<QApplication*>(qApp)) c->applyToApplication();
    return c;
  }();
  return *controller;
}

void ThemeController::setDarkMode(bool dark) {
  // Setting the current value emits nothing, so a listener may write the same mode back without
  // starting a loop.
  if (dark == isDarkMode_) return;
  isDarkMode_ = dark;
  if (qobject_cast<QApplication*>(qApp)) applyToApplication();
  Q_EMIT changed();
}

void ThemeController::applyToApplication() const {
  const VadavuvThemeData& t = theme();
  const ComponentKitTheme& k = componentKit();
  QPalette p;
  p.setColor(QPalette::Window, t.pageBackground);
  p.setColor(QPalette::WindowText, t.colorScheme.onSurface);
  p.setColor(QPalette::Base, t.colorScheme.surface);
  p.setColor(QPalette::AlternateBase, k.colors.muted);
  p.setColor(QPalette::Text, t.colorScheme.onSurface);
  p.setColor(QPalette::PlaceholderText, t.textField.hint.color);
  p.setColor(QPalette::Button, t.colorScheme.surface);
  p.setColor(QPalette::ButtonText, t.colorScheme.onSurface);
  // Pass t here: the overload without arguments calls instance(), whose static is still being
  // initialised during the first push.
  p.setColor(QPalette::BrightText, getRed(t));
  p.setColor(QPalette::Highlight, t.textSelection.selection);
  // Selected text keeps its normal colour because the highlight is a translucent tint: alpha 0x33
  // (20%) in light, 0x99 (60%) in dark.
  p.setColor(QPalette::HighlightedText, t.colorScheme.onSurface);
  p.setColor(QPalette::ToolTipBase, t.tooltip.background);
  p.setColor(QPalette::ToolTipText, t.tooltip.text.color);
  p.setColor(QPalette::Link, t.colorScheme.primary);
  p.setColor(QPalette::Mid, k.colors.border);
  p.setColor(QPalette::Dark, k.colors.border);
  p.setColor(QPalette::Light, k.colors.muted);
  // The two-argument setColor fills all colour groups, so the disabled overrides have to come
  // after it. Half opacity gives alpha 128.
  p.setColor(QPalette::Disabled, QPalette::Text, withOpacity(t.colorScheme.onSurface, 0.5));
  p.setColor(QPalette::Disabled, QPalette::WindowText, withOpacity(t.colorScheme.onSurface, 0.5));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, withOpacity(t.colorScheme.onSurface, 0.5));
  QApplication::setPalette(p);
  QToolTip::setPalette(p);
  QApplication::setFont(t.bodyMedium.font());
  QToolTip::setFont(t.tooltip.text.font());
}

const VadavuvThemeData& currentTheme() { return ThemeController::instance().theme(); }
const ComponentKitTheme& currentComponentKit() { return ThemeController::instance().componentKit(); }

QColor getGreen(const VadavuvThemeData& theme) {
  return theme.isDark() ? QColor::fromRgba(0xFF69F0AEu) : QColor::fromRgba(0xFF388E3Cu);
}

QColor getRed(const VadavuvThemeData& theme) {
  return theme.isDark() ? QColor::fromRgba(0xFFFF5252u) : QColor::fromRgba(0xFFF44336u);
}

QColor getGreen() { return getGreen(currentTheme()); }
QColor getRed() { return getRed(currentTheme()); }

}  // namespace vadavuv::ui

#include "moc_theme_controller.cpp"
