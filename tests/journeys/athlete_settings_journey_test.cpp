// Settings › General: the athlete types an FTP and a max heart rate and presses Save; the file
// in the settings folder holds them and every analysis reads them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <cmath>

#include "journeys/language_steps.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

class AthleteSettingsJourney : public ::testing::TestWithParam<QSize> {};

QString rowValueOf(JourneyDriver& app, const QString& row) {
  auto* tile = app.find<ui::IosSettingsListTile>(row);
  return tile && tile->findChild<QLabel*>(QStringLiteral("settingsTileValue")) ? tile->findChild<QLabel*>(QStringLiteral("settingsTileValue"))->text() : QString();
}

TEST_P(AthleteSettingsJourney, TypedValuesAreSavedToTheSettingsFile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    // The phone settings home opens the athlete rows; each row's picker takes the value.
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("Athlete"));
    ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
    for (const auto& [row, value] : {std::pair{"FTP (Functional Threshold Power)", "287"}, std::pair{"Max Heart Rate", "191"}}) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(row)); },
                                [&](QWidget* picker) {
                                  ASSERT_TRUE(app.type(app.find("numberField", picker), value));
                                  ASSERT_TRUE(app.click("Done", picker));
                                }));
    }
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
    auto* form = app.first<athlete::AthleteSettingsView>();
    ASSERT_TRUE(form) << "Settings shows no athlete form";
    // Framed by the bordered card the other sections of the page stand in.
    QWidget* frame = form->parentWidget();
    while (frame && !qobject_cast<ui::VadavuvCard*>(frame)) frame = frame->parentWidget();
    EXPECT_TRUE(frame) << "the athlete form stands in no card";
    ASSERT_TRUE(app.type(app.find("FTP (Functional Threshold Power)", form), "287"));
    ASSERT_TRUE(app.type(app.find("Max Heart Rate", form), "191"));
    ASSERT_TRUE(app.click("Save", form));
  }

  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->ftp == 287;
  })) << "no FTP of 287 in " << onDisk.filePath().toStdString();
  const auto stored = onDisk.loadStoredAthleteSettings();
  EXPECT_EQ(stored->maxHeartRate, 191);
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  EXPECT_TRUE(app.waitFor([&] { return notifier->settings().ftp == 287; }));
}

// Phone: Settings › Athlete › Heart Rate Zones: a new maximum, Calculate, a zone added and one
// swiped away, Save; the settings file holds the computed zones and the maximum.
TEST(AthleteZoneSheetJourney, CalculateAddSwipeAndSave) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goByTabBar("Settings"));
  ASSERT_TRUE(app.click("Athlete"));
  ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Heart Rate Zones")); }, [&](QWidget* sheet) {
    ASSERT_TRUE(app.type(app.find("Max Heart Rate", sheet), "190"));
    ASSERT_TRUE(app.click("zoneCalculateButton", sheet));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 5; }));
    ASSERT_TRUE(app.click("zoneAddButton", sheet));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 6; }));
    // The new zone is swiped away: a leftward drag across the row.
    QWidget* row = app.findAll("zoneInputRow", sheet).last();
    const QPoint start(6, row->height() / 2);
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(row, start - QPoint(row->width() / 4, 0));
    QTest::mouseMove(row, start - QPoint(row->width() / 2, 0));
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, start - QPoint(row->width() / 2, 0));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 5; }));
    ASSERT_TRUE(app.click("zoneSheetSave", sheet));
  }));

  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().maxHeartRate == 190; }));
  const auto zones = notifier->settings().heartRateZones;
  ASSERT_EQ(zones.size(), 5u);
  EXPECT_EQ(zones[0].upperBound, 114);
  EXPECT_EQ(zones[4].lowerBound, 172);
  EXPECT_EQ(zones[4].upperBound, 190);
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->maxHeartRate == 190 && stored->heartRateZones.size() == 5;
  }));
  EXPECT_EQ(rowValueOf(app, "Max Heart Rate"), "190 bpm");
}

// Phone, in each language: Settings › Athlete › Reset to Default asks first; its cancel reads in
// the language and keeps the maximum, its Reset stores the estimate.
class AthleteResetJourney : public ::testing::TestWithParam<const char*> {};

TEST_P(AthleteResetJourney, TheResetAsksInTheLanguageAndOnlyItsResetStoresTheEstimate) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  const QString language = QString::fromLatin1(GetParam());
  ASSERT_TRUE(restartInLanguage(app, language));
  ASSERT_TRUE(app.goByTabBar(l10n::uiText(l10n::ShellText::navSettings)));
  ASSERT_TRUE(app.click(l10n::uiText(l10n::SettingsText::settingsAthlete)));
  ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  athlete::AthleteSettings changed = notifier->settings();
  changed.maxHeartRate = 201;
  notifier->updateSettings(changed);
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().maxHeartRate == 201; }));

  const QString resetRow = l10n::uiText(l10n::SettingsText::athleteMobileResetToDefault);
  const QString cancel = language == QLatin1String("fi") ? QStringLiteral("Peruuta") : QStringLiteral("Cancel");
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(resetRow)); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click(cancel, dialog)); }));
  app.settle();
  EXPECT_EQ(notifier->settings().maxHeartRate, 201);

  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(resetRow)); }, [&](QWidget* dialog) {
    ASSERT_TRUE(app.click(l10n::uiText(l10n::SettingsText::athleteMobileReset), dialog));
  }));
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  EXPECT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->maxHeartRate == 190;
  }));
}

INSTANTIATE_TEST_SUITE_P(Languages, AthleteResetJourney, ::testing::Values("en", "fi"));

// The colour drawn inside the field's editor that stands out most from the surface under it:
// the glyphs of its text or hint at their fullest.
QColor inkOf(QWidget* editor, const QColor& surface) {
  QImage image(editor->size(), QImage::Format_ARGB32);
  image.fill(surface);
  editor->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QColor ink = surface;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.lightness() - surface.lightness()) > std::abs(ink.lightness() - surface.lightness())) ink = c;
    }
  return ink;
}

// With no thresholds in the athlete file, the threshold fields' examples ("4:30", "165", "52.0")
// are drawn in the label's grey, as hints; a typed value in the text's colour.
TEST_P(AthleteSettingsJourney, EmptyThresholdsShowTheirExamplesAsHintsNotAsValues) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    // The phone's rows name no example: an unset threshold says so.
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("Athlete"));
    ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
    for (const char* row : {"FTPa (Threshold Pace)", "LTHR (Lactate Threshold HR)", "VO2 Max"}) {
      const QString value = rowValueOf(app, row);
      EXPECT_FALSE(value == "4:30" || value == "165" || value == "52.0") << row << ": " << value.toStdString();
    }
    return;
  }
  ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  auto* form = app.first<athlete::AthleteSettingsView>();
  ASSERT_TRUE(form) << "Settings shows no athlete form";
  app.settle();
  // In either theme, as the user switches it.
  const bool startedDark = ui::ThemeController::instance().isDarkMode();
  for (const bool dark : {startedDark, !startedDark}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ui::ThemeController::instance().setDarkMode(dark);
    app.settle();
    const auto& theme = ui::currentTheme();
    const QColor grey = theme.isDark() ? QColor::fromRgba(0xFFBDBDBDu) : QColor::fromRgba(0xFF757575u);
    const QColor surface = theme.colorScheme.surface;
    for (const char* label : {"FTPa (mm:ss /km)", "LTHR (bpm)"}) {
      SCOPED_TRACE(label);
      auto* field = app.find<ui::OutlinedTextFieldBase>(label, form);
      ASSERT_TRUE(field);
      if (!field->text().isEmpty()) {
        ASSERT_TRUE(app.type(field, QString()));
      }
      ASSERT_TRUE(field->text().isEmpty());
      QWidget* editor = field->editor()->focusTarget();
      // Tab leaves the field: its caret is no glyph.
      if (editor->hasFocus()) {
        ASSERT_TRUE(app.press(Qt::Key_Tab));
      }
      const QColor hint = inkOf(editor, surface);
      // Anti-aliased glyphs reach the pen's colour at their fullest.
      EXPECT_LE(std::abs(hint.lightness() - grey.lightness()), 12)
          << "the example is drawn in " << hint.name().toStdString() << ", not the label's " << grey.name().toStdString();
      ASSERT_TRUE(app.type(field, QStringLiteral("1")));
      ASSERT_TRUE(app.press(Qt::Key_Tab));
      const QColor typed = inkOf(editor, surface);
      EXPECT_GT(std::abs(typed.lightness() - surface.lightness()), std::abs(hint.lightness() - surface.lightness()) + 20)
          << "a typed value (" << typed.name().toStdString() << ") stands out no more than the example";
    }
  }
  ui::ThemeController::instance().setDarkMode(startedDark);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AthleteSettingsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
