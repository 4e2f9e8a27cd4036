/*
 * Builds the light and dark application themes and the component kit's two themes as plain values,
 * and turns text styles into fonts. Small helpers fill the styles by position, so the field order
 * in the header is part of the contract here. Within a theme the colour scheme is filled first,
 * because later parts copy colours out of it. Fonts are made on demand from a style and shared
 * through the per-thread store of kept fonts.
 */
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <cmath>

#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::ui {
namespace {

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);
// QColor's QRgb constructor ignores the alpha byte, so translucent colours need fromRgba. Here
// 0x8A is 138 of 255, about 54%; 0xDD gives 87% and 0xB3 70%.
const QColor kBlack54 = QColor::fromRgba(0x8A000000u);
const QColor kBlack87 = QColor::fromRgba(0xDD000000u);
const QColor kWhite70 = QColor::fromRgba(0xB3FFFFFFu);
const QColor kGrey200(0xFFEEEEEEu);
const QColor kGrey300(0xFFE0E0E0u);
const QColor kGrey400(0xFFBDBDBDu);
const QColor kGrey600(0xFF757575u);
const QColor kGrey700(0xFF616161u);
const QColor kGrey800(0xFF424242u);
const QColor kGreyPrimary(0xFF9E9E9Eu);

QColor argb(quint32 v) { return QColor::fromRgba(v); }

// Values go in by TextStyle's field order, so a field added or moved there shifts them here.
// Letter spacing stays 0; interSpaced sets it and leaves the line height at the font's default.
TextStyle inter(qreal size, int weight, const QColor& color, qreal lineHeight = 0) {
  return TextStyle{textFontFamily(), size, weight, lineHeight, 0, color};
}

TextStyle interSpaced(qreal size, int weight, const QColor& color, qreal spacing) {
  return TextStyle{textFontFamily(), size, weight, 0, spacing, color};
}

// All buttons built here get a corner cut of 2. Callers pass QColor() for a background or border
// that should not be drawn.
ButtonStyle button(const QColor& fg, const QColor& bg, const QColor& border, qreal borderWidth,
                   const TextStyle& text) {
  return ButtonStyle{fg, bg, border, borderWidth, 2, text};
}

// The strong colour goes to titleLarge and labelLarge, the normal one to the rest. The light theme
// passes black and 87% black; the dark theme passes white twice, so there only size and weight
// tell the styles apart.
void fillTextStyles(VadavuvThemeData& t, const QColor& strong, const QColor& normal) {
  t.titleLarge = inter(19, 500, strong, 1.3);
  t.titleMedium = inter(15, 500, normal, 1.4);
  t.titleSmall = inter(13, 500, normal, 1.4);
  t.bodyLarge = inter(16, 400, normal, 1.5);
  t.bodyMedium = inter(13, 400, normal, 1.5);
  // The small styles are captions, hints and buttons, not code: the UI font too (code views set
  // their own monospace family).
  t.bodySmall = inter(11, 400, normal, 1.6);
  t.labelLarge = inter(12, 500, strong);
  t.labelMedium = inter(12, 400, normal);
  t.labelSmall = interSpaced(9, 400, normal, 0.5);
}

// The twenty values follow the declaration order of ComponentKitColors, four to a row. In the
// light set the last row is border 0xFFE4E4E7, input 0xFFE4E4E7, ring 0xFF18181B and selection
// 0xFFB4D7FF. A value left out would shift the later ones and leave selection an invalid colour
// without a compile error.
ComponentKitColors kitColors(bool dark) {
  if (!dark) {
    return {argb(0xFFFFFFFF), argb(0xFF09090B), argb(0xFFFFFFFF), argb(0xFF09090B),
            argb(0xFFFFFFFF), argb(0xFF09090B), argb(0xFF18181B), argb(0xFFFAFAFA),
            argb(0xFFF4F4F5), argb(0xFF18181B), argb(0xFFF4F4F5), argb(0xFF71717A),
            argb(0xFFF4F4F5), argb(0xFF18181B), argb(0xFFEF4444), argb(0xFFFAFAFA),
            argb(0xFFE4E4E7), argb(0xFFE4E4E7), argb(0xFF18181B), argb(0xFFB4D7FF)};
  }
  return {argb(0xFF09090B), argb(0xFFFAFAFA), argb(0xFF09090B), argb(0xFFFAFAFA),
          argb(0xFF09090B), argb(0xFFFAFAFA), argb(0xFFFAFAFA), argb(0xFF18181B),
          argb(0xFF27272A), argb(0xFFFAFAFA), argb(0xFF27272A), argb(0xFFA1A1AA),
          argb(0xFF27272A), argb(0xFFFAFAFA), argb(0xFFEF4444), argb(0xFFFAFAFA),
          argb(0xFF27272A), argb(0xFF27272A), argb(0xFFD4D4D8), argb(0xFF355172)};
}

// The select and option paddings are not set here and keep the struct's defaults.
ComponentKitTheme kitTheme(bool dark) {
  ComponentKitTheme k;
  k.dark = dark;
  k.colors = kitColors(dark);
  k.radius = 8;
  k.fontFamily = textFontFamily();
  // Copied by value, so the palette must be assigned before this line; a later change to
  // colors.border does not reach it.
  k.selectBorder = k.colors.border;
  k.selectBorderWidth = 1;
  k.selectRadius = 8;
  const QColor text = dark ? argb(0xFFFAFAFA) : argb(0xFF09090B);
  // Line height is a multiple of the size: 18/13 at size 12 gives lines of about 16.6 pixels.
  k.selectPlaceholder = inter(12, 400, text, 18.0 / 13.0);
  k.optionText = inter(12, 400, text, 18.0 / 13.0);
  k.selectedOptionText = inter(12, 500, text, 18.0 / 13.0);
  k.outlineButtonBorder = dark ? kWhite : kBlack;
  k.outlineButtonBorderWidth = 0.5;
  k.outlineButtonRadius = 8;
  return k;
}

}  // namespace

// Builds the QFont for this style, or returns the one already kept for the same look. Colour and
// line height are not part of a QFont, so styles that differ only in those share one entry. The
// key, such as "Inter|13|400|0", has to cover whatever is set on the font below: a new property
// missing from it would hand one style's font to another.
QFont TextStyle::font() const {
  // Sizes are rounded to whole pixels, 12.5 to 13, and held at 1 or more because setPixelSize
  // rejects zero and negative values.
  const int pixels = std::max(1, int(std::lround(size)));
  // One font per style, kept: Qt's font cache drops a font engine (its face and rasterised glyphs)
  // that no live font refers to, so a style made anew at each paint had its engine matched and its
  // glyphs drawn again after every clean-up, in the first paint after a quiet spell.
  const QString key = family + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|') + QString::number(weight) +
                      QLatin1Char('|') + QString::number(letterSpacing);
  // Copied at once: the pointer leads into the kept table, which a later keepFont may clear.
  if (const QFont* kept = findKeptFont(key)) return *kept;
  QFont f(family);
  f.setPixelSize(pixels);
  // Qt 6 weights use the same 100 to 900 scale as the style, so the number passes unchanged.
  f.setWeight(QFont::Weight(weight));
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  // The hint guides the fallback when the family is not installed. It depends on the family alone,
  // which is already in the key.
  f.setStyleHint(family.contains("Mono", Qt::CaseInsensitive) || family == "monospace"
                     ? QFont::Monospace
                     : QFont::SansSerif);
  return keepFont(key, f);
}

// Line height scales along, being a multiple, but letter spacing is in pixels and stays. Going
// from 13 to 26 at 1.5 moves the line from 19.5 to 39 pixels.
TextStyle TextStyle::withSize(qreal s) const {
  TextStyle t = *this;
  t.size = s;
  return t;
}

TextStyle TextStyle::withWeight(int w) const {
  TextStyle t = *this;
  t.weight = w;
  return t;
}

TextStyle TextStyle::withColor(const QColor& c) const {
  TextStyle t = *this;
  t.color = c;
  return t;
}

// Replaces the alpha instead of multiplying it: 0x1A000000 at 0.5 becomes alpha 128, not 13.
// Fractions outside 0 to 1 are clamped, so 1.5 gives 255.
QColor withOpacity(const QColor& c, qreal fraction) {
  QColor r = c;
  r.setAlpha(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0)));
  return r;
}

VadavuvThemeData vadavuvThemeLight() {
  VadavuvThemeData t;
  t.seed = argb(0xFF4A69A6);
  // A reference into t, so what is set through c is part of the returned theme.
  ColorScheme& c = t.colorScheme;
  c.dark = false;
  c.primary = kBlack;
  c.onPrimary = kWhite;
  c.primaryContainer = argb(0xFFD8E2FF);  // tonal-spot values of the seed
  c.onPrimaryContainer = argb(0xFF001A41);
  c.secondary = kBlack;
  c.onSecondary = argb(0xFF2C2C2C);
  c.secondaryContainer = argb(0xFFD1D9E6);
  c.onSecondaryContainer = argb(0xFF131C2B);
  c.tertiary = argb(0xFFC7D4F0);
  c.onTertiary = argb(0xFFFFFFFF);
  c.error = argb(0xFFE86548);
  c.onError = kWhite;
  c.surface = kWhite;
  c.onSurface = kBlack;
  c.onSurfaceVariant = argb(0xFF44474F);
  c.surfaceContainerLowest = argb(0xFFFFFFFF);
  c.surfaceContainerLow = argb(0xFFF3F3FA);
  c.surfaceContainer = argb(0xFFEDEDF4);
  c.surfaceContainerHigh = argb(0xFFE7E8EE);
  c.surfaceContainerHighest = argb(0xFFE2E2E9);
  c.outline = argb(0xFF74777F);
  c.outlineVariant = argb(0xFFC4C6D0);

  fillTextStyles(t, kBlack, kBlack87);

  t.pageBackground = kWhite;
  t.hoverColor = argb(0x1A000000);
  t.focusColor = argb(0x1F000000);
  t.appBar = AppBarStyle{QColor(), kBlack, inter(17, 500, kBlack)};
  t.segmentedButton = {kGrey300, Qt::transparent, kBlack, kGrey700, kGrey400, 0.5};
  t.card = CardStyle{QColor(), 2, 4};
  // Qt::transparent is a valid colour that paints nothing, unlike QColor(), which the style
  // structs read as "not set".
  t.dialog = DialogStyle{c.surface, 4, Qt::transparent, 0.5};
  t.datePickerBackground = kWhite;
  t.menuButton = button(kBlack, QColor(), QColor(), 0, inter(12, 400, kBlack));
  t.chip = ChipStyle{c.surface, kBlack, 8, 0, 16, inter(10, 400, kBlack), inter(10, 400, kWhite)};
  t.popupMenu = PopupMenuStyle{4, kWhite70, 0.5, 2, inter(12, 400, kBlack87), QColor()};
  t.menu = MenuStyle{};
  // The empty braces stand for the helper and counter styles, which stay default: no family, size
  // 13, invalid colour.
  t.dropdownField = FieldStyle{8, 2, 2, inter(12, 400, kBlack), inter(12, 400, kBlack54), {},
                               inter(12, 400, argb(0xFFD4D4D8)), {}};
  t.textField = FieldStyle{8, 2, 2, inter(13, 400, kBlack87), inter(12, 400, kBlack54),
                           inter(11, 400, kGrey700), inter(13, 400, kGrey600),
                           inter(11, 400, kGrey700)};
  t.iconSize = 16;
  t.iconColor = kBlack;
  t.iconButtonIconSize = 18;
  t.textButton = button(kBlack, QColor(), QColor(), 0, inter(12, 500, kBlack));
  t.filledButton = button(kWhite, kBlack87, QColor(), 0, inter(12, 500, kWhite));
  t.elevatedButton = button(kBlack, QColor(), QColor(), 0, inter(12, 500, kBlack));
  t.outlinedButton = button(kBlack, QColor(), kBlack, 1, inter(12, 500, kBlack));
  t.tooltip = TooltipStyle{6, 4, 4, kGrey200, inter(11, 400, kBlack87)};
  t.textSelection = SelectionStyle{kBlack54, argb(0x33000000), kBlack54};
  t.listTileRadius = 8;
  t.listTileSelectedColor = argb(0xFFE0E0E0);
  return t;
}

VadavuvThemeData vadavuvThemeDark() {
  VadavuvThemeData t;
  t.seed = argb(0xFFF5F5F5);
  ColorScheme& c = t.colorScheme;
  const QColor nearBlack = argb(0xFF09090B);
  c.dark = true;
  c.primary = kWhite;
  c.onPrimary = argb(0xFF0B0F19);
  c.primaryContainer = argb(0xFF2A2A2A);
  c.onPrimaryContainer = kWhite;
  c.secondary = argb(0xFFC8C6C6);  // tonal-spot values of the seed
  c.onSecondary = kWhite;
  c.secondaryContainer = argb(0xFFF5F5F5);
  c.onSecondaryContainer = kWhite;
  c.tertiary = argb(0xFFF5F5F5);
  c.onTertiary = argb(0xFF1B1B1B);
  c.error = argb(0xFFC84B31);
  c.onError = kWhite;
  c.surface = nearBlack;
  c.onSurface = argb(0xFFE5E2E1);
  c.onSurfaceVariant = argb(0xFFC6C6C6);
  // The assignment runs from right to left, giving all five container levels the surface colour,
  // so in the dark theme they cannot be told apart by tone.
  c.surfaceContainerLowest = c.surfaceContainerLow = c.surfaceContainer = c.surfaceContainerHigh =
      c.surfaceContainerHighest = nearBlack;
  c.outline = argb(0xFF919191);
  c.outlineVariant = argb(0xFF474747);

  fillTextStyles(t, kWhite, kWhite);

  t.pageBackground = nearBlack;
  // Hover is a 40% grey (0x66 is 102 of 255), against 10% black in the light theme.
  t.hoverColor = argb(0x669E9E9E);
  t.focusColor = argb(0x1FFFFFFF);
  t.appBar = AppBarStyle{nearBlack, kWhite, inter(17, 500, kWhite)};
  t.segmentedButton = {argb(0xFF2A2A2A), Qt::transparent, kWhite, kGrey300, kGrey700, 0.5};
  t.card = CardStyle{argb(0xFF191919), 2, 4};
  t.dialog = DialogStyle{c.surface, 4, kBlack, 0.5};
  t.datePickerBackground = argb(0xFF080203);
  t.menuButton = button(kWhite, QColor(), QColor(), 0, inter(12, 400, kWhite));
  t.chip = ChipStyle{c.surface, kWhite, 8, 0, 16, inter(10, 400, kWhite), inter(10, 400, kBlack)};
  t.popupMenu = PopupMenuStyle{4, kWhite70, 0.5, 2, inter(12, 400, kWhite), nearBlack};
  t.menu = MenuStyle{};
  t.dropdownField = FieldStyle{8, 2, 8, inter(12, 400, kWhite), inter(12, 400, kWhite), {},
                               inter(12, 400, argb(0xFFD4D4D8)), {}};
  t.textField = FieldStyle{8, 2, 2, inter(13, 400, kWhite), inter(12, 400, kWhite70),
                           inter(11, 400, kWhite70), inter(13, 400, kGrey400),
                           inter(11, 400, kWhite70)};
  t.iconSize = 16;
  t.iconColor = kWhite;
  t.iconButtonIconSize = 18;
  t.textButton = button(kWhite, QColor(), QColor(), 0, inter(12, 500, kWhite));
  // Inverted against the other dark buttons: black text on the scheme's white primary, which must
  // be set by now.
  t.filledButton = button(kBlack, c.primary, QColor(), 0, inter(12, 500, kBlack));
  t.elevatedButton = button(kWhite, QColor(), QColor(), 0, inter(12, 500, kWhite));
  t.outlinedButton = button(kWhite, QColor(), kWhite, 1, inter(12, 500, kWhite));
  t.tooltip = TooltipStyle{6, 4, 4, kGrey800, inter(11, 400, kWhite)};
  t.textSelection = SelectionStyle{kWhite70, argb(0x993B4D6B), argb(0xFF3B4D6B)};
  t.listTileRadius = 8;
  // Left invalid so the toolkit's own selection colour applies; the light theme sets a grey.
  t.listTileSelectedColor = QColor();
  return t;
}

ComponentKitTheme componentKitThemeLight() { return kitTheme(false); }
ComponentKitTheme componentKitThemeDark() { return kitTheme(true); }

}  // namespace vadavuv::ui
