#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace vadavuv::ui {

// A text style: family, size in logical pixels, weight (100..900), line height as a multiple
// of the size (0 = the font's default) and letter spacing in pixels.
struct TextStyle {
  QString family;
  qreal size = 13;
  int weight = 400;
  qreal lineHeight = 0;
  qreal letterSpacing = 0;
  QColor color;

  QFont font() const;
  TextStyle withSize(qreal s) const;
  TextStyle withWeight(int w) const;
  TextStyle withColor(const QColor& c) const;
};

// Roles of the application colour scheme the widgets read.
struct ColorScheme {
  bool dark = false;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary;
  QColor error, onError;
  QColor surface, onSurface, onSurfaceVariant;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor outline, outlineVariant;
};

// Look of one kind of button: the label colour is the foreground.
struct ButtonStyle {
  QColor foreground;
  QColor background;  // invalid = none
  QColor border;      // invalid = no border
  qreal borderWidth = 0;
  qreal cutCorners = 2;
  TextStyle text;
};

struct SegmentedButtonStyle {
  QColor selectedBackground, unselectedBackground, selectedForeground, unselectedForeground, border;
  qreal borderWidth = 0.5;
};

struct CardStyle {
  QColor color;  // invalid = toolkit default (the surface)
  qreal elevation = 2;
  qreal radius = 4;
};

struct DialogStyle {
  QColor background;
  qreal radius = 4;
  QColor border;
  qreal borderWidth = 0.5;
};

struct ChipStyle {
  QColor background, selectedColor;
  qreal labelPaddingH = 8, labelPaddingV = 0, radius = 16;
  TextStyle label, selectedLabel;
};

struct PopupMenuStyle {
  qreal radius = 4;
  QColor border;
  qreal borderWidth = 0.5;
  qreal elevation = 2;
  TextStyle text;
  QColor color;  // invalid = toolkit default
};

struct MenuStyle {
  qreal padding = 0, minWidth = 120, itemHeight = 28, maxWidth = 300;
};

struct FieldStyle {
  qreal paddingH = 8, paddingV = 2, radius = 2;
  TextStyle text, label, helper, hint, counter;
};

struct TooltipStyle {
  qreal paddingH = 6, paddingV = 4, radius = 4;
  QColor background;
  TextStyle text;
};

struct SelectionStyle {
  QColor cursor, selection, handle;
};

struct AppBarStyle {
  QColor background;  // invalid = toolkit default
  QColor iconColor;
  TextStyle title;
};

// The application theme (one per brightness).
struct VadavuvThemeData {
  ColorScheme colorScheme;
  QColor seed;

  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;

  QColor pageBackground, hoverColor, focusColor;
  AppBarStyle appBar;
  SegmentedButtonStyle segmentedButton;
  CardStyle card;
  DialogStyle dialog;
  QColor datePickerBackground;
  ButtonStyle menuButton;
  ChipStyle chip;
  PopupMenuStyle popupMenu;
  MenuStyle menu;
  FieldStyle dropdownField;
  FieldStyle textField;
  qreal iconSize = 16;
  QColor iconColor;
  qreal iconButtonIconSize = 18;
  ButtonStyle textButton, filledButton, elevatedButton, outlinedButton;
  TooltipStyle tooltip;
  SelectionStyle textSelection;
  qreal listTileRadius = 8;
  QColor listTileSelectedColor;  // invalid = toolkit default

  bool isDark() const { return colorScheme.dark; }
};

// The component kit's neutral palette, twenty roles.
struct ComponentKitColors {
  QColor background, foreground, card, cardForeground, popover, popoverForeground;
  QColor primary, primaryForeground, secondary, secondaryForeground, muted, mutedForeground;
  QColor accent, accentForeground, destructive, destructiveForeground;
  QColor border, input, ring, selection;
};

struct ComponentKitTheme {
  bool dark = false;
  ComponentKitColors colors;
  qreal radius = 8;
  QString fontFamily;
  // Select field.
  QColor selectBorder;
  qreal selectBorderWidth = 1;
  qreal selectRadius = 8;
  TextStyle selectPlaceholder;
  qreal selectPaddingH = 12, selectPaddingV = 6;
  // Option rows of a select field.
  qreal optionPaddingH = 8, optionPaddingV = 5;
  TextStyle optionText, selectedOptionText;
  // Outline buttons.
  QColor outlineButtonBorder;
  qreal outlineButtonBorderWidth = 0.5;
  qreal outlineButtonRadius = 8;
};

// Fresh themes; building one is pure.
VadavuvThemeData vadavuvThemeLight();
VadavuvThemeData vadavuvThemeDark();
ComponentKitTheme componentKitThemeLight();
ComponentKitTheme componentKitThemeDark();

// Colour at a fraction of full opacity (alpha = round(fraction * 255)).
QColor withOpacity(const QColor& c, qreal fraction);

}  // namespace vadavuv::ui
