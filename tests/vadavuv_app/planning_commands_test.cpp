/*
 * Runs the planning commands and the planning page against registered repositories, template files
 * in a temporary folder and a real database, and checks what the user would read or find on disk.
 * The fixture registers the services, stores one template and replaces dialog picking with a hook,
 * so a command runs through without a user. Exports finish later than the action that starts them,
 * so the tests wait for the toast before they look at the folder. The linking test goes through a
 * menu and a dialog that block in their own event loops, so each step is queued before the call
 * that would block.
 */
#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/manual_session_linking_dialog.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/tags/template_tags.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "features/training/screens/components/session_title_and_tags.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "l10n/texts/planning_texts.h"
#include "navigation/commands/global_command_service.h"
#include "support/event_driving.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "support/toast_reading.h"
#include "utils/uuid.h"
#include "vadavuv_app/command_palette_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace vadavuv {
namespace {

// The palette's planning commands over the registered repositories, files in a temporary
// settings folder and the real database.
class PlanningCommandsTest : public fixtures::TrainingStorageTest {
 protected:
  // The base set-up comes first, since the lines after it use its db_ and dir_. The command
  // service is registered before the planning commands, because command() later looks them up in
  // it.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    root.database = db_;
    app::registerGlobalCommandService(root, {});
    app::registerPlanningServices(root, dir_.filePath(QStringLiteral("settings")));
    app::registerPlanningCommands(root, [this] { return dir_.filePath(QStringLiteral("app")); });
    templates = root.planning.templateRepository;
    planned = root.planning.plannedSessionRepository;
    // The template's name returns in the exported file's name with its space as an underscore,
    // "Brick_builder", and its id "tpl" is what the planned session and the tag refer to.
    planning::TrainingSessionTemplate t(QStringLiteral("tpl"), QStringLiteral("Brick builder"), planning::WorkoutType::xTrain,
                                        QDateTime::currentDateTime());
    planning::WorkoutStep step;
    step.name = QStringLiteral("Ride");
    step.length = {planning::LengthUnit::second, 3600};
    t.structure = {step};
    templates->saveTemplate(t);
  }
  void TearDown() override {
    // The hook is static and would outlive this test. Without the reset, a dialog opened by a
    // later test would still pick its first row.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }
  // Finds a command by its exact displayed name. A name that is not there records a failure and
  // gives back a default-made command, so the trace shows which name was missing.
  ui::components::Command command(const QString& name) {
    for (auto& c : root.screens.globalCommands->getGlobalCommands(nullptr))
      if (c.name == name) return c;
    ADD_FAILURE() << "no command " << name.toStdString();
    return {};
  }
  // The kit's pickers choose their first row.
  static void pickFirstRow() {
    ui::VadavuvDialog::setOpenHookForTesting([](QDialog* d) {
      // The hook is handed each opened QDialog. One that is not a VadavuvDialog casts to null and
      // is left alone.
      if (auto* kit = qobject_cast<ui::VadavuvDialog*>(d)) kit->pick(0);
    });
  }

  app::AppServices root;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> planned;
};

// The window whose toaster shows what the export came to.
class ToastHost {
 public:
  ToastHost() {
    host.resize(800, 600);
    toaster = ui::VadavuvToaster::install(&host);
    host.show();
    host.activateWindow();
  }
  // Waits for the export's toast (it is written on the pool) and gives its title and message.
  QString awaitToast() {
    // Gives up after 60000 ms. The text "no toast" then goes back to the caller, whose comparison
    // fails with something readable instead of reading an empty optional.
    const bool shown = app::testing::waitUntil([&] { return test::shownToast(&host).has_value(); }, 60000);
    if (!shown) return QStringLiteral("no toast");
    const auto toast = test::shownToast(&host);
    const QString text = toast->title + QStringLiteral(": ") + toast->message;
    // Hidden once read, so that in a loop over cases the next wait cannot be satisfied by the
    // toast of the case before.
    toaster->hideToast();
    return text;
  }
  QWidget host;
  ui::VadavuvToaster* toaster = nullptr;
};

TEST_F(PlanningCommandsTest, ExportWritesTheChosenTemplateIntoTheFitFolderOfTheAppFolder) {
  ToastHost toasts;
  pickFirstRow();
  command(QStringLiteral("Export Workout as FIT File…")).action();
  const QString toast = toasts.awaitToast();
  EXPECT_TRUE(toast.startsWith(QStringLiteral("Success: Workout saved to "))) << toast.toStdString();
  const QDir folder(dir_.filePath(QStringLiteral("app/GarminPlannedWorkoutFitFiles")));
  // Only the end of the file name is fixed here, so the folder is searched by pattern. Exactly one
  // match shows that one export wrote one file.
  const auto files = folder.entryList({QStringLiteral("*_Brick_builder_workout.fit")}, QDir::Files);
  EXPECT_EQ(files.size(), 1);
}

// Unreadable files are not empty ones: the command names the file instead of "There are no
// templates to export", and keeps its bytes.
TEST_F(PlanningCommandsTest, CommandsOverAnUnreadableFileNameItInsteadOfSayingItIsEmpty) {
  struct Case {
    const char* command;
    const char* file;
  };
  const Case cases[] = {{"Export Workout as FIT File…", "training_session_templates.json"}};
  ToastHost toasts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const QString path = dir_.filePath(QStringLiteral("settings/") + QLatin1String(c.file));
    // The brackets balance, so this is well-formed JSON: 100 arrays inside each other. It fails on
    // depth alone, 100 against the limit of 64 named in the message.
    const QByteArray bytes = QByteArray(100, '[') + QByteArray(100, ']');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    command(QString::fromUtf8(c.command)).action();
    EXPECT_EQ(toasts.awaitToast(), QStringLiteral("Error: %1 could not be read: it is nested deeper than 64 levels. It is kept as it is.")
                                       .arg(QLatin1String(c.file)));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
  }
}

// Step indexes and the step count of a workout file are 16-bit: a template at that many steps is
// exported, one with more is not stored at all (so no export can meet it), said in words.
TEST_F(PlanningCommandsTest, ATemplateAtTheStepsAWorkoutFileHoldsIsExportedAndOneWithMoreIsNotStored) {
  struct Case {
    const char* name;
    int flatSteps;
    int repeatedSteps;  // inside one repeat block, which writes one step more
    bool written;
  };
  // A workout may come to 65534 steps. The first case is exactly that and the second is one over.
  // The third has 65534 steps inside a repeat block, and the block counts as a step itself, which
  // makes 65535.
  const Case cases[] = {
      {"as many steps as the file holds", 65'534, 0, true},
      {"one step more", 65'535, 0, false},
      {"a repeat block reaching one more", 0, 65'534, false},
  };
  ToastHost toasts;
  QDir folder(dir_.filePath(QStringLiteral("app/GarminPlannedWorkoutFitFiles")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The picker takes the first row, so the template of an earlier case has to be gone before
    // this case is saved and exported.
    for (const auto& old : templates->getTemplates()) templates->deleteTemplate(old.id);
    // The folder is emptied as well, otherwise a file left by an earlier case would count towards
    // the single one expected below.
    folder.removeRecursively();
    planning::TrainingSessionTemplate t(QStringLiteral("long"), QStringLiteral("Long one"), planning::WorkoutType::run,
                                        QDateTime::currentDateTime());
    planning::WorkoutStep step;
    step.length = {planning::LengthUnit::second, 60};
    t.structure.assign(static_cast<std::size_t>(c.flatSteps), step);
    if (c.repeatedSteps > 0) {
      planning::WorkoutStep repeat;
      repeat.type = planning::StepType::repetition;
      repeat.steps = std::vector<planning::WorkoutStep>(static_cast<std::size_t>(c.repeatedSteps), step);
      t.structure.push_back(repeat);
    }
    if (!c.written) {
      // More steps than a template may hold: the save is refused by the template's name, and
      // the file keeps what it had.
      try {
        templates->saveTemplate(t);
        // Reached only when the save returned without throwing, so an accepted template fails the
        // test here.
        ADD_FAILURE() << "stored";
      } catch (const planning::PlanningFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("training_session_templates.json was not changed: the "
                                                               "template \"Long one\" holds more than 65534 steps"));
      }
      EXPECT_TRUE(templates->getTemplates().empty());
      // A refused save is not a read problem: the repository still reports its file as readable
      // and, after the deletions above, empty.
      EXPECT_TRUE(templates->problem().isEmpty());
      continue;
    }
    templates->saveTemplate(t);
    pickFirstRow();
    command(QStringLiteral("Export Workout as FIT File…")).action();
    const QString toast = toasts.awaitToast();
    const auto files = folder.entryList({QStringLiteral("*_Long_one_workout.fit")}, QDir::Files);
    EXPECT_TRUE(toast.startsWith(QStringLiteral("Success: Workout saved to "))) << toast.toStdString();
    EXPECT_EQ(files.size(), 1);
  }
}

// Follows one link from the click to the page of the performed session. The planned session and
// the tag both hang on template "tpl", so a successful link must show the planned session's card
// and also bring the template's tag to the session.
TEST_F(PlanningCommandsTest, LinkingAPlannedSessionFromItsBlockShowsOnThePerformedSessionsPage) {
  auto session = fixtures::multiSportSession();
  session.device->id.reset();
  for (auto& d : *session.sessionDevices) d.device.id.reset();
  // The performed session is moved to yesterday at 9:00 and the planned one stands at 7:00 that
  // day, so the two are close enough to be offered as a pair whatever day the test runs.
  const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(9, 0));
  // The fixture's duration is taken before its start is overwritten, and the new end is built from
  // it, so the session keeps its length.
  const qint64 length = session.endTime.toQDateTime().toSecsSinceEpoch() - session.startTime.toQDateTime().toSecsSinceEpoch();
  session.startTime = DateTime::fromQDateTime(yesterday.toUTC());
  session.endTime = DateTime::fromQDateTime(yesterday.addSecs(length).toUTC());
  training::saveTrainingSession(*db_, services())(session, training::SaveTrainingSessionOptions{true, false});
  tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("Brick"), QStringLiteral("0xFF3B82F6"));
  planned->savePlannedSession(planning::PlannedTrainingSession(QStringLiteral("p"), QStringLiteral("tpl"),
                                                               QDateTime(yesterday.date(), QTime(7, 0)),
                                                               QDateTime::currentDateTime()));
  pickFirstRow();
  // The linking dialog runs its own loop: link the first candidate once it is up.
  std::function<void()> linkWhenShown;
  // Queues itself again on the event loop until the active modal widget is the linking dialog. The
  // lambda refers to the std::function it is stored in, so that variable has to live until the
  // last queued call has run.
  linkWhenShown = [&linkWhenShown] {
    auto* dialog = qobject_cast<planning::ManualSessionLinkingDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(0, linkWhenShown);
    dialog->tapCandidate(0);
    dialog->linkSessions();
  };
  // The planning page's week of that day: the block's "Link Session".
  std::unique_ptr<QWidget> page(app::buildPlanningPage(root, [this] { return dir_.filePath(QStringLiteral("app")); }));
  auto* planningPage = qobject_cast<planning::PlanningPage*>(page.get());
  ASSERT_TRUE(planningPage);
  page->resize(1600, 1000);
  page->show();
  // The date and the view mode are set on the page's own state, and events are then processed, so
  // that the week's columns exist before they are searched for.
  planningPage->findChild<planning::CalendarState*>()->setCurrentDate(QDateTime(yesterday.date(), QTime(12, 0)));
  planningPage->findChild<planning::CalendarState*>()->setViewMode(planning::CalendarViewMode::week);
  QApplication::processEvents();
  auto* week = page->findChild<planning::WeekCalendarView*>();
  ASSERT_TRUE(week);
  auto* column = week->findChild<planning::WeekDayColumn*>(QStringLiteral("weekDayColumn_") +
                                                           yesterday.date().toString(Qt::ISODate));
  ASSERT_TRUE(column);
  // Slots are found by object name, which holds the day and the time: a planned session on
  // 2024-05-01 at 7:00 would be in "weekSlot_2024-05-01T07:00".
  auto* slot = column->findChild<planning::WeekSlot*>(
      QStringLiteral("weekSlot_") + QDateTime(yesterday.date(), QTime(7, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm")));
  ASSERT_TRUE(slot);
  const auto blocks = slot->findChildren<planning::HoverableSessionWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(blocks.size(), 1);
  // The block's right-click menu runs its own loop: choose "Link Session" once it is up.
  std::function<void()> chooseLink;
  chooseLink = [&chooseLink, &linkWhenShown] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return QTimer::singleShot(0, chooseLink);
    for (QAction* action : menu->actions()) {
      if (action->text() != l10n::uiText(l10n::PlanningText::planningLinkSession)) continue;
      // Queued before the trigger, because the trigger may not return until the linking dialog
      // closes. Queued afterwards, nothing would be there to operate the dialog.
      QTimer::singleShot(0, linkWhenShown);
      action->trigger();
    }
    // Closing the menu ends its event loop, which lets the sendEvent call below return.
    menu->close();
  };
  // This too has to be queued before the press: sendEvent is synchronous, and the menu's loop runs
  // inside it.
  QTimer::singleShot(0, chooseLink);
  const QPointF centre = QRectF(blocks.front()->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, blocks.front()->mapToGlobal(centre), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(blocks.front(), &press);

  auto links = root.planning.sessionLinks;
  ASSERT_TRUE(links);
  // The link is waited for while events are pumped, since it need not be stored by the time the
  // menu has closed.
  ASSERT_TRUE(test::pumpUntil([&] { return links->getLinkedPlannedSession(session.id).has_value(); }));
  EXPECT_EQ(links->getLinkedPlannedSession(session.id), QStringLiteral("p"));
  training::LinkedPlannedSessionWidget card(session.id, {links, planned, templates}, [] {}, [](auto) {});
  auto* linkCard = card.findChild<QWidget*>(QStringLiteral("linkedPlannedSessionCard"));
  EXPECT_TRUE(linkCard && !linkCard->isHidden());
  training::SessionTitleAndTags titleAndTags(session, std::make_shared<training::DatabaseSessionTagStore>(*db_),
                                             std::make_shared<Uuid>());
  int chips = 0;
  // Tag chips are recognised by the "tag_" prefix of their object names. The one chip expected is
  // the template's tag, which the test never put on the session itself.
  for (QWidget* w : titleAndTags.findChildren<QWidget*>())
    if (w->objectName().startsWith(QStringLiteral("tag_"))) ++chips;
  ASSERT_EQ(chips, 1);
}

}  // namespace
}  // namespace vadavuv
