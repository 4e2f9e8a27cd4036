/*
 * Checks what the menu of a table row does to the store and to the screen: deleting a session
 * after a question, adding and removing tags, and choosing between the day menu and the session
 * menu. The deletes and tag writes go to a real test database, while the question and the tag
 * dialogs are replaced by callbacks that answer at once. A refresh callback counts how often the
 * row would be redrawn, which must happen only after something was stored or deleted. The last
 * test makes real operations fail and reads the Finnish notice from the window's toaster.
 */
#include <gtest/gtest.h>

#include "common_components/vadavuv_clickable_path/vadavuv_clickable_path.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/components/training_session_simple_search_widget.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace vadavuv::training {
namespace {

class TableRowMenuTest : public fixtures::TrainingStorageTest {
 protected:
  // Saves a multi-sport session whose devices carry no ids and returns the copy in memory. The
  // tests use that copy for its id and read everything else back from the store.
  TrainingSession stored() {
    TrainingSession s = fixtures::multiSportSession();
    // The session gets a device of its own first, so clearing the id on the next line changes
    // nothing but this session.
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_, services())(s, {});
    return s;
  }
  TableRowMenuDeps deps(bool confirm) {
    TableRowMenuDeps d;
    d.tags = std::make_shared<DatabaseSessionTagStore>(*db_);
    d.deleteSession = deleteTrainingSession(*db_, services());
    // Stands in for the dialog: it counts that the question was asked and gives the answer chosen
    // by the test. It writes to the fixture's counter, so these deps must not outlive the test.
    d.confirmDelete = [this, confirm](QWidget*) {
      ++asked;
      return confirm;
    };
    return d;
  }
  int asked = 0;
};

TEST_F(TableRowMenuTest, RemoveSessionDeletesOnlyAfterConfirmation) {
  const TrainingSession s = stored();
  QWidget screen;
  const Json row{{"id", s.id.toStdString()}};
  int refreshed = 0;

  // A declined question leaves the session stored and the row as it was. The same row is then used
  // again with a yes, so the answer is the one thing that differs between the two calls.
  removeSessionAfterConfirmation(&screen, deps(false), row, [&] { ++refreshed; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(getTrainingSessionById(*db_, services(), s.id)().has_value());
  EXPECT_EQ(refreshed, 0);

  removeSessionAfterConfirmation(&screen, deps(true), row, [&] { ++refreshed; });
  EXPECT_FALSE(getTrainingSessionById(*db_, services(), s.id)().has_value());
  // Only one session was stored, so an empty lap table shows that its laps were deleted along with
  // it.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_laps")), 0);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(TableRowMenuTest, QuickAddWritesATagOfTheTypeForTheSession) {
  const TrainingSession s = stored();
  auto d = deps(true);
  tags::AbstractTag race;
  race.id = "race-type";
  race.tagTypeCode = "race";
  race.integration = "vadavuv";
  race.color = "#ff0000";
  // The type has to be stored before a tag can refer to it. The menu services below are built from
  // the same deps and so read this same tag store.
  d.tags->insertAbstractTag(race);
  QWidget screen;
  const auto services = tableRowMenuServices(&screen, d);
  const auto types = services.tagTypes();
  ASSERT_EQ(types.size(), 1u);
  // The type was given a code and no name, and the menu shows that code as the name.
  EXPECT_EQ(types[0].name, "race");
  const QDateTime at(QDate(2024, 3, 2), QTime(8, 0));
  // In order: the tag's own id, the id of its type, the session and the row's time.
  services.insertTag({"tag-1", "race-type", s.id, at});
  // Stamped with the row's time; its day columns hold that day's midnight.
  const auto stored = db_->select(QStringLiteral("SELECT start_time, end_time, start_day, end_day FROM tags"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value(u"start_time"), db::SqlValue(at.toSecsSinceEpoch()));
  EXPECT_EQ(stored[0].value(u"end_time"), db::SqlValue(at.toSecsSinceEpoch()));
  EXPECT_EQ(stored[0].value(u"start_day"), db::SqlValue(QDateTime(QDate(2024, 3, 2), QTime(0, 0)).toSecsSinceEpoch()));
  EXPECT_EQ(stored[0].value(u"end_day"), stored[0].value(u"start_day"));
  const auto onSession = services.tagsForSession(s.id);
  ASSERT_EQ(onSession.size(), 1u);
  EXPECT_EQ(onSession[0].id, "tag-1");
  // The inserted tag carried no name, so this one was looked up through its type.
  EXPECT_EQ(onSession[0].name, "race");
  services.removeTag("tag-1");
  EXPECT_TRUE(services.tagsForSession(s.id).empty());
}

// A dated night's row gets the day menu of its day, whose "Assign Tag" tags that day; a run's tag
// dialog refreshes the row only when it stored tags.
TEST_F(TableRowMenuTest, ANightGetsTheDayMenuAndTheTagDialogRefreshesOnlyAfterASave) {
  const TrainingSession s = stored();
  auto d = deps(true);
  // The two hooks below are set before the services are built from d. They refer to these local
  // variables, so the dialog's outcome can still be switched between taps.
  std::vector<QDate> tagged;
  d.dayMenu.assignTag = [&](QWidget*, const QDate& day) { tagged.push_back(day); };
  bool dialogSaves = false;
  d.assignTags = [&](QWidget*, const QString&, const QDateTime&, std::function<void()> onSaved) {
    // Plays a dialog that either stores tags and reports it or is cancelled and stays silent.
    if (dialogSaves) onSaved();
  };
  QWidget screen;
  const auto services = tableRowMenuServices(&screen, d);

  // The row holds a time of day as well, 06:30, but the menu's action must receive just the day, 2
  // March 2024.
  const Json night{{"id", "night-1"}, {"date", "2024-03-02T06:30:00"}, {"sleep.duration", 28800}};
  const auto dayItems = ui::components::getDataTableMenuItems(night, db::DomainType::sleep, false, services, {});
  QStringList labels;
  for (const auto& item : dayItems) labels << item.label;
  ASSERT_TRUE(labels.contains(l10n::uiText(l10n::CommonText::dayMenuAssignTag))) << labels.join(", ").toStdString();
  // The entry for showing details belongs to a session's row, so its absence shows that the day
  // menu took that menu's place.
  EXPECT_FALSE(labels.contains(l10n::uiText(l10n::CommonText::rowMenuShowDetails)));
  for (const auto& item : dayItems)
    if (item.label == l10n::uiText(l10n::CommonText::dayMenuAssignTag)) item.onTap();
  EXPECT_EQ(tagged, std::vector<QDate>{QDate(2024, 3, 2)});

  const Json run{{"id", s.id.toStdString()}, {"date", "2024-03-02T08:00:00"}};
  // The cancel comes first and the save second, each with a fresh count, so a refresh in one round
  // cannot pass for the other's.
  for (const bool saves : {false, true}) {
    dialogSaves = saves;
    int changed = 0;
    const auto items = ui::components::getDataTableMenuItems(run, db::DomainType::training, true, services,
                                                             [&](const Json&) { ++changed; });
    const auto dialog = std::find_if(items.begin(), items.end(),
                                     [](const auto& i) { return i.label == l10n::uiText(l10n::ExplorerText::explorerTagSession); });
    // Stops the test if the entry is missing, because the iterator is dereferenced on the next
    // line.
    ASSERT_NE(dialog, items.end());
    dialog->onTap();
    EXPECT_EQ(changed, saves ? 1 : 0) << (saves ? "a save" : "a cancel");
  }
}

// With Finnish chosen, a failure the user caused is told in Finnish on the window's toaster; the
// store's own words stay as they came. Each failure is a real one: the store's trigger refuses the
// delete (as a locked or full disk would), the folder to open lies under a plain file, the search
// fails on its worker.
TEST_F(TableRowMenuTest, FailureNoticesShowInFinnishWhenTheFailureHappens) {
  const TrainingSession s = stored();
  // RAISE(ABORT) makes SQLite fail the statement and undo what it had done, so the session must
  // still be there at the end of the test.
  db_->execute(QStringLiteral(
      "CREATE TRIGGER refuse_delete BEFORE DELETE ON training_sessions BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString plainFile = temp.filePath(QStringLiteral("not-a-folder"));
  {
    // Opened for writing just to create the file. The inner block closes it again, and since it is
    // no folder, nothing can be made beneath it.
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Must come before the failures, because the notices take their language from the current
  // locale. It stays set until clearCurrent.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  struct Case {
    const char* what;
    std::function<void(QWidget& window)> fail;
    const char* title;
    const char* message;  // the start of the message
  };
  // The message is the fixed start of the notice. In the search case it runs on into the
  // exception's own text, which is left untranslated.
  const Case cases[] = {
      {"deleting a session from the table row menu",
       [&](QWidget& window) {
         int refreshed = 0;
         removeSessionAfterConfirmation(&window, deps(true), Json{{"id", s.id.toStdString()}}, [&] { ++refreshed; });
         EXPECT_EQ(refreshed, 0);
       },
       "Virhe", "Harjoituksen poistaminen epäonnistui"},
      {"opening a folder that cannot be made",
       [&](QWidget& window) {
         // The window is its parent and deletes it, so the widget lives as long as the toaster
         // that shows its notice.
         auto* path = new ui::components::VadavuvClickablePath(
             QStringLiteral("Kansio"), plainFile + QStringLiteral("/sub"), ui::components::PathType::directory,
             ui::components::PathStyle::simple, ui::LucideIcon::folderOpen, &window);
         path->openPath();
       },
       "Virhe", "Tiedoston sijaintia ei voitu avata"},
      {"a search that fails on its worker",
       [](QWidget& window) {
         auto* search = new TrainingSessionSimpleSearchWidget(
             std::nullopt, [](std::optional<TrainingSession>) {},
             [](const QString&) -> std::vector<Json> { throw std::runtime_error("disk I/O error"); },
             [](const QString&) { return std::optional<TrainingSession>(); }, &window);
         search->performSearch(QStringLiteral("juoksu"));
         // The search waits for a pause in typing, and this runs the pending one at once instead
         // of letting the test wait.
         search->flushSearchDebounce();
       },
       "Haku epäonnistui", "Virhe harjoitusten haussa: disk I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window with its own toaster for each case, so that a notice left from the case before
    // cannot be taken for this one. The toaster has to be installed before the failure happens.
    QWidget window;
    ui::VadavuvToaster::install(&window);
    c.fail(window);
    const auto toast = test::shownToast(&window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->title, QString::fromUtf8(c.title));
    // Compares only the beginning, as the store's or the system's own words may follow it.
    EXPECT_TRUE(toast->message.startsWith(QString::fromUtf8(c.message))) << toast->message.toStdString();
    EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::error));
  }
  // The chosen locale outlives this test's objects, so it is cleared here for the tests that run
  // after it.
  l10n::AppLocalizations::clearCurrent();
  // Neither failure left a trace: the refused delete kept the session, and no folder was made.
  EXPECT_TRUE(getTrainingSessionById(*db_, services(), s.id)().has_value());
  EXPECT_FALSE(QFileInfo(plainFile + QStringLiteral("/sub")).exists());
}

}  // namespace
}  // namespace vadavuv::training
