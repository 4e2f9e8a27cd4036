#pragma once

#include <QObject>

#include <memory>

#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::ui {

// Holds the dark-mode flag and the four themes; every themed widget follows `changed`.
// Switching only changes which member of each pair is in force.
class ThemeController : public QObject {
  Q_OBJECT

 public:
  explicit ThemeController(QObject* parent = nullptr);
  ~ThemeController() override;

  // The process's controller (created on first use, dark mode at launch).
  static ThemeController& instance();

  bool isDarkMode() const { return isDarkMode_; }
  void setDarkMode(bool dark);
  void toggleDarkMode() { setDarkMode(!isDarkMode_); }

  const VadavuvThemeData& theme() const { return isDarkMode_ ? dark_ : light_; }
  const ComponentKitTheme& componentKit() const { return isDarkMode_ ? kitDark_ : kitLight_; }
  const VadavuvThemeData& lightTheme() const { return light_; }

  // Pushes the theme in force into the application palette and font (for plain Qt widgets).
  void applyToApplication() const;

 Q_SIGNALS:
  void changed();

 private:
  bool isDarkMode_ = true;
  VadavuvThemeData light_, dark_;
  ComponentKitTheme kitLight_, kitDark_;
};

// The theme in force (of the process's controller).
const VadavuvThemeData& currentTheme();
const ComponentKitTheme& currentComponentKit();

// Success and failure colours for the brightness of the theme in force.
QColor getGreen();
QColor getRed();
QColor getGreen(const VadavuvThemeData& theme);
QColor getRed(const VadavuvThemeData& theme);

}  // namespace vadavuv::ui
