// Planning on a phone: the schedule and templates sheets open inside the window (over a dimmed
// backdrop, from its bottom edge, with a grab handle) and the speed dial hides while one is open;
// so do the settings, whose Save stores the switch pressed.
// The schedule sheet's day comes from a calendar popup and its time from an hours and minutes
// picker (the wheel over the unfocused time field changes nothing); "Schedule" writes the
// session at that day and time into the planned-sessions file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QTest>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/state/planning_state.h"
#include "journeys/planning_steps.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/input/vadavuv_picker_field.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

namespace vadavuv::test {
namespace {

// Whether the field draws itself as one with `icon` and its own text and size does: the icon the
// user sees. Each is drawn on its own, without the background behind it, and the twin hovered
// when the field is (the pointer an earlier step left over it).
bool pickerFieldDrawsIcon(ui::VadavuvPickerField* field, ui::LucideIcon icon) {
  ui::VadavuvPickerField twin(icon);
  twin.setFont(field->font());
  twin.setText(field->text());
  twin.resize(field->size());
  if (field->underMouse()) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&twin, &enter);
  }
  const auto drawn = [](QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
  };
  return drawn(twin) == drawn(*field);
}

class PlanningPhoneSheetsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // The sheet stands in the window, across its width, its panel rising from the bottom edge to
  // `fraction` of its height, a grab handle at its top; the speed dial is hidden meanwhile.
  void expectInWindowSheet(JourneyDriver& app, ui::WindowSheet* sheet, double fraction) {
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isWindow()) << "the sheet is a window of its own";
    EXPECT_EQ(sheet->parentWidget(), app.window());
    EXPECT_EQ(sheet->geometry(), app.window()->rect()) << "the backdrop does not cover the window";
    auto* panel = sheet->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), app.window()->width());
    EXPECT_EQ(panel->geometry().bottom(), sheet->rect().bottom()) << "the sheet does not rise from the window's bottom";
    EXPECT_NEAR(panel->height(), fraction * app.window()->height(), 2);
    QWidget* handle = sheet->findChild<QWidget*>(QStringLiteral("sheetGrabHandle"));
    ASSERT_TRUE(handle && JourneyDriver::isShown(handle)) << "the sheet has no grab handle";
    EXPECT_LT(handle->mapTo(panel, QPoint(0, 0)).y(), 4);
    auto* fab = app.first<navigation::SpeedDialFab>(app.window());
    EXPECT_FALSE(fab) << "the speed dial stands over the sheet";
  }
  // Tab and then Shift+Tab pressed round and round: the keys stay on the sheet's controls.
  void expectKeysStayInside(JourneyDriver& app, QWidget* sheet) {
    QPointer<QWidget> guard = sheet;
    QSet<QWidget*> reached;
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
      for (int press = 0; press < 12; ++press) {
        ASSERT_TRUE(app.press(Qt::Key_Tab, modifiers));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(guard && focus && (focus == sheet || sheet->isAncestorOf(focus)))
            << (modifiers ? "Shift+Tab" : "Tab") << " number " << press + 1 << " took the keys out of the sheet to "
            << (focus ? focus->metaObject()->className() : "nothing") << " "
            << (focus ? focus->objectName().toStdString() : std::string());
        reached.insert(focus);
      }
    }
    EXPECT_GE(reached.size(), 2) << "Tab reaches no more than one control of the sheet";
  }
  void openScheduleSheet(JourneyDriver& app) {
    auto* fab = app.first<navigation::SpeedDialFab>();
    ASSERT_TRUE(fab);
    ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
    app.fireTimers(fab);
  }
};

TEST_P(PlanningPhoneSheetsJourney, TheScheduleSheetPicksADayAndATimeInsideTheWindow) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop schedules through its dialog";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  const QDate shown = page->findChild<planning::CalendarState*>()->currentDate().date();
  openScheduleSheet(app);
  if (HasFatalFailure()) return;
  QPointer<planning::ScheduleSessionSheet> sheet = app.first<planning::ScheduleSessionSheet>();
  expectInWindowSheet(app, sheet, 0.85);
  if (HasFatalFailure()) return;
  // The page under the backdrop takes no press.
  EXPECT_FALSE(app.click("Templates", page)) << "the page under the sheet can be pressed";
  ASSERT_TRUE(sheet);

  // "Schedule" does nothing until a template is chosen.
  app.click("Schedule", sheet);
  ASSERT_TRUE(sheet && sheet->isVisible()) << "Schedule without a template closes the sheet";
  EXPECT_TRUE(plannedFile(app).empty());
  ASSERT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Tempo Run\nRUN")));

  // Each field shows its picker's affordance: its icon and a chevron.
  EXPECT_TRUE(pickerFieldDrawsIcon(sheet->dateField(), ui::LucideIcon::calendar)) << "the date field shows no calendar";
  EXPECT_FALSE(pickerFieldDrawsIcon(sheet->dateField(), ui::LucideIcon::clock)) << "the date field shows the time's clock";
  EXPECT_TRUE(pickerFieldDrawsIcon(sheet->timeField(), ui::LucideIcon::clock)) << "the time field shows no clock";
  // A wheel over the time field, unfocused, leaves the time as it was.
  const QDateTime before = sheet->selectedDateTime();
  const QString timeShown = sheet->timeField()->text();
  ASSERT_TRUE(app.wheel(sheet->timeField(), sheet->timeField()->rect().center(), 3));
  ASSERT_TRUE(app.wheel(sheet->timeField(), sheet->timeField()->rect().center(), -5));
  EXPECT_EQ(sheet->selectedDateTime(), before);
  EXPECT_EQ(sheet->timeField()->text(), timeShown);

  // A day from the calendar keeps the time; the time from the picker keeps the day.
  const int day = shown.day() == 15 ? 16 : 15;
  const QDate picked(shown.year(), shown.month(), day);
  pickDay(app, sheet, day);
  if (HasFatalFailure()) return;
  EXPECT_EQ(sheet->selectedDateTime(), QDateTime(picked, before.time()));
  EXPECT_EQ(sheet->dateField()->text(), ui::DateFormatHelper::formatDate(app.window(), QDateTime(picked, before.time())));
  pickTime(app, sheet, "21", "30");
  if (HasFatalFailure()) return;
  EXPECT_EQ(sheet->selectedDateTime(), QDateTime(picked, QTime(21, 30)));
  EXPECT_EQ(sheet->timeField()->text(), "21:30");
  // Escape in the time picker leaves the time.
  ASSERT_TRUE(app.click(sheet->timeField()));
  ASSERT_TRUE(QApplication::activePopupWidget());
  ASSERT_TRUE(app.clickItem(QApplication::activePopupWidget()->findChild<QListWidget*>("timePickerHours"), "06"));
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  EXPECT_FALSE(QApplication::activePopupWidget());
  EXPECT_EQ(sheet->selectedDateTime(), QDateTime(picked, QTime(21, 30)));

  ASSERT_TRUE(app.click("Schedule", sheet));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::ScheduleSessionSheet>(); })) << "the sheet stays after Schedule";
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).size() == 1; }));
  const auto stored = plannedFile(app).begin()->second;
  EXPECT_EQ(stored.templateId, "tpl-tempo");
  EXPECT_EQ(stored.scheduledDate.toLocalTime(), QDateTime(picked, QTime(21, 30)));
  EXPECT_TRUE(app.first<navigation::SpeedDialFab>()) << "the speed dial does not come back";
}

TEST_P(PlanningPhoneSheetsJourney, TheTemplatesSheetClosesByItsBackdropAndItsHandle) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop lists templates in its sidebar";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  ASSERT_TRUE(goToPlanning(app));
  ASSERT_TRUE(app.click("Templates"));
  QPointer<planning::PlanningTemplatesSheet> sheet = app.first<planning::PlanningTemplatesSheet>();
  expectInWindowSheet(app, sheet, 0.9);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitForWidget("Tempo Run", sheet));
  // A press on the backdrop above the panel closes it.
  ASSERT_TRUE(app.clickAt(sheet, QPoint(sheet->width() / 2, 8)));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningTemplatesSheet>(); })) << "a press on the backdrop leaves the sheet";
  EXPECT_TRUE(app.first<navigation::SpeedDialFab>());

  // The handle pulled down a little lowers the sheet; pulled far down it closes it.
  ASSERT_TRUE(app.click("Templates"));
  sheet = app.first<planning::PlanningTemplatesSheet>();
  ASSERT_TRUE(sheet);
  QWidget* handle = sheet->findChild<QWidget*>(QStringLiteral("sheetGrabHandle"));
  const QPoint grip = handle->rect().center();
  const int tall = sheet->panel()->height();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + QPoint(0, 120));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 120));
  app.settle();
  ASSERT_TRUE(sheet);
  EXPECT_LT(sheet->panel()->height(), tall - 100) << "the handle does not lower the sheet";
  const QPoint moved = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, moved);
  QTest::mouseMove(handle, moved + QPoint(0, 600));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, moved + QPoint(0, 600));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningTemplatesSheet>(); }))
      << "the handle pulled down leaves the sheet open";
}

// The header's Settings open the settings as a sheet inside the window; Escape leaves them as
// stored, and Save writes the switch pressed into the settings file and closes the sheet.
TEST_P(PlanningPhoneSheetsJourney, TheSettingsSheetStandsInTheWindowAndSavesASwitch) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop's settings are a dialog";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  auto repository = app.objects().planningSettingsRepository();
  ASSERT_TRUE(repository);
  ASSERT_FALSE(repository->loadPlanningSettings().appleWatchAutoExportEnabled);
  const QString watch = QStringLiteral("Auto-export to Apple Watch");

  ASSERT_TRUE(app.click("Settings", page));
  QPointer<planning::PlanningSettingsSheet> sheet = app.first<planning::PlanningSettingsSheet>();
  expectInWindowSheet(app, sheet, 0.9);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(app.click("Templates", page)) << "the page under the sheet can be pressed";
  ASSERT_TRUE(sheet);
  auto* toggle = app.find<ui::IosSwitch>(watch, sheet);
  ASSERT_TRUE(toggle);
  ASSERT_TRUE(app.click(toggle));
  EXPECT_TRUE(toggle->isChecked());
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningSettingsSheet>(); })) << "Escape leaves the sheet open";
  EXPECT_FALSE(repository->loadPlanningSettings().appleWatchAutoExportEnabled) << "closing the sheet saved its switch";
  EXPECT_TRUE(app.first<navigation::SpeedDialFab>()) << "the speed dial does not come back";

  ASSERT_TRUE(app.click("Settings", page));
  sheet = app.first<planning::PlanningSettingsSheet>();
  ASSERT_TRUE(sheet);
  toggle = app.find<ui::IosSwitch>(watch, sheet);
  ASSERT_TRUE(toggle);
  EXPECT_FALSE(toggle->isChecked()) << "the sheet shows the unsaved switch again";
  ASSERT_TRUE(app.click(toggle));
  ASSERT_TRUE(app.click("planningSettingsSave", sheet));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningSettingsSheet>(); })) << "the sheet stays after Save";
  EXPECT_TRUE(repository->loadPlanningSettings().appleWatchAutoExportEnabled) << "Save did not store the switch";
  EXPECT_TRUE(app.waitFor([&] { return page->findChild<planning::PlanningState*>()->settings().appleWatchAutoExportEnabled; }))
      << "the page keeps the settings it had";
}

// The keyboard inside an open sheet: Tab and Shift+Tab go round the sheet's own controls and
// never reach the page behind the backdrop; Escape closes it and the keys go back to Templates.
TEST_P(PlanningPhoneSheetsJourney, TheKeysStayInsideTheOpenSheetAndComeBackWhenItCloses) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop lists templates in its sidebar";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  ASSERT_TRUE(goToPlanning(app));
  QPointer<QWidget> templates = app.find("Templates");
  ASSERT_TRUE(templates);
  ASSERT_TRUE(app.click(templates));
  QPointer<planning::PlanningTemplatesSheet> sheet = app.first<planning::PlanningTemplatesSheet>();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(app.waitForWidget("Tempo Run", sheet));
  expectKeysStayInside(app, sheet);
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningTemplatesSheet>(); })) << "Escape leaves the sheet open";
  ASSERT_TRUE(templates);
  EXPECT_EQ(QApplication::focusWidget(), templates.data()) << "the keys do not come back to Templates";

  // The schedule sheet's fields and buttons the same way.
  openScheduleSheet(app);
  if (HasFatalFailure()) return;
  QPointer<planning::ScheduleSessionSheet> schedule = app.first<planning::ScheduleSessionSheet>();
  ASSERT_TRUE(schedule);
  expectKeysStayInside(app, schedule);
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::ScheduleSessionSheet>(); })) << "Escape leaves the sheet open";
}

// The window widened past the phone width while a sheet is open: the desktop arrangement comes,
// and the sheet goes with the phone layout it belonged to.
TEST_P(PlanningPhoneSheetsJourney, TheSheetGoesWithThePhoneLayout) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop has no phone sheets";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  openScheduleSheet(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.first<planning::ScheduleSessionSheet>());
  app.window()->resize(JourneyDriver::desktop());
  ASSERT_TRUE(app.waitFor([&] { return !page->isPhoneLayout(); }));
  app.settle();
  EXPECT_FALSE(app.first<planning::ScheduleSessionSheet>()) << "the phone's sheet stays over the desktop arrangement";
  EXPECT_TRUE(app.click("Month")) << "the desktop calendar cannot be pressed";
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningPhoneSheetsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
