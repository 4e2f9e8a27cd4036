// Tags spread to similar sessions: two runs along the same track, a tag type made in the
// palette's "Manage tags", placed on one run from its page's "Tag options" › "Tag session", then
// "Tag similar sessions" offers the other run, which is ticked and tagged too (a page sheet on a
// phone, a dialog on the desktop).
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QTableView>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::test {
namespace {

// "session id:tag type id" of every stored tag, sorted.
QStringList storedTagPairs(JourneyDriver& app) {
  // The query names no order, so the pairs are sorted here to let a whole list be compared with a
  // fixed one.
  QStringList out;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT session_id, abstract_tag_id FROM tags")))
    out << db::sqlValueToString(row.value(u"session_id")) + ":" + db::sqlValueToString(row.value(u"abstract_tag_id"));
  out.sort();
  return out;
}

// Ids come back as text and sorted, not in the order of import. The first journey builds its
// expected tag pairs from this list by position, so both helpers have to sort alike.
QStringList storedSessionIds(JourneyDriver& app) {
  QStringList out;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT id FROM training_sessions")))
    out << db::sqlValueToString(row.value(u"id"));
  out.sort();
  return out;
}

// The parameter is the window's size. The journeys ask isPhone() wherever the narrow window takes
// another way through the same steps.
class SimilarSessionsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SimilarSessionsJourney, ATagPlacedOnARunIsSpreadToTheSimilarRun) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Both files hold the same track under different names, with starts a week apart (10 and 17
  // March). Waiting for a count of 1 and then 2 ties a failed import to its own run.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "track_one.fit", "2024-03-10T08:00:00Z")));
  ASSERT_TRUE(app.waitFor([&] { return storedSessionIds(app).size() == 1; })) << "the first run was not stored";
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "track_two.fit", "2024-03-17T08:00:00Z")));
  ASSERT_TRUE(app.waitFor([&] { return storedSessionIds(app).size() == 2; })) << "the second run was not stored";
  // Read only once both runs are stored, since sessions[0] and sessions[1] are used below.
  const QStringList sessions = storedSessionIds(app);

  // An ASSERT inside a lambda leaves only that lambda, not the test, which is why the calls around
  // the lambdas are asserted too.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Manage tags", "Manage tags")); },
                            [&](QWidget* dialog) {
                              auto* list = dialog->findChild<tags::TagListDialog*>();
                              ASSERT_TRUE(list) << "\"Manage tags\" opened no Tags list";
                              ASSERT_TRUE(app.click("New tag", dialog));
                              app.settle();
                              // The list has an editor only while one is open, so the null check
                              // comes before the name field is asked for.
                              auto* name = list->editor() ? list->editor()->nameField() : nullptr;
                              ASSERT_TRUE(name) << "the editor did not open";
                              ASSERT_TRUE(app.type(name->editor(), "Track"));
                              ASSERT_TRUE(app.click("Create", dialog));
                              // The new type must be listed and the editor gone before "Close" is
                              // pressed, so the press meets the list and not a form still saving.
                              ASSERT_TRUE(app.waitFor([&] { return list->list()->rowCount() == 1 && !list->showsEditor(); }));
                              ASSERT_TRUE(app.click("Close", dialog));
                            }));

  // Either run may be the one opened here: the final check expects the tag on both, whichever came
  // first.
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported run";
  ASSERT_TRUE(app.click(view));
  training::TrainingSessionDetails* details = nullptr;
  // The condition also stores the page it finds, and `details` is used again later to look for the
  // tag button inside that page.
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>()) != nullptr; }));
  app.settle();

  // Shared by both forms of the window. Only the confirming button differs, found by
  // "confirmAssignTag" on a phone and by "Assign" on the desktop.
  const auto assignInForm = [&](QWidget* dialog) {
    ASSERT_TRUE(dialog->findChild<tags::AssignTagView*>()) << "\"Tag session\" opened no assign form";
    ASSERT_TRUE(app.click("Track", dialog));
    ASSERT_TRUE(app.click(app.isPhone() ? "confirmAssignTag" : "Assign", dialog));
  };
  // The other run is listed with its score; the carried-over tag is chosen already.
  const auto tagTheSimilarRun = [&](QWidget* flow) {
    EXPECT_TRUE(app.find(QStringLiteral("Tag similar sessions"), flow));
    training::SimilarSessionsDialogContent* content = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (content = flow->findChild<training::SimilarSessionsDialogContent*>()) != nullptr; }))
        << "the lookup showed no list";
    app.settle();
    // A page sheet below 850 px, the dialog from 850.
    EXPECT_EQ(qobject_cast<training::SimilarSessionsDialog*>(flow) == nullptr, app.isPhone());
    auto* badge = app.find<QLabel>(QStringLiteral("similarBadge"), flow);
    ASSERT_TRUE(badge) << "the similar run shows no score";
    // Only the percent sign is checked, so a change in how the score is worked out does not break
    // the journey.
    EXPECT_TRUE(badge->text().endsWith(QLatin1Char('%')));
    // The footer counts before and after the tick: 1 tag and 0 sessions show that the tag was
    // carried over with no run ticked, then 1 session in the singular.
    EXPECT_EQ(content->footerText(), "Assign 1 tag to 0 sessions");
    ASSERT_TRUE(app.click("similarCheck", flow)) << "no similar run is offered";
    EXPECT_EQ(content->footerText(), "Assign 1 tag to 1 session");
    ASSERT_TRUE(app.click("Assign tags", flow));
  };
  const auto openTagOptions = [&] { ASSERT_TRUE(app.click("tagOptionsButton", details)); };
  if (app.isPhone()) {
    // Action sheet, the assign form's sheet, then the similar sessions' page sheet.
    ASSERT_TRUE(app.withModals(openTagOptions, {[&](QWidget* sheet) { ASSERT_TRUE(app.click("Tag session", sheet)); },
                                                assignInForm, tagTheSimilarRun}));
  } else {
    // The assign form opens from a press inside the menu, so its handler is nested in the menu's.
    // The similar sessions' dialog is looked for only after both calls have returned.
    ASSERT_TRUE(app.withModal(openTagOptions, [&](QWidget* menu) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Tag session", menu)); }, assignInForm));
    }));
    QWidget* title = app.waitForWidget("Tag similar sessions");
    ASSERT_TRUE(title) << "no similar-session flow followed the assignment";
    // The title is just a label within the flow; its window is what must be the dialog, and what
    // the shared steps search.
    QWidget* dialog = title->window();
    ASSERT_TRUE(qobject_cast<training::SimilarSessionsDialog*>(dialog)) << "the flow is no dialog on a wide window";
    tagTheSimilarRun(dialog);
  }
  // Tags are awaited by number first, then compared exactly. For ids "a" and "b" the pairs would
  // be "a:custom_Track" and "b:custom_Track".
  ASSERT_TRUE(app.waitFor([&] { return storedTagPairs(app).size() == 2; })) << "the similar run was not tagged";
  EXPECT_EQ(storedTagPairs(app), (QStringList{sessions[0] + ":custom_Track", sessions[1] + ":custom_Track"}));
  EXPECT_TRUE(app.waitFor([&] { return app.find<QLabel>("1 tag assigned to selected sessions.") != nullptr; }))
      << "no toast says the tag was assigned";
}

// A run with no other run along its track: the explorer row menu's "Find similar sessions" opens
// the flow on its empty state, the bike drawing above the words that none was found.
TEST_P(SimilarSessionsJourney, ARunWithoutAnotherOnItsTrackShowsTheBikeAboveTheEmptyWords) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Two days ago, within the explorer's first range.
  const QByteArray start =
      QDateTime(QDate::currentDate().addDays(-2), QTime(8, 0), Qt::UTC).toString(Qt::ISODate).toLatin1();
  // A single import leaves the run with nothing to be matched against.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "track_one.fit", start.constData())));
  ASSERT_TRUE(app.waitFor([&] { return storedSessionIds(app).size() == 1; })) << "the run was not stored";
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"}));
  QWidget* table = app.waitForWidget("explorerTable");
  ASSERT_TRUE(table);
  auto* view = table->findChild<QTableView*>();
  // The table can be there before its rows are, so a row is awaited before its place is measured.
  ASSERT_TRUE(view && app.waitFor([&] { return view->model()->rowCount() > 0; })) << "the explorer lists no run";
  app.settle();
  // The centre of the first row's second column, in the viewport's coordinates, taken after
  // settling so that the layout no longer moves it.
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  const auto emptyState = [&](QWidget* flow) {
    QWidget* words = app.waitForWidget("similarEmpty", flow);
    ASSERT_TRUE(words) << "the flow shows no empty state";
    auto* bike = app.find<ui::VadavuvIconSvg>("similarEmptyIcon", flow);
    ASSERT_TRUE(bike && JourneyDriver::isShown(bike)) << "the empty state shows no drawing";
    EXPECT_EQ(bike->variant(), ui::VadavuvSvgVariant::bike);
    // Both points are mapped into the flow to be comparable. A drawing at y 100 and 80 px high
    // ends at 180, so the words must start at 180 or lower.
    EXPECT_LE(bike->mapTo(flow, QPoint(0, bike->height())).y(), words->mapTo(flow, QPoint(0, 0)).y())
        << "the drawing does not stand above the words";
    // Escape is pressed within the handler because nothing later in the test shuts the flow.
    EXPECT_TRUE(app.press(Qt::Key_Escape));
  };
  ASSERT_TRUE(app.withModals(
      [&] {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        // It goes to the viewport, whose coordinates `at` uses.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      {[&](QWidget* menu) { ASSERT_TRUE(app.click("Find similar sessions", menu)); }, emptyState}));
}

// Two journeys in two sizes make four runs.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SimilarSessionsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
