/*
 * Opens a saved multisport session on its details page against a test database and checks what the
 * page writes back. The fixture saves the session through the normal save path, reads it again for
 * an athlete who uses miles, and hands the page a notes updater and a tag store on the same
 * database. Tests then act through buttons, dialogs and the tag row, and compare the widgets with
 * the rows in the tables. A standalone test at the end covers how a new tag's id, slug and times
 * are built.
 */
#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/session_metadata_header.h"
#include "features/training/screens/components/session_title_and_tags.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>

namespace vadavuv::training {
namespace {

// Reports miles on each load. Saving hands the value back without keeping it, so the unit cannot
// change during a test.
class MilesSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override {
    auto s = athlete::AthleteSettings::defaultSettings();
    s.speedUnit = athlete::SpeedUnit::miles;
    return s;
  }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

// A stored session opened on its details page, for an athlete who uses miles.
class DetailsStorageTest : public fixtures::TrainingStorageTest {
 protected:
  // The base fixture goes first because db_ and services() are needed for the save.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    miles = std::make_shared<MilesSettings>();
    stored = fixtures::multiSportSession();
    // The fixture's device ids are not stored yet; the save gives them their rows.
    stored.device->id.reset();
    for (auto& d : *stored.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_, services())(stored, SaveTrainingSessionOptions{true, false});
  }
  // The dialog hook is static and would carry over into later tests. Clearing it here covers tests
  // that stop early as well.
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }

  // Builds the page from what the database returns, not from the in-memory copy, so the page sees
  // what a user would after a restart. The miles settings go into both the read and the page, so
  // the two agree on units.
  std::unique_ptr<TrainingSessionDetails> openPage() {
    auto services = this->services();
    services.athleteSettings = miles;
    auto loaded = getTrainingSessionById(*db_, services, stored.id)();
    EXPECT_TRUE(loaded.has_value());
    tags = std::make_shared<DatabaseSessionTagStore>(*db_);
    TrainingSessionDetailsServices pageServices{miles, updateSessionNotes(*db_), tags, std::make_shared<Uuid>()};
    // A clock that stands still: every tag added by name falls in one millisecond.
    pageServices.nowMs = [] { return qint64(1700000000000); };
    return std::make_unique<TrainingSessionDetails>(*loaded, pageServices);
  }

  // The raw columns, with no unit conversion or model in between. It expects the session to exist,
  // as front() on an empty result is undefined.
  db::Row sessionRow() {
    return db_->select(QStringLiteral("SELECT * FROM training_sessions WHERE id = ?"), {stored.id}).front();
  }

  std::shared_ptr<MilesSettings> miles;
  std::shared_ptr<DatabaseSessionTagStore> tags;
  // The session as it was saved. Later edits on the page do not reach it, so tests use it for its
  // id and as the state to compare with.
  TrainingSession stored;
};

// The notes as the header shows them; null while it shows none.
QLabel* shownNotes(const QWidget& header) {
  // Asks for visibility relative to the header, so it works on a page that is not on screen and
  // skips a label the header has hidden.
  for (QLabel* label : header.findChildren<QLabel*>(QStringLiteral("notesText")))
    if (label->isVisibleTo(&header)) return label;
  return nullptr;
}

TEST_F(DetailsStorageTest, EditedNotesPersistAndNothingShownInMilesIsWrittenBack) {
  // Taken before the page opens, so any figure the page converts to miles and writes back would
  // show as a difference.
  const db::Row before = sessionRow();
  auto page = openPage();
  EXPECT_TRUE(page->controller()->usesMiles());
  auto* header = page->findChild<SessionMetadataHeader*>();
  ASSERT_NE(header, nullptr);
  ASSERT_NE(shownNotes(*header), nullptr);
  EXPECT_EQ(shownNotes(*header)->text(), "brick day");

  // Has to be set before the click, since it plays the user inside the dialog that the click
  // opens. It finds Save by its text, and if there is none it rejects the dialog so that the test
  // fails instead of waiting on it.
  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) {
    auto* field = dialog->findChild<QPlainTextEdit*>(QStringLiteral("notesField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toPlainText(), "brick day");
    field->setPlainText(QStringLiteral("Felt strong"));
    for (QAbstractButton* b : qobject_cast<ui::VadavuvDialog*>(dialog)->actionButtons()) {
      if (b->text() == "Save") return b->click();
    }
    ADD_FAILURE() << "no Save";
    dialog->reject();
  });
  auto* edit = header->findChild<QAbstractButton*>(QStringLiteral("editNotesButton"));
  ASSERT_NE(edit, nullptr);
  edit->click();

  const db::Row after = sessionRow();
  EXPECT_EQ(std::get<QString>(*after.find(u"notes")), "Felt strong");
  // Figures that depend on distance or speed units, plus the duration. A column missing from
  // either row is skipped.
  for (const char* column : {"total_distance", "speed_avg", "speed_max", "pace_avg", "duration_seconds"}) {
    const auto* a = before.find(QString::fromLatin1(column));
    const auto* b = after.find(QString::fromLatin1(column));
    if (a && b) {
      EXPECT_EQ(*a, *b) << column;
    }
  }
  // Read through services() without the miles settings. The count of sub-sessions shows that
  // saving a note did not cost the session its parts.
  const auto reloaded = getTrainingSessionById(*db_, services(), stored.id)();
  EXPECT_EQ(reloaded->notes, "Felt strong");
  EXPECT_EQ(reloaded->sessions.size(), stored.sessions.size());
}

// An imported session has no notes: the page offers the first one, stores it and shows it.
TEST_F(DetailsStorageTest, ASessionWithoutNotesGetsItsFirstNote) {
  // Has to come before openPage, which loads the session once and hands that copy to the page.
  updateSessionNotes(*db_)(stored.id, QString());
  auto page = openPage();
  auto* header = page->findChild<SessionMetadataHeader*>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(shownNotes(*header), nullptr);
  auto* add = header->findChild<QAbstractButton*>(QStringLiteral("addNoteButton"));
  ASSERT_NE(add, nullptr) << "no way to add a note";
  EXPECT_TRUE(add->isVisibleTo(page.get()));

  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) {
    auto* field = dialog->findChild<QPlainTextEdit*>(QStringLiteral("notesField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    field->setPlainText(QStringLiteral("Windy on the coast"));
    for (QAbstractButton* b : qobject_cast<ui::VadavuvDialog*>(dialog)->actionButtons()) {
      if (b->text() == "Save") return b->click();
    }
    ADD_FAILURE() << "no Save";
    dialog->reject();
  });
  add->click();
  // Checks the database first and the header second: a note shown but not stored would be lost on
  // the next visit.
  EXPECT_EQ(getTrainingSessionById(*db_, services(), stored.id)()->notes, "Windy on the coast");
  ASSERT_NE(shownNotes(*header), nullptr);
  EXPECT_EQ(shownNotes(*header)->text(), "Windy on the coast");
  EXPECT_NE(header->findChild<QAbstractButton*>(QStringLiteral("editNotesButton")), nullptr);
}

// An update that matches no session must throw. Returning quietly would let the page tell the user
// that a lost note was saved.
TEST_F(DetailsStorageTest, NotesOfASessionThatIsNotStoredAreNotReportedSaved) {
  EXPECT_THROW(updateSessionNotes(*db_)(QStringLiteral("missing"), QStringLiteral("x")), std::runtime_error);
}

// The tag chips the row shows now, in order (chips it took down may wait for deletion).
std::vector<QWidget*> shownChips(const QWidget& row) {
  std::vector<QWidget*> chips;
  for (QWidget* w : row.findChildren<QWidget*>()) {
    // Chips are known by the prefix of their object name. Being in the parent's layout then tells
    // a current chip from one that only waits for deletion.
    if (!w->objectName().startsWith(QStringLiteral("tag_"))) continue;
    const QLayout* flow = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
    if (flow && flow->indexOf(w) >= 0) chips.push_back(w);
  }
  return chips;
}

QString chipText(const QWidget* chip) {
  auto* label = chip->findChild<QLabel*>(QStringLiteral("tagLabel"));
  return label ? label->text() : QString();
}

TEST_F(DetailsStorageTest, AddedTagsGetTagTypesOfTheirOwnAndChipsFollowTheTables) {
  auto page = openPage();
  auto* row = page->findChild<SessionTitleAndTags*>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->title()->text(), "Multisport");
  EXPECT_TRUE(shownChips(*row).empty());

  // The same name twice, under a clock that stands still, is the hardest case for unique ids.
  row->addTagToSession(QStringLiteral("Long Run"));
  row->addTagToSession(QStringLiteral("Long Run"));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(shownChips(*row).size(), 2u);
  // The chip shows the tag type's code, while the name as typed is kept in custom_name.
  EXPECT_EQ(chipText(shownChips(*row)[0]), "long_run");

  // Row order is insertion order here, so the first row belongs to the first tag added.
  const auto types = db_->select(QStringLiteral("SELECT id, tag_type_code, custom_name FROM abstract_tags ORDER BY rowid"));
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(std::get<QString>(*types[0].find(u"custom_name")), "Long Run");
  // Same name, same millisecond: still two tag types, ids in the form peers read.
  EXPECT_EQ(std::get<QString>(*types[0].find(u"id")), "session_1700000000000_long_run");
  // The second tag finds the id ending its search at 1700000000000 taken, so its millisecond moves
  // on by one.
  EXPECT_EQ(std::get<QString>(*types[1].find(u"id")), "session_1700000000001_long_run");
  const auto typeOfTag = db_->select(QStringLiteral("SELECT DISTINCT abstract_tag_id FROM tags"));
  EXPECT_EQ(typeOfTag.size(), 2u);
  const auto stored = db_->select(QStringLiteral("SELECT session_id, integration FROM tags"));
  ASSERT_EQ(stored.size(), 2u);
  // The local result is also named stored and hides the fixture's member, hence the this->.
  EXPECT_EQ(std::get<QString>(*stored[0].find(u"session_id")), this->stored.id);
  EXPECT_EQ(std::get<QString>(*stored[0].find(u"integration")), "vadavuv");

  auto* remove = shownChips(*row)[0]->findChild<QAbstractButton*>(QStringLiteral("removeTag"));
  ASSERT_NE(remove, nullptr);
  // Removes one of two chips with the same text. The other has to stay, which works only if tags
  // are told apart by id and not by name.
  remove->click();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(shownChips(*row).size(), 1u);

  // An empty name adds nothing: the one tag left after the removal is still the only row.
  row->addTagToSession(QString());
  EXPECT_EQ(db_->select(QStringLiteral("SELECT id FROM tags")).size(), 1u);
}

TEST(NewSessionTagTest, SlugAndTimesOfATagAddedByName) {
  const QDateTime start = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
  const QDateTime end = QDateTime::fromSecsSinceEpoch(4000, Qt::UTC);
  // Letters are lowered and each space becomes its own underscore, so two spaces give "long__run".
  // The 42 is the millisecond used in the tag type's id, and "u" becomes the id of the tag itself.
  const auto t = buildNewSessionTag(QStringLiteral("Long  Run"), QStringLiteral("s"), start, end, 42, QStringLiteral("u"));
  EXPECT_EQ(t.tagType.id, "session_42_long__run");
  EXPECT_EQ(t.tagType.tagTypeCode, "long__run");
  EXPECT_EQ(t.tagType.color, "0xFF3B82F6");
  EXPECT_EQ(t.tag.id, "u");
  EXPECT_EQ(t.tag.abstractTagId, t.tagType.id);
  EXPECT_EQ(t.tag.startTime, start);
  EXPECT_EQ(t.tag.endTime, end);
  // The day columns hold the local midnight of the session's day, not its start time.
  EXPECT_EQ(t.tag.startDay, start.toLocalTime().date().startOfDay());
  EXPECT_EQ(t.tag.endDay, end.toLocalTime().date().startOfDay());
  // An id already stored is not given again: the millisecond steps past the taken ones.
  const auto taken = [](const QString& id) {
    return id == "session_42_long__run" || id == "session_43_long__run" || id == "session_45_long__run";
  };
  // 42 and 43 are taken, so the search stops at 44. The taken 45 shows that it picks the first
  // free value and not one past the highest.
  EXPECT_EQ(buildNewSessionTag(QStringLiteral("Long  Run"), QStringLiteral("s"), start, end, 42, QStringLiteral("w"), taken)
                .tagType.id,
            "session_44_long__run");
  // The whole id is compared, not just the millisecond, so another name can still use 42.
  EXPECT_EQ(buildNewSessionTag(QStringLiteral("Other"), QStringLiteral("s"), start, end, 42, QStringLiteral("w"), taken)
                .tagType.id,
            "session_42_other");
  // Assigning an existing tag type takes a single moment, so the end equals the start and both day
  // columns hold the same local midnight.
  const auto assigned = buildAssignedTag(QStringLiteral("type"), QStringLiteral("s"), start, QStringLiteral("v"));
  EXPECT_EQ(assigned.startTime, start);
  EXPECT_EQ(assigned.endTime, start);
  EXPECT_EQ(assigned.startDay, start.toLocalTime().date().startOfDay());
  EXPECT_EQ(assigned.endDay, assigned.startDay);
}

}  // namespace
}  // namespace vadavuv::training
