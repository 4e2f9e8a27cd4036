// With Finnish chosen, dialogs a new user meets read Finnish: Planning's session-linking dialog
// (a run linked with notes, then unlinked), the explorer's saved-filter dialogs (a filter saved,
// read back from its file, listed and deleted), the lane dashboard in edit mode (a lane and a
// section added, the lane deleted after its confirmation) and the restore of a backup, from the
// palette or the settings' backup block, to the notice after the restart with its Finnish date.
// Names (products, units, the user's own) stay. The lanes and the filter's menu exist on the
// desktop only; a phone shows its dashboard as a list and its filter field without the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>

#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "backup/backup_metadata.h"
#include "common_components/filter/filter_input.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/dashboard/data/dashboard.h"
#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/multi_level_calendar_widget.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/planning_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_dialog.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "support/drawn_icon.h"
#include "support/journey_driver.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_calendar/training_session_calendar_widget.h"

namespace vadavuv::test {
namespace {

using l10n::ShellText;
using l10n::uiText;
using l10n::ExplorerText;
using l10n::PlanningText;
using l10n::SettingsText;

// Every shown label of `root` whose Finnish text is cut: narrower than its one line, or lower than
// its wrapped lines need. With VADAVUV_JOURNEY_PICTURES set, `root` is also saved there as
// <name>.png for a person to look at.
void expectNothingCut(QWidget* root, const QString& name) {
  // A null root ends this helper alone with a fatal failure; the calling test runs on until it
  // looks at HasFatalFailure itself.
  ASSERT_TRUE(root);
  // The picture is taken before the labels are measured, so it is there to look at when a check
  // below fails. A folder or picture that can't be written fails nothing. A second picture of the
  // same name replaces the first, which is why names used in both window forms end in "phone" or
  // "desktop".
  if (const QString folder = qEnvironmentVariable("VADAVUV_JOURNEY_PICTURES"); !folder.isEmpty()) {
    QDir().mkpath(folder);
    root->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
  }
  for (QLabel* label : root->findChildren<QLabel*>()) {
    // Hidden labels have no laid-out size worth measuring, and empty or picture labels have no
    // text that could be cut.
    if (!JourneyDriver::isShown(label) || label->text().isEmpty() || !label->pixmap().isNull()) continue;
    const QString what = name + QStringLiteral(": \"") + label->text().left(50) + QLatin1Char('"');
    // A wrapping label may be narrower than its text, so its height decides: if heightForWidth
    // gives 48 for its present width, a height of 48 passes and 40 fails.
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << what.toStdString() << " is cut";
    } else {
      // Without wrapping, the size hint is the width of the whole text. A layout that squeezed the
      // label below it has cut the end off.
      EXPECT_GE(label->width(), label->sizeHint().width()) << what.toStdString() << " is cut";
    }
  }
}

// The parameter is the window size, which picks the desktop or the phone form. Each test gets a
// fresh fixture and so a driver of its own.
class DialogsLanguageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
  // the fixture.
  JourneyDriver app{GetParam()};
};

// ---- planning: linking a planned session with the run of its day ----

// ---- the file picker: Qt's own words follow the app's language ----

// File › Import Training File… in Finnish: the picker's labels and buttons are Qt's Finnish ones,
// and the file typed into it is imported.
TEST_P(DialogsLanguageJourney, TheFilePickerSpeaksFinnish) {
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  const QString path = writeMorningRunFit(app.home());
  // Stays empty if the picker's handler is not reached. The check after the modal can thus tell a
  // picker that did not open from a choice that failed, and it needs both to have gone well.
  std::optional<::testing::AssertionResult> chosen;
  ASSERT_TRUE(app.withModal(
      [&] {
        const QString import = uiText(ShellText::menuImportTrainingFile);
        // On a phone the import entry may already be on screen, and clicking it is enough; if it
        // is absent or the click fails, the way through the File menu is tried. The return leaves
        // this opening lambda, not the test.
        if (app.isPhone() && app.find(import) && app.click(import)) return;
        EXPECT_TRUE(app.goByMenu({uiText(ShellText::menuFile), import}));
      },
      [&](QWidget* picker) {
        const auto words = [&](const char* name) {
          auto* label = picker->findChild<QLabel*>(QString::fromLatin1(name));
          return label ? label->text() : QString();
        };
        // A missing label reads as an empty string, which would satisfy the "not English"
        // comparison below, so the label must first have some text.
        EXPECT_FALSE(words("lookInLabel").isEmpty());
        EXPECT_NE(words("lookInLabel"), "Look in:");
        // QLabel::text() keeps the "&" that marks the shortcut letter, so the English text is
        // compared with its marker.
        EXPECT_NE(words("fileNameLabel"), "File &name:");
        EXPECT_NE(words("fileTypeLabel"), "Files of type:");
        QStringList buttons;
        // The marker is taken out of a copy of the text, so "&Open" is compared as "Open" and the
        // button keeps its shortcut.
        for (auto* button : picker->findChildren<QPushButton*>()) buttons << button->text().remove(QLatin1Char('&'));
        EXPECT_FALSE(buttons.contains("Open")) << buttons.join(", ").toStdString();
        EXPECT_FALSE(buttons.contains("Cancel")) << buttons.join(", ").toStdString();
        chosen = app.chooseFile(picker, path);
      }));
  ASSERT_TRUE(chosen && *chosen);
  // The import is awaited in the database, not on screen. Any row in the table ends the wait, so
  // this relies on the store having held no session before.
  EXPECT_TRUE(app.waitFor([&] { return !app.database()->select(QStringLiteral("SELECT id FROM training_sessions")).empty(); }))
      << "the file chosen in the Finnish picker was not imported";
}

TEST_P(DialogsLanguageJourney, TheSessionLinkDialogSpeaksFinnishWhileLinkingAndUnlinking) {
  ASSERT_TRUE(app.start());
  // Read once and used for the run, the plan and the week's column, so that all three mean the
  // same day.
  const QDate today = QDate::currentDate();
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), QDateTime(today, QTime(7, 0)).toMSecsSinceEpoch(), "run.fit")));
  // The id is needed twice later: it is part of the performed block's object name, and it is what
  // the link must point to.
  const QString runId = storedSessionId(app);
  ASSERT_FALSE(runId.isEmpty()) << "the import stored no session";
  // The template and the plan are saved before the restart, so the app meets them as existing
  // data. The plan refers to the template by "tpl-tempo" and stands at 09:00, two hours after the
  // run but on its day.
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession("plan-1", "tpl-tempo", QDateTime(today, QTime(9, 0)), QDateTime::currentDateTime()));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  const QString planning = uiText(ShellText::pagePlanning);
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(planning) : app.goBySidebar({planning}));
  auto* page = app.first<planning::PlanningPage>();
  ASSERT_TRUE(page) << "Suunnittelu shows no planning page";
  // The week view is looked up after this click, since the page may open in another mode.
  ASSERT_TRUE(app.click("modeWeek"));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week);
  // The week's title in Finnish order, its days as dates; the performed run's block names its
  // sport in Finnish.
  {
    auto* calendar = app.first<planning::MultiLevelCalendarWidget>();
    ASSERT_TRUE(calendar);
    // dayOfWeek() counts Monday as 1 and Sunday as 7: on a Wednesday 1 - 3 goes back two days, on
    // a Sunday 1 - 7 goes back six, and on a Monday nothing changes.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate sunday = monday.addDays(6);
    const QString title = calendar->titleText();
    // Week 23 starting on Monday the 2nd must begin "Viikko 23, 2.", with the ISO week number and
    // no leading zeros. The end of the title is checked separately, and what stands between is
    // left open.
    EXPECT_TRUE(title.startsWith(QStringLiteral("Viikko %1, %2.").arg(monday.weekNumber()).arg(monday.day())))
        << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral("%1.%2.%3").arg(sunday.day()).arg(sunday.month()).arg(sunday.year())))
        << title.toStdString();
    QWidget* performed = nullptr;
    EXPECT_TRUE(app.waitFor([&] {
      performed = week->findChild<QWidget*>(QStringLiteral("performedBlock_") + runId);
      return performed != nullptr;
    }));
    // The cast of a null pointer is null as well, so a block that did not appear and a block of
    // another class both end in the failure below.
    if (auto* run = qobject_cast<ui::TrainingSessionCalendarWidget*>(performed)) {
      ASSERT_FALSE(run->lines().isEmpty());
      EXPECT_TRUE(run->lines().front().startsWith(QStringLiteral("Juoksu"))) << run->lines().join(" | ").toStdString();
      EXPECT_TRUE(englishIn(run->lines().join(QLatin1Char(' '))).isEmpty()) << run->lines().join(" | ").toStdString();
    } else {
      ADD_FAILURE() << "the run's block is no session card";
    }
  }
  // Finds the planned block afresh at each call instead of keeping a pointer, so every step acts
  // on the widget the week shows at that moment. The result is null when the wait runs out, and
  // callers must check for it.
  const auto block = [&]() -> planning::HoverableSessionWidget* {
    planning::HoverableSessionWidget* found = nullptr;
    app.waitFor([&] {
      auto* column = weekColumn(week, today);
      auto* slot = column ? weekSlot(column, QTime(9, 0)) : nullptr;
      if (!slot || plannedBlocksIn(slot).empty()) return false;
      found = plannedBlocksIn(slot).front();
      return true;
    });
    return found;
  };
  // Resting on the planned block opens its card, in Finnish: the sport, the status, the figures.
  {
    auto* planned = block();
    ASSERT_TRUE(planned) << "the week shows no planned block at 09:00";
    app.settle();
    if (auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"))) {
      // Scrolls so that the block's top lies 8 pixels below the top of the visible part: a block
      // at 540 in the timeline's content sets the bar to 532. The scroll bar clamps values outside
      // its range, so a block near the end simply ends up lower in the view.
      timeline->verticalScrollBar()->setValue(planned->mapTo(timeline->widget(), QPoint(0, 0)).y() - 8);
    }
    app.settle();
    ASSERT_TRUE(app.moveMouseTo(planned, QPoint(6, planned->height() / 2)));
    // Firing the block's timers replaces the real wait of a resting pointer; the card is asked for
    // only afterwards.
    app.fireTimers(planned);
    ASSERT_TRUE(planned->openCard()) << "resting on the block opens no card";
    EXPECT_TRUE(app.find(QStringLiteral("Juoksu"), planned->openCard()));
    expectNoEnglish(planned->openCard(), QStringLiteral("suunnitellun harjoituksen kortti"),
                    {QStringLiteral("tempo"), QStringLiteral("run")});  // the template's name
    QTest::mouseClick(planned->openCard(), Qt::LeftButton, {}, QPoint(2, 2));
    app.settle();
  }
  // The block's menu opens the dialog; `inside` runs with it.
  const auto withLinkDialog = [&](const std::function<void(QWidget*)>& inside) {
    // An ASSERT in this lambda or in its handlers leaves just that lambda. The test therefore
    // checks HasFatalFailure after each use, or it would go on with a link that was not made or
    // removed.
    auto* at = block();
    ASSERT_TRUE(at) << "the week shows no planned block at 09:00";
    app.settle();
    // The handlers are given in the order the windows open: first the context menu, whose entry is
    // clicked, then the dialog that entry leads to.
    ASSERT_TRUE(app.withModals([&] { QTest::mouseClick(at, Qt::RightButton, {}, at->rect().center()); },
                               {[&](QWidget*) { EXPECT_TRUE(app.click(uiText(PlanningText::planningLinkSession))); },
                                [&](QWidget* dialog) {
                                  app.settle();
                                  inside(dialog);
                                }}));
  };

  withLinkDialog([&](QWidget* dialog) {
    EXPECT_TRUE(app.find(uiText(PlanningText::linkTitle), dialog)) << "the dialog is not titled in Finnish";
    expectNoEnglish(dialog, QStringLiteral("harjoituksen linkitys"), {QStringLiteral("Tempo"), QStringLiteral("Run")});
    // The row is chosen first, since the notes and the link button below apply to the chosen run.
    // Later checks read the dialog again in this state, as choosing a row can change what it
    // shows.
    ASSERT_TRUE(app.click("candidateRow0", dialog)) << "the dialog offers no run of the day";
    app.settle();
    expectNothingCut(dialog, QStringLiteral("link_") + (app.isPhone() ? "phone" : "desktop"));
    // The note is Finnish itself, so it gives the language check that follows no English word to
    // find.
    ASSERT_TRUE(app.type("linkNotes", QStringLiteral("Tasainen veto"), dialog));
    expectNoEnglish(dialog, QStringLiteral("harjoituksen linkitys, rivi valittu"), {QStringLiteral("Tempo"), QStringLiteral("Run")});
    ASSERT_TRUE(app.click("linkSessionsButton", dialog));
  });
  if (HasFatalFailure()) return;
  auto links = app.objects().sessionLinkRepository();
  // Comparing with a filled optional keeps the wait going both while there is no link and while
  // the plan is linked with some other session.
  ASSERT_TRUE(app.waitFor([&] { return links->getLinkedTrainingSession("plan-1") == std::optional<QString>(runId); }))
      << "the plan is not linked with the run";
  // Exactly one link is required before front() is read, as front() on an empty list is undefined.
  ASSERT_EQ(links->getLinksForPlannedSession("plan-1").size(), 1u);
  EXPECT_EQ(links->getLinksForPlannedSession("plan-1").front().notes, std::optional<QString>("Tasainen veto"));
  EXPECT_TRUE(app.waitForWidget(uiText(PlanningText::linkLinked))) << "no Finnish notice of the link";

  // Linked: the dialog manages the link, and its Unlink removes it.
  withLinkDialog([&](QWidget* dialog) {
    // The same menu entry now opens the dialog under its managing title, because the plan already
    // has a link.
    EXPECT_TRUE(app.find(uiText(PlanningText::linkManageTitle), dialog));
    EXPECT_TRUE(app.find(uiText(PlanningText::linkCurrentLinks), dialog));
    expectNoEnglish(dialog, QStringLiteral("harjoituksen linkit"), {QStringLiteral("Tempo"), QStringLiteral("Run")});
    expectNothingCut(dialog, QStringLiteral("link_manage_") + (app.isPhone() ? "phone" : "desktop"));
    // The day's only run is taken: a large icon marks that nothing is left to link, and Unlink
    // shows its unlink icon.
    auto* none = dialog->findChild<ui::VadavuvIcon*>(QStringLiteral("noAvailableSessionsIcon"));
    EXPECT_TRUE(none && JourneyDriver::isShown(none)) << "no icon marks the empty day";
    auto* unlink = dialog->findChild<ui::VadavuvButton*>(QStringLiteral("unlinkButton"));
    ASSERT_TRUE(unlink);
    EXPECT_EQ(drawnIcon(*unlink), ui::LucideIcon::unlink) << "Unlink shows no unlink icon";
    // The click is the last step in the dialog; whether the link is gone is checked in the
    // repository once the dialog has closed.
    ASSERT_TRUE(app.click(unlink));
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return !links->getLinkedTrainingSession("plan-1").has_value(); }))
      << "Poista linkitys left the link";
  EXPECT_TRUE(app.waitForWidget(uiText(PlanningText::linkUnlinked)));
}

// ---- the explorer's saved filters ----

TEST(DesktopDialogsLanguageJourney, SavedFilterDialogsSpeakFinnishAndTheFilterIsStored) {
  // The driver is made in the test itself, with the desktop size, because this test is not
  // parameterized and runs in that form alone.
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.goBySidebar({uiText(ShellText::pageExplore), uiText(ShellText::pageSessions)}));
  app.settle();
  auto* input = app.first<ui::components::FilterInput>();
  ASSERT_TRUE(input) << "Tutki › Harjoitukset shows no filter field";
  ASSERT_TRUE(app.type(input->field()->editor()->focusTarget(), QStringLiteral("training.distance > 5")));
  // Typing may have opened a popup, which would stand between the field and the commit button.
  // Escape is sent only when one is open, so that it does not act on the field itself.
  if (QApplication::activePopupWidget()) {
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  }
  ASSERT_TRUE(app.click("filterTextCommit", input));
  // The one condition taken here is what the saved filter must hold when its file is read back.
  ASSERT_TRUE(app.waitFor([&] { return input->filters().size() == 1; })) << "the condition was not taken";

  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("filterMenu", input)); },
                             {[&](QWidget*) { EXPECT_TRUE(app.click(uiText(ExplorerText::filterSaveAsNamed))); },
                              [&](QWidget* dialog) {
                                app.settle();
                                EXPECT_TRUE(app.find(uiText(ExplorerText::savedFilterSaveTitle), dialog));
                                expectNoEnglish(dialog, QStringLiteral("suodattimen tallennus"));
                                expectNothingCut(dialog, QStringLiteral("filter_save"));
                                auto* name = app.find<ui::VadavuvTextField>("filterName", dialog);
                                ASSERT_TRUE(name);
                                ASSERT_TRUE(app.type(name->editor()->focusTarget(), QStringLiteral("Lenkit yli viisi")));
                                ASSERT_TRUE(app.click("saveFilter", dialog));
                              }}));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitForWidget(uiText(ExplorerText::savedFilterSaved))) << "no Finnish notice of the save";
  // The file as the next start reads it.
  auto stored = std::dynamic_pointer_cast<filter::FileVadavuvFilterRepository>(
      app.objects().filterRepository());
  // The cast is null if the app uses another kind of filter repository; the read-back below needs
  // the path of a file.
  ASSERT_TRUE(stored);
  const auto readBack = [&] {
    // A new repository is built for each read, so the answer comes from the file and not from what
    // the app's own repository holds in memory. It takes a folder, and absolutePath() drops the
    // file name: "/data/filters.json" gives "/data".
    return filter::FileVadavuvFilterRepository(QFileInfo(stored->filePath()).absolutePath()).getFilters();
  };
  ASSERT_EQ(readBack().size(), 1u);
  EXPECT_EQ(readBack().front().name(), "Lenkit yli viisi");
  ASSERT_EQ(readBack().front().filters().size(), 1u);

  // The list: its title and the row's delete read Finnish; the delete empties the file.
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("filterMenu", input)); },
                             {[&](QWidget*) { EXPECT_TRUE(app.click(uiText(ExplorerText::filterShowSaved))); },
                              [&](QWidget* dialog) {
                                app.settle();
                                EXPECT_TRUE(app.find(uiText(ExplorerText::savedFilterListTitle), dialog));
                                EXPECT_TRUE(app.find("Lenkit yli viisi", dialog));
                                expectNoEnglish(dialog, QStringLiteral("tallennetut suodattimet"));
                                expectNothingCut(dialog, QStringLiteral("filter_list"));
                                ASSERT_TRUE(app.click("deleteSavedFilter", dialog));
                                // The file is read while the dialog is still open, so the deletion
                                // must be written at once and not on closing. A failure here does
                                // not stop the handler, which still has to close the dialog.
                                EXPECT_TRUE(app.waitFor([&] { return readBack().empty(); }));
                                app.settle();
                                EXPECT_FALSE(app.find("Lenkit yli viisi", dialog)) << "the deleted filter is still listed";
                                // Without this the list would stay open, as deleting a filter is
                                // not expected to close it.
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }}));
}

// ---- the lane dashboard ----

TEST(DesktopDialogsLanguageJourney, TheLaneDashboardSpeaksFinnishWhileItsLanesAreEdited) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  // The board is added through the controller, so no creation dialog comes into this test. Home is
  // opened afterwards from the sidebar.
  home->dashboards().add(QStringLiteral("Kaistat"), {}, dashboard::DashboardLayoutType::lane);
  app.settle();
  ASSERT_TRUE(app.goBySidebar({uiText(ShellText::pageHome)}));
  app.settle();

  // Empty: the empty state offers a lane; it starts edit mode with one empty lane.
  ASSERT_TRUE(app.click(app.waitForWidget(uiText(PlanningText::laneAddLane))));
  app.settle();
  ASSERT_TRUE(app.waitForWidget(uiText(PlanningText::laneEmpty))) << "no empty lane after + Lisää kaista";
  QWidget* lanes = app.find("lane_0");
  ASSERT_TRUE(lanes);
  ASSERT_TRUE(app.click("addSectionButton", lanes));
  app.settle();
  ASSERT_TRUE(app.waitForWidget(uiText(PlanningText::laneNoWidgets))) << "no section after Lisää osio";
  // The lane is looked up again after the section was added instead of reusing the earlier
  // pointer. Its parent is the area that holds the lanes, so the checks below cover more than the
  // lane itself.
  QWidget* view = app.find("lane_0") ? app.find("lane_0")->parentWidget() : nullptr;
  ASSERT_TRUE(view);
  expectPageReadsFinnish(view, QStringLiteral("kaistanäkymä muokattaessa"), {{QStringLiteral("Kaistat")}, {}});
  expectNoEnglish(view, QStringLiteral("kaistanäkymä muokattaessa"));
  expectNothingCut(view, QStringLiteral("lanes"));

  // The lane holds a section: its delete asks first, in Finnish; Poista removes it.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("deleteLaneButton", app.find("lane_0"))); },
                            [&](QWidget* dialog) {
                              app.settle();
                              EXPECT_TRUE(app.find(uiText(PlanningText::laneDeleteLaneTitle), dialog));
                              expectNoEnglish(dialog, QStringLiteral("kaistan poisto"));
                              expectNothingCut(dialog, QStringLiteral("lane_delete"));
                              ASSERT_TRUE(app.click(uiText(PlanningText::laneDelete), dialog));
                            }));
  // That "lane_0" is gone shows the deletion because this test made a single lane.
  ASSERT_TRUE(app.waitFor([&] { return app.find("lane_0") == nullptr; })) << "Poista left the lane";
}

// ---- restoring a backup ----

class RestoreLanguageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // The fixture's members, the driver included, exist before SetUp runs. The app is started in the
  // test body, so it already finds the temporary folder in place of a cloud drive.
  void SetUp() override {
    ASSERT_TRUE(cloud_.isValid());
    platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(cloud_.path()));
  }
  void TearDown() override {
    // The exit hook holds a reference to a counter local to the test body, so it must be dropped
    // before anything could call it again. TearDown also runs when an ASSERT ended the test early,
    // so neither replacement leaks into the next test.
    app::setRestoreExitForTesting({});
    platform::setCloudDriveLocator(nullptr);
  }
  static void storeOnTheCloudDrive() {
    // A second repository over the same preference store writes the settings. It has to run before
    // the app starts, so that the app loads them at start-up.
    settings::FileSettingsRepository repository(platform::preferencesStore(), platform::secureCredentialStore(),
                                                platform::processRunner());
    settings::SettingsChanges c;
    c.storageLocation = settings::StorageLocation::iCloudDrive;
    c.backupFrequency = settings::ICloudBackupFrequency::manual;
    ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c)).isSuccess());
  }
  // Gives nothing while the folder is missing, holds no metadata or the file can't be opened, so
  // it can be polled while a backup is being made. The files are sorted by name and the last one
  // counts as the newest, which holds as long as the names sort in order of time.
  std::optional<backup::ICloudBackupMetadata> newestBackup() const {
    const QDir dir(QDir(cloud_.path()).filePath("Backups"));
    const QStringList metas = dir.entryList({"*.meta.json"}, QDir::Files, QDir::Name);
    if (metas.isEmpty()) return std::nullopt;
    QFile meta(dir.filePath(metas.last()));
    if (!meta.open(QIODevice::ReadOnly)) return std::nullopt;
    return backup::ICloudBackupMetadata::fromJsonText(meta.readAll());
  }

  // Declared before the driver, and so destroyed after it: the folder still exists while the app
  // shuts down.
  QTemporaryDir cloud_;
  JourneyDriver app{GetParam()};
};

TEST_P(RestoreLanguageJourney, TheRestoreDialogsAndTheNoticeAfterTheRestartSpeakFinnish) {
  storeOnTheCloudDrive();
  int exits = 0;
  // Closing the app after a restore would end the test process; the hook counts the request
  // instead, and the test goes on to the restart.
  app::setRestoreExitForTesting([&] { ++exits; });
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.goByPalette(uiText(ShellText::backUpNowCommand), uiText(ShellText::backUpNowCommand)));
  ASSERT_TRUE(app.waitFor([&] { return newestBackup().has_value(); })) << "no backup was made";
  // Kept from before the restore, because the same timestamp must appear in the restore dialog and
  // in the notice after the restart.
  const auto m = newestBackup();
  ASSERT_TRUE(m.has_value());
  app.fireTimers();
  app.settle();

  // The restore's steps: each dialog read, then confirmed, to the "Palautus valmis" that ends the app.
  const auto confirm = [&](QWidget* dialog) {
    app.settle();
    expectNoEnglish(dialog, QStringLiteral("palautuksen vahvistus"), {QStringLiteral("iCloud"), QStringLiteral("Drive")});
    expectNothingCut(dialog, QStringLiteral("restore_confirm_") + (app.isPhone() ? "phone" : "desktop"));
    // The search is limited to this dialog: on the desktop the restore dialog beneath it has a
    // button with the same text.
    ASSERT_TRUE(app.click(uiText(SettingsText::backupRestore), dialog));
  };
  const auto complete = [&](QWidget* dialog) {
    app.settle();
    EXPECT_TRUE(app.find(uiText(SettingsText::backupRestoreCompleteTitle), dialog));
    expectNoEnglish(dialog, QStringLiteral("palautus valmis"));
    expectNothingCut(dialog, QStringLiteral("restore_complete_") + (app.isPhone() ? "phone" : "desktop"));
    app.fireTimers(dialog);
    ASSERT_TRUE(app.click(uiText(SettingsText::backupCloseApp), dialog));
  };
  // One handler for each dialog, in the order they appear. The two forms differ in how the
  // confirmation comes: as a step of its own on the phone, inside the first step on the desktop.
  std::vector<std::function<void(QWidget*)>> steps;
  if (app.isPhone()) {
    // The progress alert closes by itself, maybe before it is seen: it is passed over below.
    steps = {confirm, complete};
  } else {
    steps = {[&](QWidget* dialog) {
               app.settle();
               ASSERT_TRUE(app.find("restoreBackupCard", dialog));
               // The card gives the backup's time in the Finnish form.
               EXPECT_TRUE(app.find(m->timestamp.toLocal().toQDateTime().toString("d.M.yyyy 'klo' H.mm"), dialog))
                   << "the backup's time is not written the Finnish way";
               expectNoEnglish(dialog, QStringLiteral("varmuuskopiosta palautus"), {QStringLiteral("iCloud"), QStringLiteral("Drive")});
               expectNothingCut(dialog, QStringLiteral("restore_dialog"));
               // The confirmation opens on top of the restore dialog, which is still running, so
               // it is handled by a nested withModal and not by an entry in the list.
               ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(SettingsText::backupRestore), dialog)); }, confirm));
               // The step ends once the restore dialog has gone, so that the next handler gets the
               // completion dialog and not this one.
               ASSERT_TRUE(app.waitFor([&] { return !dialog->isVisible(); }));
             },
             complete};
  }
  const QString restore = uiText(SettingsText::backupRestoreFromTitle);
  if (app.isPhone()) {
    // The phone: the settings' backup block.
    ASSERT_TRUE(app.goByTabBar(uiText(ShellText::pageSettings)));
    ASSERT_TRUE(app.click(uiText(ShellText::pageGeneral)));
    // The alert is named apart from the steps, so it uses up no handler whether it is seen or not.
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(app.waitForWidget(uiText(SettingsText::settingsRestoreFromBackupPlain)))); },
                               steps, {QStringLiteral("restoreProgressAlert")}));
  } else {
    // The desktop: the palette, whose row and its line read Finnish.
    ASSERT_TRUE(app.openPaletteAndSearch(restore));
    expectNoEnglish(app.shownPalette(), QStringLiteral("komentopaletti"), {QStringLiteral("iCloud")});
    // The search above was for reading the palette; it is closed so that goByPalette starts from a
    // newly opened one.
    ASSERT_TRUE(app.press(Qt::Key_Escape));
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.goByPalette(restore, restore)); }, steps));
  }
  // At least one request to exit must have come; the exact number is left open.
  EXPECT_GE(exits, 1);

  // A fresh start (no language chosen yet when start-up runs) tells of the restore in Finnish.
  ASSERT_TRUE(app.restart([] { l10n::AppLocalizations::clearCurrent(); }));
  // The day, month and hour have no leading zero while the minutes do, and the quotes keep "klo"
  // as plain text: five past nine on the 5th of March gives "5.3." with the year, then "klo 9.05".
  const QString notice = QStringLiteral("Palautettiin ") +
                         m->timestamp.toLocal().toQDateTime().toString("d.M.yyyy 'klo' H.mm") +
                         QStringLiteral(" tehty varmuuskopio");
  EXPECT_TRUE(app.waitForWidget(notice)) << "no notice " << notice.toStdString();
  EXPECT_TRUE(app.find(QStringLiteral("Varmuuskopio palautettu"))) << "the notice's title is not Finnish";
}

// Runs each TEST_P of the suite once per window size, with formName giving the readable end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DialogsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);
// A parameterized suite needs an instantiation of its own. The prefix can be the same as above
// because the full name also contains the suite's name.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RestoreLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
