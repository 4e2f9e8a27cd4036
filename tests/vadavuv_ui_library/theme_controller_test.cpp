/*
 * Checks the colours, sizes and fonts of the light and dark themes, and the controller that
 * switches between them while the program runs. The controller is one shared object: a switch
 * changes the current theme, the component kit and the application palette together and sends one
 * signal. Tests that switch it use a fixture that puts dark mode back, while the others ask the
 * theme functions directly and so do not depend on the mode in force.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include <cmath>
#include <string>

#include <QApplication>
#include <QPalette>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

class ThemeControllerTest : public ::testing::Test {
 protected:
  // The mode outlives a test, so one that ended in light mode would pass it on to the next; the
  // first test here requires dark mode at its start.
  void TearDown() override { ThemeController::instance().setDarkMode(true); }
};

TEST_F(ThemeControllerTest, StartsDarkAndSwitchesLiveWithOneSignalPerChange) {
  ThemeController& c = ThemeController::instance();
  ASSERT_TRUE(c.isDarkMode());
  int signals = 0;
  auto conn = QObject::connect(&c, &ThemeController::changed, [&] { ++signals; });

  c.setDarkMode(false);
  EXPECT_EQ(signals, 1);
  EXPECT_FALSE(currentTheme().isDark());
  // The value is written as alpha, red, green, blue, so the leading FF means fully opaque.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(currentComponentKit().colors.primary.rgba(), 0xFF18181Bu);

  c.setDarkMode(false);  // no change, no signal
  EXPECT_EQ(signals, 1);

  c.toggleDarkMode();
  EXPECT_EQ(signals, 2);
  EXPECT_TRUE(currentTheme().isDark());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF09090Bu);
  EXPECT_EQ(currentComponentKit().colors.primary.rgba(), 0xFFFAFAFAu);
  // The lambda refers to the local counter and the controller outlives this test, so the
  // connection must be gone before the function returns.
  QObject::disconnect(conn);
}

TEST_F(ThemeControllerTest, StatusColoursFollowTheThemeInForce) {
  ThemeController& c = ThemeController::instance();
  c.setDarkMode(false);
  // The getter looks up the theme at the time of the call, so a colour fetched before a switch
  // does not change with it and has to be asked for again.
  EXPECT_EQ(getGreen().rgba(), 0xFF388E3Cu);
  EXPECT_EQ(getRed().rgba(), 0xFFF44336u);
  c.setDarkMode(true);
  EXPECT_EQ(getGreen().rgba(), 0xFF69F0AEu);
  EXPECT_EQ(getRed().rgba(), 0xFFFF5252u);
}

TEST(VadavuvThemeData, ButtonsFieldsAndSegmentsDifferByBrightness) {
  const VadavuvThemeData light = vadavuvThemeLight();
  const VadavuvThemeData dark = vadavuvThemeDark();
  // Filled buttons: black87 with white text in light, white with black text in dark.
  EXPECT_EQ(light.filledButton.background.rgba(), 0xDD000000u);
  EXPECT_EQ(light.filledButton.foreground.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.filledButton.background.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.filledButton.foreground.rgba(), 0xFF000000u);
  EXPECT_EQ(dark.outlinedButton.border.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.outlinedButton.borderWidth, 1);
  EXPECT_EQ(light.dropdownField.radius, 2);
  EXPECT_EQ(dark.dropdownField.radius, 8);
  EXPECT_EQ(light.textField.radius, 2);
  EXPECT_EQ(dark.textField.radius, 2);
  EXPECT_EQ(light.segmentedButton.selectedBackground.rgba(), 0xFFE0E0E0u);
  EXPECT_EQ(light.segmentedButton.selectedForeground.rgba(), 0xFF000000u);
  EXPECT_EQ(light.segmentedButton.unselectedForeground.rgba(), 0xFF616161u);
  EXPECT_EQ(dark.segmentedButton.selectedBackground.rgba(), 0xFF2A2A2Au);
  EXPECT_EQ(dark.segmentedButton.selectedForeground.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(dark.segmentedButton.unselectedForeground.rgba(), 0xFFE0E0E0u);
  // Only the alpha matters here: at 0 the segment paints nothing, whatever its red, green and blue
  // are.
  EXPECT_EQ(light.segmentedButton.unselectedBackground.alpha(), 0);
  // The alpha 0x66 is 102 of 255, an opacity of 0.4; the 0x99 of the selection below is 153, or
  // 0.6.
  EXPECT_EQ(dark.hoverColor.rgba(), 0x669E9E9Eu);
  EXPECT_EQ(dark.textSelection.selection.rgba(), 0x993B4D6Bu);
}

// Captions, hints and buttons read in the UI font in both themes, the small styles too: a
// monospaced caption or button looked like code.
TEST(VadavuvThemeData, EveryTextStyleUsesTheUiFont) {
  const VadavuvThemeData light = vadavuvThemeLight();
  EXPECT_EQ(light.titleLarge.size, 19);
  EXPECT_EQ(light.titleLarge.weight, 500);
  EXPECT_EQ(light.bodySmall.size, 11);
  EXPECT_EQ(light.labelSmall.letterSpacing, 0.5);
  for (const VadavuvThemeData& theme : {light, vadavuvThemeDark()}) {
    // The list holds pointers, so no style is copied; they stay valid because the theme lives as
    // long as the outer loop's pass.
    for (const TextStyle* style : {&theme.titleLarge, &theme.titleMedium, &theme.titleSmall, &theme.bodyLarge,
                                   &theme.bodyMedium, &theme.bodySmall, &theme.labelLarge, &theme.labelMedium,
                                   &theme.labelSmall}) {
      EXPECT_EQ(style->family, light.bodyMedium.family) << style->size << " px";
      // QFontInfo describes the font that was really matched and not the one asked for, so a
      // missing family replaced by a monospaced one is caught as well.
      EXPECT_FALSE(QFontInfo(style->font()).fixedPitch()) << style->size << " px in " << style->family.toStdString();
    }
  }
  EXPECT_EQ(light.titleMedium.color.rgba(), 0xDD000000u);
  EXPECT_EQ(vadavuvThemeDark().titleMedium.color.rgba(), 0xFFFFFFFFu);
}

// A style hands out one kept font (its engine then outlives Qt's font cache clean-ups), the same
// as one made from the style's fields; another size or weight is another font.
TEST(VadavuvThemeData, EachTextStyleKeepsOneFont) {
  const VadavuvThemeData light = vadavuvThemeLight();
  for (const TextStyle& style : {light.labelSmall, light.bodyMedium, light.titleLarge}) {
    SCOPED_TRACE(style.family.toStdString() + " " + std::to_string(style.size));
    const QFont font = style.font();
    // True only if both fonts share the same data. Equality would not do, as two separate fonts
    // with the same settings also compare equal.
    EXPECT_TRUE(font.isCopyOf(style.font()));
    QFont made(style.family);
    made.setPixelSize(int(std::lround(style.size)));
    made.setWeight(QFont::Weight(style.weight));
    // Zero is left unset because setting it would still switch the font from percentage to
    // absolute spacing.
    if (style.letterSpacing != 0) made.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    made.setStyleHint(style.family.contains("Mono", Qt::CaseInsensitive) ? QFont::Monospace : QFont::SansSerif);
    EXPECT_EQ(font, made);
    EXPECT_EQ(font.letterSpacing(), made.letterSpacing());
    // One pixel more must lead to a different kept font, so the size has to be part of what a font
    // is looked up by.
    EXPECT_FALSE(font.isCopyOf(style.withSize(style.size + 1).font()));
    EXPECT_EQ(style.withWeight(700).font().weight(), QFont::Bold);
  }
}

TEST(ComponentKitTheme, TwentyRolesOfTheZincPalette) {
  const ComponentKitTheme light = componentKitThemeLight();
  const ComponentKitTheme dark = componentKitThemeDark();
  EXPECT_EQ(light.colors.border.rgba(), 0xFFE4E4E7u);
  EXPECT_EQ(dark.colors.border.rgba(), 0xFF27272Au);
  EXPECT_EQ(light.colors.destructive.rgba(), 0xFFEF4444u);
  EXPECT_EQ(dark.colors.ring.rgba(), 0xFFD4D4D8u);
  EXPECT_EQ(dark.colors.selection.rgba(), 0xFF355172u);
  EXPECT_EQ(light.radius, 8);
  EXPECT_EQ(light.outlineButtonBorder.rgba(), 0xFF000000u);
  EXPECT_EQ(dark.outlineButtonBorder.rgba(), 0xFFFFFFFFu);
  // 18 / 13 has no exact binary form, so the comparison allows for a difference in the last few
  // bits.
  EXPECT_DOUBLE_EQ(light.selectPlaceholder.lineHeight, 18.0 / 13.0);
  EXPECT_EQ(light.selectedOptionText.weight, 500);
}

TEST(WithOpacity, RoundsAlphaToNearest) {
  // 0.1 * 255 is 25.5, which rounds up to 26, or 0x1A; cutting off the fraction would give 0x19.
  // The other two come out even: 0.6 gives 153, or 0x99, and 0.2 gives 51, or 0x33.
  EXPECT_EQ(withOpacity(QColor(Qt::black), 0.1).rgba(), 0x1A000000u);
  EXPECT_EQ(withOpacity(QColor(0xFF3B4D6Bu), 0.6).rgba(), 0x993B4D6Bu);
  EXPECT_EQ(withOpacity(QColor(Qt::black), 0.2).rgba(), 0x33000000u);
}

}  // namespace
}  // namespace vadavuv::ui
