/*
 * Drives the preference controls of the settings screens through a JourneyDriver, with one path
 * for a phone and one for a desktop. The void steps report through gtest's fatal assertions, which
 * leave just the function they stand in, so a caller has to look for a failure itself before going
 * on. chooseSpeedUnit instead hands back the first step that failed as an AssertionResult.
 * chooseDateFormat joins the others: it navigates first, then picks from the phone's picker or the
 * desktop's dropdown.
 */
#include "journeys/settings_general_steps.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdlib>

#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

void goToGeneral(JourneyDriver& app) {
  const QString settings = l10n::uiText(l10n::ShellText::pageSettings);
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar(settings));
    ASSERT_TRUE(app.waitForWidget("settingsPageMobile"));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::ShellText::pageGeneral)));
    ASSERT_TRUE(app.waitForWidget("generalSettingsMobile"));
  } else {
    ASSERT_TRUE(app.goBySidebar({settings, l10n::uiText(l10n::ShellText::pageGeneral)}));
    ASSERT_TRUE(app.waitForWidget("dateFormatDropdown"));
  }
}

void chooseInDropdown(JourneyDriver& app, const QString& name, const QString& label) {
  auto* dropdown = app.find(name);
  ASSERT_TRUE(dropdown) << "no " << name.toStdString();
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select);
  // The signed distance from the current entry, taken before the list opens: from index 3 to a
  // label at 1 it is -2, so two Up presses and Return. An unknown label gives findText -1, and the
  // next assertion stops before the distance is used.
  const int steps = select->findText(label) - select->currentIndex();
  ASSERT_GE(select->findText(label), 0) << label.toStdString();
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                            [&](QWidget*) {
                              for (int i = 0; i < std::abs(steps); ++i)
                                EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                              EXPECT_TRUE(app.press(Qt::Key_Return));
                            }));
}

void chooseInPicker(JourneyDriver& app, const QString& row, const QString& label) {
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(row)); },
                            [&](QWidget* picker) { ASSERT_TRUE(app.click(label, picker)); }));
}

void chooseDateFormat(JourneyDriver& app, const QString& example) {
  goToGeneral(app);
  // A fatal failure in goToGeneral returns only from there; without this check the choice would be
  // tried on the wrong page.
  if (::testing::Test::HasFatalFailure()) return;
  if (app.isPhone()) {
    chooseInPicker(app, QStringLiteral("Date Format"), example);
  } else {
    chooseInDropdown(app, QStringLiteral("dateFormatDropdown"), example);
  }
}

::testing::AssertionResult chooseSpeedUnit(JourneyDriver& app, bool miles) {
  // Presses fixed English labels, unlike goToGeneral, so the app must be in English.
  if (app.isPhone()) {
    if (auto ok = app.goByTabBar("Settings"); !ok) return ok;
    if (auto ok = app.click("Athlete"); !ok) return ok;
    if (!app.waitForWidget("athleteSettingsMobile")) return ::testing::AssertionFailure() << "no athlete screen";
    const char* choice = miles ? "Miles (/mi)" : "Kilometers (/km)";
    return app.withModal([&] { ASSERT_TRUE(app.click("Speed Unit")); },
                         [&](QWidget* picker) { ASSERT_TRUE(app.click(choice, picker)); });
  }
  if (auto ok = app.goBySidebar({"Settings", "General"}); !ok) return ok;
  if (!app.first<athlete::AthleteSettingsView>()) return ::testing::AssertionFailure() << "Settings shows no athlete form";
  return app.click(miles ? "speedUnitMiles" : "speedUnitKilometres");
}

}  // namespace vadavuv::test
