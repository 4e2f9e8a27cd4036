#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>

#include <functional>

namespace vadavuv::ui {
struct VadavuvThemeData;
}

namespace vadavuv::ui::components {

// Interaction states of a sidebar row.
struct SidebarItemStates {
  bool selected = false;
  bool hovered = false;
  bool pressed = false;
};

struct SidebarIconStyle {
  qreal size = 16;
  QColor color;
};

struct SidebarTextStyle {
  QFont font;
  QColor color;
};

// Look of one row; the functions take the row's interaction states.
struct FSidebarItemStyle {
  QMargins padding{12, 8, 12, 8};
  std::function<QColor(const SidebarItemStates&)> backgroundColor;
  qreal borderRadius = 6;
  qreal iconSpacing = 12;
  std::function<SidebarIconStyle(const SidebarItemStates&)> iconStyle;
  std::function<SidebarTextStyle(const SidebarItemStates&)> textStyle;
  qreal collapsibleIconSpacing = 8;
  std::function<SidebarIconStyle(const SidebarItemStates&)> collapsibleIconStyle;
  QMargins childrenPadding{16, 0, 0, 0};
  qreal childrenSpacing = 2;
  int expandDurationMs = 200;

  static FSidebarItemStyle fromTheme(const VadavuvThemeData& theme);
};

struct FSidebarGroupStyle {
  QMargins padding{16, 0, 16, 0};
  qreal spacing = 2;
  QMargins childPadding{0, 0, 0, 24};
  FSidebarItemStyle itemStyle;

  static FSidebarGroupStyle fromTheme(const VadavuvThemeData& theme);
};

// A sidebar is always given its style; there are no theme defaults at this level.
struct FSidebarStyle {
  FSidebarGroupStyle groupStyle;
  QMargins contentPadding;
  QMargins footerPadding;
};

}  // namespace vadavuv::ui::components
