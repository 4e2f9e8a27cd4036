/*
 * Drives the athlete settings screen and the zone sheet with hand-made mouse events and checks
 * what reaches the notifier and an in-memory store that counts its writes. Dialogs are answered by
 * a hook that has to be set before the tap or call that opens one, as it runs on the opened
 * dialog. The hook is shared by all dialogs and stays until replaced, so the screen fixture clears
 * it at its end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/settings_pages/mobile/athlete_settings_mobile.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"
#include "features/settings_pages/mobile/zone_editors/zone_selection_sheet.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::settings {
namespace {

using athlete::AthleteSettings;

// Settings in memory; counts the writes.
class MemoryAthleteStore : public athlete::AbstractAthleteSettingsRepository {
 public:
  AthleteSettings loadAthleteSettings() override { return stored; }
  AthleteSettings saveAthleteSettings(const AthleteSettings& s) override {
    ++writes;
    stored = s;
    return s;
  }
  AthleteSettings stored = AthleteSettings::defaultSettings();
  int writes = 0;
};

// Presses the first button whose text is `label` inside the dialog that opens next.
void answerNextDialog(const QString& label) {
  // The label is captured by value because the hook outlives this call. Buttons are tried first,
  // then labels in rows, and a dialog with neither is rejected so that it does not stay open and
  // block the test.
  ui::VadavuvDialog::setOpenHookForTesting([label](QDialog* dialog) {
    for (auto* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text() == label && button->isVisible()) {
        button->click();
        return;
      }
    }
    for (auto* text : dialog->findChildren<QLabel*>()) {
      // The label pickers' rows are labels in pressable rows.
      if (text->text() == label) {
        // The events go to the label's parent, since the row is what reacts to a press, and each
        // position is mapped from that row.
        QWidget* row = text->parentWidget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), row->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), row->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(row, &press);
        QApplication::sendEvent(row, &release);
        return;
      }
    }
    dialog->reject();
  });
}

// A shown screen over a store and a notifier that start from the same settings, so a write count
// of zero means that nothing was changed.
struct AthleteScreen {
  AthleteScreen() {
    store = std::make_shared<MemoryAthleteStore>();
    auto customised = AthleteSettings::defaultSettings();
    // One zone with its own name and bounds, so a test can tell whether the zones were kept,
    // converted or replaced. The lower bound is the slower pace and therefore the larger number.
    customised.paceZones = {athlete::PaceZone(QStringLiteral("Easy"), 6.5, 5.5)};
    store->stored = customised;
    notifier = std::make_shared<athlete::AthleteSettingsNotifier>(customised, store);
    screen.reset(buildAthleteSettingsMobileScreen(notifier));
    screen->resize(500, 900);
    screen->show();
    vadavuv::test::processPendingEvents();
  }
  // The hook may refer to objects of the finished test, so it must not stay for the next one.
  ~AthleteScreen() { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }
  // Sends a release without a press. If the row is missing, ASSERT_TRUE leaves just this helper
  // and the calling test goes on, so look for this failure first.
  void tap(const QString& row) {
    auto* tile = screen->findChild<ui::IosSettingsListTile*>(row);
    ASSERT_TRUE(tile) << row.toStdString();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), tile->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &release);
    vadavuv::test::processPendingEvents();
  }
  std::shared_ptr<MemoryAthleteStore> store;
  std::shared_ptr<athlete::AthleteSettingsNotifier> notifier;
  std::unique_ptr<QWidget> screen;
};

// Another unit keeps the zones' paces: 6:30-5:30 /km reads per mile, never the mile defaults.
TEST(AthleteSettingsMobile, SpeedUnitInUseKeepsThePaceZonesAnotherConvertsThem) {
  AthleteScreen s;
  answerNextDialog(QStringLiteral("Kilometers (/km)"));
  s.tap(QStringLiteral("Speed Unit"));
  ASSERT_EQ(s.notifier->settings().paceZones.size(), 1u) << "the unit in use keeps the customised zones";
  EXPECT_EQ(s.store->writes, 0);

  answerNextDialog(QStringLiteral("Miles (/mi)"));
  s.tap(QStringLiteral("Speed Unit"));
  EXPECT_EQ(s.notifier->settings().speedUnit, athlete::SpeedUnit::miles);
  ASSERT_EQ(s.notifier->settings().paceZones.size(), 1u);
  EXPECT_EQ(s.notifier->settings().paceZones[0].name, "Easy");
  // A mile is 1.609344 km, so 6.5 minutes per kilometre become about 10.46 per mile, and the 5.5
  // below about 8.85.
  EXPECT_NEAR(s.notifier->settings().paceZones[0].lowerBound, 6.5 * 1609.344 / 1000.0, 1e-9);
  EXPECT_NEAR(s.notifier->settings().paceZones[0].upperBound, 5.5 * 1609.344 / 1000.0, 1e-9);
}

TEST(AthleteSettingsMobile, ZoneSheetSavesTheSettingsAsTheyAreAtSaveTimeInOneWrite) {
  AthleteScreen s;
  // While the sheet is open the FTP changes elsewhere; the sheet's save keeps it.
  ui::VadavuvDialog::setOpenHookForTesting([&s](QDialog* sheet) {
    // This is the first of the two writes. A sheet that saved the settings it had when it opened
    // would put the old FTP back over 321.
    auto changed = s.notifier->settings();
    changed.ftp = 321;
    s.notifier->updateSettings(changed);
    for (auto* button : sheet->findChildren<QWidget*>(QStringLiteral("zoneCalculateButton"))) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(button, &press);
      QApplication::sendEvent(button, &release);
    }
    // Lets the sheet handle the calculation before the save is pressed, so the computed zones are
    // the ones stored.
    vadavuv::test::processPendingEvents();
    for (auto* save : sheet->findChildren<QWidget*>(QStringLiteral("zoneSheetSave"))) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), save->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), save->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(save, &press);
      QApplication::sendEvent(save, &release);
    }
  });
  // Counted before the sheet opens, since the hook's own change is a write too.
  const int before = s.store->writes;
  s.screen.reset();  // the athlete screen has gone; the sheet still saves into the notifier
  // The hook does its work during this call, so both writes are done when it returns.
  EXPECT_TRUE(showZoneSelectionSheet(nullptr, ZoneKind::heartRate, s.notifier));
  EXPECT_EQ(s.store->writes, before + 2) << "one write by the change elsewhere, one by the sheet";
  EXPECT_EQ(s.notifier->settings().ftp, 321);
  EXPECT_EQ(s.store->stored.ftp, 321);
  ASSERT_EQ(s.store->stored.heartRateZones.size(), 5u);
  // 108 is 60 percent of 180.
  EXPECT_EQ(s.store->stored.heartRateZones[0].upperBound, 108) << "zones computed from 180";
}

}  // namespace
}  // namespace vadavuv::settings
