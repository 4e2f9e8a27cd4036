/*
 * Drives the settings form as a user would, by setting field text and clicking buttons, and then
 * checks the controller's text, the widgets on screen and the record in a temporary folder. Each
 * test builds a view over a controller and a file repository, and show() is what brings the stored
 * record into the form. Widgets are looked up by object name, so renaming one in the view breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "l10n/app_localizations.h"

#include <QImage>
#include <QPixmap>

namespace vadavuv::athlete {
namespace {

// The widgets a user sees on the form, found by name as a user's eye finds them by place.
ui::OutlinedTextFieldBase* fieldNamed(const QWidget& view, const char* name) {
  // The search covers the whole widget tree and gives null when no widget has both this name and
  // this type; callers assert the pointers before use.
  return view.findChild<ui::OutlinedTextFieldBase*>(QString::fromLatin1(name));
}
QAbstractButton* buttonNamed(const QWidget& view, const char* name) {
  return view.findChild<QAbstractButton*>(QString::fromLatin1(name));
}
qsizetype rowsNamed(const QWidget& view, const char* name) {
  // Counts rows at any depth, whichever group box or layout holds them.
  return view.findChildren<QWidget*>(QString::fromLatin1(name)).size();
}

TEST(AthleteSettingsView, BindsFieldsRowsAndButtonsToTheController) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto repo = std::make_shared<FileAthleteSettingsRepository>(dir.path());
  {
    AthleteSettingsView view(std::make_shared<AthleteSettingsController>(repo));
    view.resize(1000, 1400);
    view.show();  // loads the stored record
    auto& c = view.controller();
    auto* maxHeartRate = fieldNamed(view, "maxHeartRateField");
    auto* ftp = fieldNamed(view, "ftpField");
    auto* calculateZones = buttonNamed(view, "calculateZonesButton");
    auto* calculatePowerZones = buttonNamed(view, "calculatePowerZonesButton");
    auto* kilometres = buttonNamed(view, "speedUnitKilometres");
    auto* miles = buttonNamed(view, "speedUnitMiles");
    // Checked together before first use, so a renamed widget ends the test here instead of
    // crashing it.
    ASSERT_TRUE(maxHeartRate && ftp && calculateZones && calculatePowerZones && kilometres && miles);
    EXPECT_EQ(maxHeartRate->text(), "180");
    EXPECT_EQ(rowsNamed(view, "heartRateZoneRow"), 5);
    EXPECT_EQ(rowsNamed(view, "powerZoneRow"), 8);
    EXPECT_EQ(rowsNamed(view, "paceZoneRow"), 5);
    EXPECT_TRUE(kilometres->isChecked());

    maxHeartRate->setText("abc");
    // The controller keeps the text as typed even when it is not a number; the bad value shows in
    // the disabled button, not in a corrected field.
    EXPECT_EQ(c.maxHeartRateText, "abc");
    EXPECT_FALSE(calculateZones->isEnabled());
    maxHeartRate->setText("150");
    EXPECT_TRUE(calculateZones->isEnabled());
    calculateZones->click();
    // The zones come from the text in the field, not from the stored 180: with 150 typed, the
    // fifth and last zone ends at 150.
    EXPECT_EQ(c.heartRateRows[4].upper, "150");

    // Changed through the controller, so the view must follow by itself. No event loop pass lies
    // between, which means a removed row has to leave the widget tree at once or the count stays
    // at 6. Index 5 is the row just added, counting from zero.
    c.addNewZone();
    EXPECT_EQ(rowsNamed(view, "heartRateZoneRow"), 6);
    c.removeZone(5);
    EXPECT_EQ(rowsNamed(view, "heartRateZoneRow"), 5);

    // A number this time, but zones as a share of an FTP of 0 would have no meaning, so the button
    // is disabled as for bad text.
    ftp->setText("0");
    EXPECT_FALSE(calculatePowerZones->isEnabled());

    miles->click();
    // The unit is stored by the click itself, without a call to saveSettings().
    EXPECT_EQ(repo->loadAthleteSettings().speedUnit, SpeedUnit::miles);
    EXPECT_TRUE(miles->isChecked());
  }
}

// In Finnish the default zone names read Finnish in their fields, and saving without touching
// them keeps the stored names; a name the user types is stored as typed.
TEST(AthleteSettingsView, DefaultZoneNamesReadInTheLanguageAndStayStored) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Set before the view is built, so that its fields are filled in Finnish from the start.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  auto repo = std::make_shared<FileAthleteSettingsRepository>(dir.path());
  {
    AthleteSettingsView view(std::make_shared<AthleteSettingsController>(repo));
    view.resize(1000, 1400);
    view.show();
    std::vector<ui::VadavuvDenseTextField*> names;
    // The order of the groups fixes the indexes used below: 0–4 are heart-rate names, 5–12 power
    // and 13–17 pace.
    for (const char* group : {"heartRateZoneRow", "powerZoneRow", "paceZoneRow"}) {
      for (QWidget* row : view.findChildren<QWidget*>(QString::fromLatin1(group))) {
        const auto fields = row->findChildren<ui::VadavuvDenseTextField*>();
        // A row has several dense fields and the name is the first of them; moving it within the
        // row would make this pick up a bound.
        if (!fields.isEmpty()) names.push_back(fields.front());
      }
    }
    ASSERT_EQ(names.size(), 18u);  // five heart-rate, eight power and five pace zones
    EXPECT_EQ(names[0]->text(), ui::zoneDisplayName(QStringLiteral("Zone 1")));
    // The comparison above would also pass if zoneDisplayName returned its input, so this one
    // requires a real translation.
    EXPECT_NE(names[0]->text(), "Zone 1");
    EXPECT_EQ(names[5]->text(), ui::zoneDisplayName(QStringLiteral("Z1 Active Recovery")));
    EXPECT_NE(names[5]->text(), "Z1 Active Recovery");
    names[1]->setText(QStringLiteral("Helppo"));
    view.controller().saveSettings();
  }
  // Read back from the file after the view is gone. Zones 1 and 3 were left alone and keep their
  // English names, though the fields showed Finnish.
  const AthleteSettings stored = repo->loadAthleteSettings();
  ASSERT_EQ(stored.heartRateZones.size(), 5u);
  EXPECT_EQ(stored.heartRateZones[0].name, "Zone 1");
  EXPECT_EQ(stored.heartRateZones[1].name, "Helppo");
  EXPECT_EQ(stored.heartRateZones[2].name, "Zone 3");
  ASSERT_FALSE(stored.powerZones.empty());
  EXPECT_EQ(stored.powerZones[0].name, "Z1 Active Recovery");
  // The locale is global to the process and would otherwise carry over to later tests.
  l10n::AppLocalizations::clearCurrent();
}

// The chosen speed unit is filled with the primary colour, the other is not: a user sees which.
TEST(AthleteSettingsView, TheSpeedUnitToggleShowsItsSelection) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto repo = std::make_shared<FileAthleteSettingsRepository>(dir.path());
  AthleteSettingsView view(std::make_shared<AthleteSettingsController>(repo));
  view.resize(1000, 1400);
  view.show();
  const QColor primary = ui::currentTheme().colorScheme.primary;
  // A pixel inside the segment, clear of its text and outline.
  const auto fillOf = [](QAbstractButton* segment) {
    // Renders the segment by itself and reads one pixel, 6 from the left edge at half height. The
    // colour is taken without its alpha, as is the primary it is compared with.
    return segment->grab().toImage().pixelColor(6, segment->height() / 2).rgb();
  };
  // The order matters: kilometres is the choice in a new record and needs no click, and the second
  // round then switches to miles on the same view.
  for (const bool miles : {false, true}) {
    SCOPED_TRACE(miles ? "miles" : "kilometres");
    QAbstractButton* chosen = buttonNamed(view, miles ? "speedUnitMiles" : "speedUnitKilometres");
    QAbstractButton* other = buttonNamed(view, miles ? "speedUnitKilometres" : "speedUnitMiles");
    ASSERT_TRUE(chosen && other);
    if (miles) chosen->click();
    EXPECT_TRUE(chosen->isChecked());
    EXPECT_FALSE(other->isChecked());
    EXPECT_EQ(fillOf(chosen), primary.rgb());
    // Checked after the switch as well, so a segment that kept its fill once deselected would fail
    // here.
    EXPECT_NE(fillOf(other), primary.rgb());
  }
}

}  // namespace
}  // namespace vadavuv::athlete
