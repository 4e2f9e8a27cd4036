/*
 * Drives the session linking dialog and the two Garmin workout dialogs the way a user would, by
 * tapping rows and clicking buttons found by object name, and checks the texts, sizes and effects
 * that follow. The linking tests use a database link repository and a planned-session file in a
 * temporary folder. Between dialog and service sits a recorder that notes what the dialog sent and
 * passes link and unlink calls on, so a click can be checked both in the call and in what is
 * stored afterwards. The Garmin tests need no database and look at row values, the delete question
 * and the Finnish wording.
 */
#include <gtest/gtest.h>

#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/garmin_workout_dialogs.h"
#include "features/planning/screens/manual_session_linking_dialog.h"
#include "features/planning/usecases/planning_link_actions.h"
#include "features/planning/state/planning_state.h"
#include "l10n/app_localizations.h"
#include "features/training/data/save_session.h"
#include "support/drawn_icon.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

namespace vadavuv::planning {
namespace {

// The planning state's part the dialogs use, over the real linking service.
struct RecordingLinkActions : PlanningLinkActions {
  // Not owned, and dereferenced without a check by createManualLink and removeSessionLink, so it
  // must be set before either is called. The Garmin tests leave it null because deleting a workout
  // does not touch it.
  SessionLinkingService* linking = nullptr;
  std::vector<TrainingSessionTemplate> stored;
  std::vector<std::int64_t> deletedWorkouts;
  // One entry per create call, added before the service runs, so a call whose link then fails is
  // still counted. The optional keeps "no notes" apart from an empty text.
  std::vector<std::optional<QString>> notesSent;
  std::vector<TrainingSessionTemplate> templates() override { return stored; }
  // The notes come first here but last in the service's call. The two ids share one type, so
  // swapping them would compile: p is the planned session, t the completed one.
  bool createManualLink(const std::optional<QString>& notes, const QString& p, const QString& t) override {
    notesSent.push_back(notes);
    return linking->createManualLink(p, t, notes);
  }
  bool removeSessionLink(const QString& id) override { return linking->removeLink(id); }
  void deleteGarminWorkout(std::int64_t id) override { deletedWorkouts.push_back(id); }
};

// The search is recursive and takes in hidden labels too, so a text found here exists in the
// dialog but need not be visible. Rich text comes back with its markup, which is why one test
// looks for "<i>Notes: after work</i>".
QStringList dialogTexts(const QWidget* w) {
  QStringList out;
  for (auto* l : w->findChildren<QLabel*>()) out << l->text();
  return out;
}

class LinkingDialogTest : public fixtures::TrainingStorageTest {
 protected:
  // The order matters: the base class comes first because db_ is used right after it, the
  // repositories before the service built from them, and the service before the raw pointer the
  // recorder takes.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    links = std::make_shared<DatabaseSessionLinkRepository>(*db_);
    planned = std::make_shared<FilePlannedTrainingSessionRepository>(settingsDir.path());
    service = std::make_unique<SessionLinkingService>(links, planned, *db_);
    actions.linking = service.get();
    // The template's id equals the planned session's template id, "tpl"; that match is what lets
    // the dialog call the session "Tempo".
    actions.stored = {TrainingSessionTemplate(QStringLiteral("tpl"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime())};
    session = PlannedTrainingSession(QStringLiteral("p"), QStringLiteral("tpl"), QDateTime(QDate(2024, 5, 4), QTime(7, 0)),
                                     QDateTime::currentDateTime());
    planned->savePlannedSession(session);
  }
  // Each call starts from the same fixture, so two stored sessions would share its device ids;
  // they are cleared on the session and in its device list, and the two then differ by the id
  // given here.
  void storeBrick(const QString& id) {
    auto s = fixtures::multiSportSession();
    fixtures::giveSessionId(s, id);
    s.device->id.reset();
    // Walked by reference: with a copy per round the ids would stay in the session.
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    training::saveTrainingSession(*db_, services())(s, training::SaveTrainingSessionOptions{true, false});
  }
  // Declared first and so destroyed last: the folder outlives the repository that writes into it.
  // In the same way the recorder goes before the service it points to.
  QTemporaryDir settingsDir;
  std::shared_ptr<DatabaseSessionLinkRepository> links;
  std::shared_ptr<FilePlannedTrainingSessionRepository> planned;
  std::unique_ptr<SessionLinkingService> service;
  RecordingLinkActions actions;
  PlannedTrainingSession session;
};

TEST_F(LinkingDialogTest, LinksTheSelectedSessionWithoutNotesAsTheDefaultText) {
  storeBrick(QStringLiteral("a"));
  storeBrick(QStringLiteral("b"));
  QWidget host;
  ManualSessionLinkingDialog dialog(session, actions, *service, &host);
  dialog.show();
  EXPECT_EQ(dialog.titleText(), "Link Training Session");
  EXPECT_EQ(dialog.descriptionText(), "Link \"Tempo\" to a completed training session from 2024-05-04");
  EXPECT_TRUE(dialogTexts(&dialog).contains("Available Sessions (2)"));
  // Before a row is chosen the link button does not exist at all, rather than being there but
  // disabled.
  EXPECT_EQ(dialog.findChild<QAbstractButton*>(QStringLiteral("linkSessionsButton")), nullptr);
  dialog.tapCandidate(1);
  // The second tap on the same row takes the choice back, so nothing is left to link.
  dialog.tapCandidate(1);
  EXPECT_FALSE(dialog.offersLink());
  dialog.tapCandidate(0);
  // The rows, buttons and list of before the tap are gone from sight, not left under the new ones.
  QCoreApplication::processEvents();  // the new widgets show once the event loop runs
  // Looking up by name also finds widgets that are hidden or still waiting to be deleted after a
  // rebuild, so the visible ones are counted instead of the existing ones.
  const auto shown = [&](const QString& name) {
    int n = 0;
    for (auto* w : dialog.findChildren<QWidget*>(name)) n += w->isVisible() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(QStringLiteral("cancelButton")), 1);
  EXPECT_EQ(shown(QStringLiteral("linkNotes")), 1);
  EXPECT_EQ(shown(QStringLiteral("candidateRow0")), 1);
  auto* link = dialog.findChild<QAbstractButton*>(QStringLiteral("linkSessionsButton"));
  ASSERT_NE(link, nullptr);
  dialog.setNotes(QStringLiteral("x"));
  dialog.setNotes(QString());  // emptied again: no notes
  link->click();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(actions.notesSent.size(), 1u);
  // The dialog sends no notes at all; the default text appears first in the stored link, so it is
  // filled in below the dialog and not by it.
  EXPECT_EQ(actions.notesSent[0], std::nullopt);
  EXPECT_EQ(links->getLinksForPlannedSession(QStringLiteral("p")).front().notes, QStringLiteral("Manually linked by user"));
}

// A candidate is listed at the clock the user rode it by, the machine's zone (Helsinki in the
// tests), not at the UTC hour it is stored under.
TEST_F(LinkingDialogTest, CandidatesShowTheirLocalStartTime) {
  storeBrick(QStringLiteral("a"));
  const QDateTime start = QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds, Qt::UTC);
  // In a zone at UTC the local and the stored hour would be equal and the comparison below would
  // hold for either, so the test stops here instead of passing without proof.
  ASSERT_NE(start.toLocalTime().time(), start.time()) << "the tests run in a zone away from UTC";
  ManualSessionLinkingDialog dialog(session, actions, *service);
  QStringList times;
  for (auto* label : dialog.findChildren<QLabel*>(QStringLiteral("sessionStartTime"))) times << label->text();
  // Comparing the whole list also proves that one stored session gives exactly one start time.
  EXPECT_EQ(times, QStringList{start.toLocalTime().toString(QStringLiteral("HH:mm"))});
}

TEST_F(LinkingDialogTest, ALinkedSessionOpensToManageItsLinkAndNeverOffersASecond) {
  storeBrick(QStringLiteral("a"));
  storeBrick(QStringLiteral("b"));
  // The link is made before the dialog is built, so the managing form is there from the start,
  // without a tap.
  ASSERT_TRUE(service->createManualLink(QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("after work")));
  ManualSessionLinkingDialog dialog(session, actions, *service);
  EXPECT_EQ(dialog.titleText(), "Manage Session Links");
  // Managing links takes more height than the 480 of the linking form; without a host there is no
  // window to fit into.
  EXPECT_EQ(dialog.height(), 680);
  const auto texts = dialogTexts(&dialog);
  EXPECT_TRUE(texts.contains("Current Links"));
  EXPECT_TRUE(texts.contains("<i>Notes: after work</i>"));
  EXPECT_TRUE(texts.contains("Manual"));
  // Session "b" is still free, yet tapping the first row must not bring up a link button while "p"
  // has its link.
  dialog.tapCandidate(0);
  EXPECT_EQ(dialog.findChild<QAbstractButton*>(QStringLiteral("linkSessionsButton")), nullptr);
  auto* unlink = dialog.findChild<ui::VadavuvButton*>(QStringLiteral("unlinkButton"));
  ASSERT_NE(unlink, nullptr);
  EXPECT_EQ(test::drawnIcon(*unlink), ui::LucideIcon::unlink) << "Unlink carries no unlink icon";
  // The click runs through the recorder's removeSessionLink to the service; the result is read
  // from the repository, not from the dialog.
  unlink->click();
  EXPECT_FALSE(links->isPlannedSessionLinked(QStringLiteral("p")));
}

TEST_F(LinkingDialogTest, ADayWithoutSessionsAndAMissingTemplateSayWhatIsThere) {
  // With the template list emptied and no completed session stored, one dialog shows both
  // fallbacks: the name "Unknown" and the empty day. The date still comes from the planned
  // session.
  actions.stored.clear();
  ManualSessionLinkingDialog dialog(session, actions, *service);
  EXPECT_EQ(dialog.descriptionText(), "Link \"Unknown\" to a completed training session from 2024-05-04");
  const auto texts = dialogTexts(&dialog);
  EXPECT_TRUE(texts.contains("No Available Sessions"));
  EXPECT_TRUE(texts.contains("No unlinked training sessions found on 2024-05-04."));
  EXPECT_EQ(dialog.findChild<QAbstractButton*>(QStringLiteral("linkSessionsButton")), nullptr);
  // The empty day is marked by a large icon in the muted text colour above its heading.
  auto* icon = dialog.findChild<ui::VadavuvIcon*>(QStringLiteral("noAvailableSessionsIcon"));
  ASSERT_NE(icon, nullptr) << "no icon marks the empty day";
  EXPECT_GE(icon->iconSize(), 40);
  // Compared with the theme in effect rather than a fixed colour, so a change of palette does not
  // break the test.
  EXPECT_EQ(icon->effectiveColor(), ui::currentTheme().colorScheme.onSurfaceVariant);
}

TEST_F(LinkingDialogTest, FitsAPhoneWindowAndKeepsItsSizeOnADesktop) {
  storeBrick(QStringLiteral("a"));
  struct Case {
    QSize window;
    QSize dialog;
  };
  // The expected sizes follow min(548, window width - 32) by min(480, window height - 32). For 800
  // x 440 that is 548 x 408, for 500 x 900 it is 468 x 480, and for 360 x 640 it is 328 x 480.
  for (const Case& c : {Case{{1600, 1000}, {548, 480}}, Case{{850, 900}, {548, 480}}, Case{{800, 440}, {548, 408}},
                        Case{{500, 900}, {468, 480}}, Case{{360, 640}, {328, 480}}}) {
    // Declared before the dialog so that the dialog, its child, is destroyed first; the other way
    // round the host would try to delete an object on the stack. It is not shown, as its size is
    // what counts.
    QWidget host;
    host.resize(c.window);
    ManualSessionLinkingDialog dialog(session, actions, *service, &host);
    dialog.show();
    EXPECT_EQ(dialog.size(), c.dialog) << c.window.width() << " x " << c.window.height();
    // Still the whole road: a candidate is chosen and linked in the narrow form.
    dialog.tapCandidate(0);
    auto* link = dialog.findChild<QAbstractButton*>(QStringLiteral("linkSessionsButton"));
    ASSERT_NE(link, nullptr);
    // The button's right edge is mapped into the dialog's coordinates, since its own position is
    // relative to its direct parent.
    EXPECT_LE(link->mapTo(&dialog, QPoint(link->width(), 0)).x(), dialog.width()) << "the action stays inside";
    EXPECT_EQ(dialog.size(), c.dialog) << "a rebuild keeps the form";
  }
}

TEST(LinkingDialogFormatTest, DurationsAndSportColours) {
  // Seconds left over are dropped, not rounded: 3599 is 59 minutes and 59 seconds and reads "59m".
  // 3900 is 3600 + 300, so "1h 5m".
  EXPECT_EQ(ManualSessionLinkingDialog::formatLinkDuration(3599), "59m");
  EXPECT_EQ(ManualSessionLinkingDialog::formatLinkDuration(3900), "1h 5m");
  // The values are 0xAARRGGBB; fromRgba keeps the alpha byte, so the leading FF means fully
  // opaque.
  EXPECT_EQ(ManualSessionLinkingDialog::sportColor(QStringLiteral("Run"), false), QColor::fromRgba(0xFFE53935));
  EXPECT_EQ(ManualSessionLinkingDialog::sportColor(QStringLiteral("Weight Training"), true), QColor::fromRgba(0xFFFFA726));
  EXPECT_EQ(ManualSessionLinkingDialog::sportColor(QStringLiteral("yoga"), false), QColor::fromRgba(0xFF757575));
}

TEST(GarminDialogsTest, DetailsShowTheirRowsAndDeleteAsksFirst) {
  GarminWorkout w;
  w.workoutId = 42;
  w.workoutName = QStringLiteral("Tempo");
  w.sport = QStringLiteral("RUNNING");
  w.description = QString();
  GarminWorkoutSegment a, b;
  GarminWorkoutStep step;
  // Two segments of three steps each: the Steps row must add up over the segments and read 6, not
  // 3.
  a.steps = {step, step, step};
  b.steps = {step, step, step};
  w.segments = std::vector<GarminWorkoutSegment>{a, b};
  GarminWorkoutDetailsDialog plain(w);
  EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("garminWorkoutDescription")), nullptr);
  // An assertion that stops the test, because the rows are indexed next. Without a provider there
  // are four rows; setting one further down adds the fifth.
  ASSERT_EQ(plain.rows().size(), 4u);
  EXPECT_EQ(plain.rows()[1], std::make_pair(QStringLiteral("Duration"), QStringLiteral("Open")));
  EXPECT_EQ(plain.rows()[3], std::make_pair(QStringLiteral("Steps"), QStringLiteral("6")));
  w.workoutProvider = QStringLiteral("Vadavuv");
  w.description = QStringLiteral("Hills");
  GarminWorkoutDetailsDialog full(w);
  auto* description = full.findChild<QLabel*>(QStringLiteral("garminWorkoutDescription"));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->text(), "Hills");
  EXPECT_EQ(full.rows().size(), 5u);

  RecordingLinkActions actions;
  // Both delete dialogs share one recorder. It must still be empty after the cancel, so the single
  // 42 found later can come from the confirmed dialog alone.
  GarminWorkoutDeleteConfirmationDialog cancelled(w, actions);
  EXPECT_EQ(cancelled.messageText(), "Are you sure you want to delete \"Tempo\" from Garmin Connect?");
  cancelled.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();
  EXPECT_TRUE(actions.deletedWorkouts.empty());
  GarminWorkoutDeleteConfirmationDialog confirmed(w, actions);
  confirmed.findChild<QAbstractButton*>(QStringLiteral("deleteButton"))->click();
  EXPECT_EQ(actions.deletedWorkouts, std::vector<std::int64_t>{42});

  // A long name wraps inside a phone window instead of widening the dialog past it.
  w.workoutName = QStringLiteral("Threshold intervals with long recoveries and a very long cool-down at the end");
  // One width on each side of the 850 tested below; at 500 both dialogs may be at most 468 wide.
  for (const int width : {1600, 500}) {
    QWidget host;
    host.resize(width, 900);
    GarminWorkoutDetailsDialog details(w, &host);
    GarminWorkoutDeleteConfirmationDialog confirm(w, actions, &host);
    details.show();
    confirm.show();
    if (width < 850) {
      EXPECT_LE(details.width(), width - 32);
      EXPECT_LE(confirm.width(), width - 32);
    } else {
      // This is Qt's value for a widget without a maximum width, so on a wide window no limit has
      // been set.
      EXPECT_EQ(details.maximumWidth(), QWIDGETSIZE_MAX);
    }
  }
}

// No screen lists the Garmin workouts yet, so no journey reaches these two: in Finnish their
// labels, the open-ended values, the question and the buttons read Finnish, the decimal comma
// included, and the workout's own name and sport stay as Garmin gives them.
TEST(GarminDialogsTest, InFinnishTheyReadFinnish) {
  // Set before any dialog is built, and cleared at the end so that later tests read English again.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  GarminWorkout w;
  w.workoutId = 7;
  w.workoutName = QStringLiteral("Tempo");
  w.sport = QStringLiteral("RUNNING");
  w.workoutProvider = QStringLiteral("Vadavuv");
  GarminWorkoutDetailsDialog open(w);
  // The provider is set here, so its row comes fourth and the steps move to fifth place.
  ASSERT_EQ(open.rows().size(), 5u);
  EXPECT_EQ(open.rows()[0], std::make_pair(QStringLiteral("Laji"), QStringLiteral("RUNNING")));
  EXPECT_EQ(open.rows()[1], std::make_pair(QStringLiteral("Kesto"), QStringLiteral("Avoin")));
  EXPECT_EQ(open.rows()[2], std::make_pair(QStringLiteral("Matka"), QStringLiteral("Avoin")));
  EXPECT_EQ(open.rows()[3].first, QStringLiteral("Lähde"));
  EXPECT_EQ(open.rows()[4].first, QStringLiteral("Vaiheet"));
  // 12345 m is 12.345 km, shown with one decimal and a Finnish comma as "12,3km"; 3900 s again
  // gives "1h 5m", the same as in English.
  w.estimatedDistanceInMeters = 12345.0;
  w.estimatedDurationInSecs = 3900;
  GarminWorkoutDetailsDialog planned(w);
  EXPECT_EQ(planned.rows()[2].second, QStringLiteral("12,3km"));
  EXPECT_EQ(planned.rows()[1].second, QStringLiteral("1h 5m"));
  EXPECT_TRUE(planned.findChild<QAbstractButton*>(QStringLiteral("closeButton"))->text() == QStringLiteral("Sulje"));

  RecordingLinkActions actions;
  GarminWorkoutDeleteConfirmationDialog confirm(w, actions);
  EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Poista Garmin-harjoitus"));
  EXPECT_EQ(confirm.messageText(), QStringLiteral("Haluatko varmasti poistaa harjoituksen \"Tempo\" Garmin Connectista?"));
  EXPECT_EQ(confirm.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->text(), QStringLiteral("Peruuta"));
  EXPECT_EQ(confirm.findChild<QAbstractButton*>(QStringLiteral("deleteButton"))->text(), QStringLiteral("Poista"));
  l10n::AppLocalizations::clearCurrent();
}

// The notices of a Garmin export by its status: Finnish in Finnish, the backend's own reason kept.
TEST(GarminDialogsTest, ExportErrorsReadInTheLanguageInEffect) {
  // Status 401 has its own title and advice, and the "x" passed in is dropped; status 500 has a
  // general title and shows the message it was given. After the clear, 429 gives its fixed text in
  // English.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(garminApiErrorText("x", 401),
            std::make_pair(QStringLiteral("Garmin-tunnistautumisen virhe"), QStringLiteral("Yhdistä Garmin-tilisi uudelleen asetuksissa")));
  EXPECT_EQ(garminApiErrorText("quota gone", 500),
            std::make_pair(QStringLiteral("Garmin-synkronointi epäonnistui"), QStringLiteral("quota gone")));
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(garminApiErrorText("x", 429),
            std::make_pair(QStringLiteral("Too Many Requests"), QStringLiteral("Please wait a few minutes before trying again")));
}

}  // namespace
}  // namespace vadavuv::planning
