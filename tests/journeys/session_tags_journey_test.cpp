// Tags on a session: a tag type made in the palette's "Manage tags", placed on an imported run
// from its page's "Tag options" › "Tag session", shown on the page and found by the palette's
// search under its name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "common_components/input/tag_input_field/tag_input_field.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/drawn_icon.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::test {
namespace {

// The two columns of a tags row that tie a tag to its type and its session.
struct StoredTag {
  QString typeId;
  QString sessionId;
};

// Reads the table itself, so the test checks what was saved and not what a page shows. With no
// database open the list is empty, which a polling caller sees as "not yet". The query sets no
// order, so check the size before relying on front().
std::vector<StoredTag> storedTags(JourneyDriver& app) {
  std::vector<StoredTag> out;
  auto database = app.database();
  if (!database) return out;
  for (const auto& row : database->select(QStringLiteral("SELECT abstract_tag_id, session_id FROM tags")))
    out.push_back({db::sqlValueToString(row.value(u"abstract_tag_id")), db::sqlValueToString(row.value(u"session_id"))});
  return out;
}

// Names of the tag types, read from their own table: a type is stored here before any session
// carries it.
QStringList storedTypeNames(JourneyDriver& app) {
  QStringList out;
  auto database = app.database();
  if (!database) return out;
  for (const auto& row : database->select(QStringLiteral("SELECT custom_name FROM abstract_tags")))
    out << db::sqlValueToString(row.value(u"custom_name"));
  return out;
}

// Whether a toast with that title and message is on some window.
bool toastShown(const QString& title, const QString& message) {
  // A toast can belong to any window, so every top-level one is searched through all its
  // descendants; title and message must match on the same toast.
  for (QWidget* top : QApplication::topLevelWidgets())
    for (auto* toast : top->findChildren<ui::VadavuvToast*>())
      if (toastTitle(toast) == title && toastMessage(toast) == message) return true;
  return false;
}

// The parameter is the window size the driver starts with; the tests branch on isPhone() where the
// two forms differ.
class SessionTagsJourney : public ::testing::TestWithParam<QSize> {};

// One long chain in which each stage needs the one before: the import gives the session, the
// palette the type, the assignment joins them, and the last searches rely on that stored tag.
TEST_P(SessionTagsJourney, ATagTypeIsMadeAssignedToARunAndFoundInTheSearch) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeMorningRunFit(app.home())));
  // Kept to compare with the session_id of the stored tag further down.
  const QString sessionId = storedSessionId(app);
  ASSERT_FALSE(sessionId.isEmpty()) << "the import stored no session";

  // The palette's "Manage tags": a new type typed into the Tags list's editor.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Manage tags", "Manage tags")); },
                            [&](QWidget* dialog) {
                              // An ASSERT inside these lambdas leaves only the lambda, not the
                              // test, so what follows the modal checks its own preconditions
                              // again.
                              auto* list = dialog->findChild<tags::TagListDialog*>();
                              ASSERT_TRUE(list) << "\"Manage tags\" opened no Tags list";
                              // Shows the list starts empty, so the single row awaited below can
                              // only be the new type.
                              EXPECT_TRUE(app.find("No tags yet", dialog));
                              ASSERT_TRUE(app.click("New tag", dialog));
                              app.settle();
                              auto* name = list->editor() ? list->editor()->nameField() : nullptr;
                              ASSERT_TRUE(name) << "the editor did not open";
                              ASSERT_TRUE(app.type(name->editor(), "Hill repeats"));
                              ASSERT_TRUE(app.click("Create", dialog));
                              // Both conditions are needed: the type is listed and the editor has
                              // given way to the list, before "Close" is pressed.
                              ASSERT_TRUE(app.waitFor([&] { return list->list()->rowCount() == 1 && !list->showsEditor(); }))
                                  << "the new type is not listed";
                              ASSERT_TRUE(app.click("Close", dialog));
                            }));
  EXPECT_EQ(storedTypeNames(app), QStringList{"Hill repeats"});

  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::TrainingSessionDetails* details = nullptr;
  // The wait also assigns `details`, which the lambdas below capture by reference; they may run
  // only after this line.
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>()) != nullptr; }));
  app.settle();

  // "Tag options" › "Tag session": the type chosen, "Assign" (a sheet's confirm on a phone).
  const auto assignInForm = [&](QWidget* dialog) {
    auto* form = dialog->findChild<tags::AssignTagView*>();
    ASSERT_TRUE(form) << "\"Tag session\" opened no assign form";
    EXPECT_TRUE(app.find(tags::AssignTagDialog::title(true), dialog));
    // Nothing chosen: refused, and the form stays.
    ASSERT_TRUE(app.click(app.isPhone() ? "confirmAssignTag" : "Assign", dialog));
    // The steps after this go on using the same form, so they would fail if the refusal had closed
    // it.
    EXPECT_EQ(form->errorText(), "Please select a tag to assign");
    ASSERT_TRUE(app.click("Hill repeats", dialog));
    auto* comment = app.find<ui::VadavuvTextField>(QStringLiteral("tagComment"), form);
    ASSERT_TRUE(comment);
    ASSERT_TRUE(app.type(comment->editor(), "Strong finish"));
    ASSERT_TRUE(app.click(app.isPhone() ? "confirmAssignTag" : "Assign", dialog));
  };
  // Shared by both forms; what opens differs, an action sheet on a phone and a menu on a desktop.
  const auto openTagOptions = [&] { ASSERT_TRUE(app.click("tagOptionsButton", details)); };
  // The page says the tags were assigned; the similar sessions are offered next, and this store
  // has none.
  const auto noSimilarSessions = [&](QWidget* flow) {
    EXPECT_TRUE(app.waitFor([] { return toastShown("Success", "Tags assigned"); })) << "no toast says the tags were assigned";
    EXPECT_TRUE(app.waitForWidget("No similar sessions found", flow));
    ASSERT_TRUE(app.click("Cancel", flow));
  };
  if (app.isPhone()) {
    // The phone's action sheet closes before its entry runs: the form follows it, then the
    // similar sessions' page sheet.
    ASSERT_TRUE(app.withModals(openTagOptions,
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("Tag session", sheet)); }, assignInForm,
                                noSimilarSessions}));
  } else {
    // Here the form opens while the menu's handler is still running, so the two modals are nested;
    // the phone's come one after another and are given as a list.
    ASSERT_TRUE(app.withModal(openTagOptions, [&](QWidget* menu) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Tag session", menu)); }, assignInForm));
    }));
  }
  // Polled, as the row may be written after the form closes. A custom type's id is "custom_"
  // followed by its name, so "Hill repeats" is stored as "custom_Hill repeats".
  ASSERT_TRUE(app.waitFor([&] {
    const auto tags = storedTags(app);
    return tags.size() == 1 && tags.front().sessionId == sessionId && tags.front().typeId == "custom_Hill repeats";
  })) << "the tag was not stored on the session";
  // front() is valid because the wait above ended on exactly one row.
  const auto comment = app.database()->select(QStringLiteral("SELECT comment FROM tags"));
  EXPECT_EQ(db::sqlValueToString(comment.front().value(u"comment")), "Strong finish");

  // On a phone the similar sessions were already handled as the third modal. On a desktop they are
  // found after the form, and the handler gets the whole window so that it can reach "Cancel" as
  // well as the text.
  if (!app.isPhone()) {
    QWidget* similar = app.waitForWidget("Tag similar sessions");
    ASSERT_TRUE(similar) << "no similar-session flow followed the assignment";
    noSimilarSessions(similar->window());
  }
  app.settle();
  // Searched under `details` only, so the same name in another window does not count.
  EXPECT_TRUE(app.waitFor([&] { return app.find<QLabel>("Hill repeats", details) != nullptr; }))
      << "the page does not show its new tag";

  // The page's tag field suggests the type while it is typed.
  ASSERT_TRUE(app.click("Add tag", details));
  app.fireTimers(details);
  app.settle();
  ASSERT_TRUE(app.type(app.find("Tag name", details), "hill"));
  app.fireTimers(details);
  auto* field = details->findChild<ui::components::TagInputField*>();
  ASSERT_TRUE(field);
  // Typing "hill" must offer "Hill repeats": the match ignores case and needs only part of the
  // name. Exactly one suggestion is expected, as only one type was made.
  EXPECT_TRUE(app.waitFor([&] {
    const auto& offered = field->suggestions();
    return offered.size() == 1 && offered.front().displayName() == QStringLiteral("Hill repeats");
  })) << "the tag field does not suggest the type";
  // Leaves the tag field before the palette is opened by the next step.
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  app.settle();

  // The palette finds the run by the tag's name, with the tag under the row.
  ASSERT_TRUE(app.openPaletteAndSearch("hill rep"));
  auto* palette = app.shownPalette();
  ASSERT_TRUE(palette);
  ASSERT_TRUE(app.waitFor([&] {
    for (auto* row : palette->rows()) {
      // The description's ending "30 min" picks out the imported run, so a row that merely carries
      // the tag's name is not taken for it. Hidden rows are passed over.
      if (!JourneyDriver::isShown(row) || !row->accessibleDescription().endsWith(QStringLiteral("30 min"))) continue;
      for (auto* label : row->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Hill repeats")) return true;
    }
    // Not found yet: the rows are read afresh on the next try, since results may arrive after the
    // search text.
    return false;
  })) << "the palette's search for the tag's name found no tagged run";
  ASSERT_TRUE(app.press(Qt::Key_Escape));
}

// "Assign Tags" in the Tags list carries the tag icon, and before any type exists its form shows
// the large tag above the words that say how to begin.
TEST_P(SessionTagsJourney, TheTagsListsAssignStartsFromTheTagIconAndAnEmptyFormSaysHowToBegin) {
  // A new driver with no type created, which is what brings up the empty form; nothing is carried
  // over from the test above.
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Manage tags", "Manage tags")); },
                            [&](QWidget* dialog) {
                              auto* assign = app.find<ui::VadavuvTextButton>(QStringLiteral("assignTagsNow"), dialog);
                              ASSERT_TRUE(assign) << "the Tags list has no \"Assign Tags\"";
                              EXPECT_EQ(assign->text(), "Assign Tags");
                              EXPECT_EQ(drawnIcon(*assign), ui::LucideIcon::tag);
                              // The form opens over the Tags list, so its modal is handled inside
                              // the list's handler, and the list is closed only once the form is
                              // gone.
                              ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(assign)); }, [&](QWidget* form) {
                                auto* icon = app.find<ui::VadavuvIcon>(QStringLiteral("noTagsYetIcon"), form);
                                ASSERT_TRUE(icon) << "the empty form shows no icon";
                                EXPECT_EQ(icon->icon(), ui::LucideIcon::tag);
                                EXPECT_TRUE(JourneyDriver::isShown(icon));
                                EXPECT_TRUE(app.find("You don't have any tags yet\nCreate a tag to get started", form));
                                // The form must be dismissed here or the outer handler could not
                                // go on to "Close": Escape on a phone, "Cancel" on a desktop.
                                ASSERT_TRUE(app.isPhone() ? app.press(Qt::Key_Escape) : app.click("Cancel", form));
                              }));
                              ASSERT_TRUE(app.click("Close", dialog));
                            }));
}

// Runs both tests at both sizes, four cases in all, with formName supplying the suffix of each
// case's name.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionTagsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
