/*
 * Tests the flow that puts tags on sessions similar to a given one, from its badge and footer
 * texts up to the form it takes at each window width. A test fills a SimilarSessionsServices with
 * a tag store and, where a dialog is built, a lookup, then drives the content through its methods
 * and reads back the rows that reached the store. The fake store keeps rows in memory and cannot
 * roll back, so the all-or-none rule is checked on a fixture over the real database store. Each
 * lookup runs with lookupInBackground false, which lets a test inspect the body as soon as the
 * dialog is built.
 */
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"

#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/model/session_model.h"
#include "support/training_storage_fixture.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <stdexcept>

namespace vadavuv::training {
namespace {

// Keeps inserted tags in memory in call order, so tests can check rows by index. There is no
// transaction: rows pushed before a failure stay in the list.
class FakeTagStore : public SessionTagStore {
 public:
  std::vector<SessionTag> tagsForSession(const QString&) override { return {}; }
  std::vector<tags::AbstractTag> abstractTags() override { return types; }
  void insertAbstractTag(const tags::AbstractTag&) override {}
  void insertTag(const tags::Tag& tag) override {
    // Compares the rows already held with the limit: with failAfter at 1 the first insert finds 0
    // rows and passes, the second finds 1 and throws.
    if (failAfter >= 0 && static_cast<int>(inserted.size()) >= failAfter) throw std::runtime_error("disk full");
    inserted.push_back(tag);
  }
  void deleteTag(const QString&) override {}
  void watch(QObject*, std::function<void()>) override {}

  std::vector<tags::AbstractTag> types;
  std::vector<tags::Tag> inserted;
  // A negative value turns the failure off; 0 would refuse the very first row.
  int failAfter = -1;
};

// The id doubles as the type code, so a stored row's abstractTagId can be compared with a short
// word, while the custom name is the text that the offers and chips show.
tags::AbstractTag type(const QString& id, const QString& name) {
  tags::AbstractTag t;
  t.id = id;
  t.tagTypeCode = id;
  t.customName = name;
  t.integration = "vadavuv";
  t.color = "#FF4CAF50";
  return t;
}

// Only the day varies. The 18:30 start keeps a session's start time distinct from the midnight of
// its day, which the stored rows carry separately.
TrainingSessionWithTags session(const QString& id, int day) {
  TrainingSessionWithTags s;
  s.trainingSession.id = id;
  s.trainingSession.type = "running";
  s.trainingSession.startTime = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, day), QTime(18, 30)));
  return s;
}

TEST(SimilarSessionsTexts, BadgesAndFooter) {
  const QColor primary(Qt::blue);
  struct Case {
    double score;
    const char* text;
    QColor color;
  };
  // The scores probe rounding and the colour limits: 79.6 percent rounds up to 80%, 59.49 rounds
  // down to 59%. The step from the primary colour to orange lies above 0.5949 and no higher than
  // 0.6.
  for (const auto& c : {Case{0.796, "80%", QColor(0x4C, 0xAF, 0x50)}, Case{0.5949, "59%", primary},
                        Case{0.6, "60%", QColor(0xFF, 0x98, 0x00)}, Case{0.0, "0%", primary}}) {
    SCOPED_TRACE(c.score);
    const auto badge = similar_sessions::badgeOf(c.score, primary);
    EXPECT_EQ(badge.text, c.text);
    EXPECT_EQ(badge.color, c.color);
  }
  // Without a tag the footer is a prompt even when three sessions are ticked. With a tag it counts
  // both sides, and the singular is used for exactly 1, so 0 reads "sessions".
  EXPECT_EQ(similar_sessions::footerSummary(0, 3), "Select tags and sessions");
  EXPECT_EQ(similar_sessions::footerSummary(1, 0), "Assign 1 tag to 0 sessions");
  EXPECT_EQ(similar_sessions::footerSummary(2, 1), "Assign 2 tags to 1 session");
  EXPECT_EQ(similar_sessions::footerSummary(1, 3), "Assign 1 tag to 3 sessions");
}

// Presses the remove button of the tag chip that reads `label`; false without such a chip.
bool pressChipRemove(SimilarSessionsDialogContent& content, const QString& label) {
  // A widget released with deleteLater stays a child until this event is delivered, so the search
  // below could otherwise find a stale chip with the same label and press that one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the chips of an earlier selection
  for (auto* chip : content.findChildren<QWidget*>(QStringLiteral("similarTagChip"))) {
    auto* name = chip->findChild<QLabel*>();
    auto* remove = chip->findChild<ui::VadavuvIconButton*>();
    // The null test on the label has to come before its text is read.
    if (!name || name->text() != label || !remove) continue;
    remove->click();
    QCoreApplication::sendPostedEvents();  // the chip's press is handled after it
    // Leaves the loop at once, because handling the press may replace the chips that the remaining
    // pointers refer to.
    return true;
  }
  return false;
}

// Follows one assignment from selection to stored rows: a carried tag and an added one on three
// sessions make 2 x 3 = 6 rows.
TEST(SimilarSessionsContent, TwoTagsOnThreeSessionsStoreSixRowsAtEachSessionsStart) {
  auto store = std::make_shared<FakeTagStore>();
  store->types = {type("long", "Long run"), type("race", "Race")};
  similarity::SimilarSessionsResult result;
  result.sessions = {session("a", 1), session("b", 2), session("c", 3)};
  // Only "a" has a score; "b" and "c" must be usable without one.
  result.scores = {{"a", 0.9}};
  // The comment is set on the carried tag alone, so the rows show that it travels with its own tag
  // and does not leak to the other one.
  tags::TagModel carried = similar_sessions::tagOfType(store->types[0], "t1");
  carried.comment = "felt easy";
  SimilarSessionsServices services;
  services.tags = store;
  int ids = 0;
  // The counter is captured by reference, so it must outlive the content that may call this.
  services.newId = [&ids] { return QString("id%1").arg(++ids); };
  SimilarSessionsDialogContent content(result, {carried}, services);

  // The carried tag's type is not offered again; removing its chip offers it.
  EXPECT_EQ(content.offeredTagTypes(), QStringList{"Race"});
  EXPECT_FALSE(content.assignEnabled());
  EXPECT_EQ(content.footerText(), "Assign 1 tag to 0 sessions");
  // The index counts within the offered types, not within store->types. "Long run" is carried and
  // not offered, so 0 means "Race" here.
  content.addTagOfType(0);
  EXPECT_TRUE(content.offeredTagTypes().isEmpty());
  EXPECT_EQ(content.hint(), "All available tags are already selected.");
  // Ticks c, a, b, which differs from the list order, so the stored rows can tell the two orders
  // apart.
  for (std::size_t i : {2u, 0u, 1u}) content.toggleSession(i);
  EXPECT_TRUE(content.assignEnabled());
  EXPECT_EQ(content.footerText(), "Assign 2 tags to 3 sessions");

  ASSERT_TRUE(content.assignTagsToSelectedSessions());
  // Rows 0 and 1 belong to "c", 2 and 3 to "a", 4 and 5 to "b". The size is asserted because the
  // checks below index into the list.
  ASSERT_EQ(store->inserted.size(), 6u);
  // Ticking order, then tag order.
  EXPECT_EQ(*store->inserted[0].sessionId, "c");
  EXPECT_EQ(store->inserted[0].abstractTagId, "long");
  EXPECT_EQ(*store->inserted[0].comment, "felt easy");
  EXPECT_EQ(store->inserted[1].abstractTagId, "race");
  EXPECT_FALSE(store->inserted[1].comment);
  EXPECT_EQ(*store->inserted[2].sessionId, "a");
  // The row takes its start from its session and its day from that start: 18:30 on 1 May gives a
  // startDay of 00:00 on 1 May.
  EXPECT_EQ(store->inserted[2].startTime, QDateTime(QDate(2024, 5, 1), QTime(18, 30)));
  EXPECT_EQ(store->inserted[2].startDay, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));

  ASSERT_TRUE(pressChipRemove(content, "Long run"));
  // "Race" is still selected, so only the removed type comes back as an offer.
  EXPECT_EQ(content.offeredTagTypes(), QStringList{"Long run"});
  content.toggleSession(2);  // unticks "c"
  EXPECT_EQ(content.selectedSessions().size(), 2u);
}

// A store error comes back as false rather than as an exception, and the selection survives it.
// With one tag on two sessions, the row for "a" is stored and the row for "b" throws.
TEST(SimilarSessionsContent, AFailedStoreKeepsTheRowsBeforeItAndTheDialogOpen) {
  auto store = std::make_shared<FakeTagStore>();
  store->types = {type("long", "Long run")};
  store->failAfter = 1;
  similarity::SimilarSessionsResult result;
  result.sessions = {session("a", 1), session("b", 2)};
  SimilarSessionsServices services;
  services.tags = store;
  SimilarSessionsDialogContent content(result, {}, services);
  content.addTagOfType(0);
  content.toggleSession(0);
  content.toggleSession(1);
  EXPECT_FALSE(content.assignTagsToSelectedSessions());
  EXPECT_EQ(store->inserted.size(), 1u);
  EXPECT_TRUE(content.assignEnabled());  // still there to try again

  auto empty = std::make_shared<FakeTagStore>();
  SimilarSessionsServices noTypes;
  noTypes.tags = empty;
  SimilarSessionsDialogContent bare({}, {}, noTypes);
  // With no types in the store the hint asks for a tag to be created, which differs from the hint
  // shown when existing types are all selected.
  EXPECT_EQ(bare.hint(), "No tags available. Create a tag first.");
}

// The dialog over the app's tag store.
class SimilarSessionsTagStoreTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the store is built on db_.
    fixtures::TrainingStorageTest::SetUp();
    store = std::make_shared<DatabaseSessionTagStore>(*db_);
    store->insertAbstractTag(type("long", "Long run"));
    store->insertAbstractTag(type("race", "Race"));
  }
  // "session:tag type" of every stored tag row.
  QStringList storedPairs() {
    QStringList out;
    // Sorting by both columns makes the result independent of insertion order. A pair stored twice
    // would show up twice, which is how a duplicate is caught.
    for (const auto& row : db_->select("SELECT session_id, abstract_tag_id FROM tags ORDER BY session_id, abstract_tag_id"))
      out << std::get<QString>(row.values()[0]) + ":" + std::get<QString>(row.values()[1]);
    return out;
  }
  std::shared_ptr<DatabaseSessionTagStore> store;
};

// Two tags on two sessions make four pairs, one of which is stored beforehand. The assignment
// fails once, then runs twice, and each pair must end up there exactly once.
TEST_F(SimilarSessionsTagStoreTest, AssigningIsAllOrNoneAndATryAgainStoresEachPairOnce) {
  similarity::SimilarSessionsResult result;
  result.sessions = {session("a", 1), session("b", 2)};
  SimilarSessionsServices services;
  services.tags = store;
  SimilarSessionsDialogContent content(result, {}, services);
  content.addTagOfType(0);
  // The same index picks a different type: the first call took one type out of the offers and the
  // other moved up to 0.
  content.addTagOfType(0);
  content.toggleSession(0);
  content.toggleSession(1);
  // "a" already has the long run.
  store->insertTag(
      similar_sessions::assignmentRows({result.sessions[0]}, {similar_sessions::tagOfType(type("long", "Long run"), "held")}, {})
          .front());

  // The store fails on the second session's rows.
  db_->execute("CREATE TEMP TRIGGER fail_b BEFORE INSERT ON tags WHEN NEW.session_id = 'b' "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  // "a" was ticked first, and the trigger aborts only rows of "b". The new a:race pair must
  // therefore be undone with the rest, leaving the a:long row that was there before.
  EXPECT_FALSE(content.assignTagsToSelectedSessions());
  EXPECT_EQ(storedPairs(), QStringList{"a:long"});

  db_->execute("DROP TRIGGER fail_b");
  ASSERT_TRUE(content.assignTagsToSelectedSessions());
  // Every pair exists by now, and assigning again still reports success without adding rows.
  ASSERT_TRUE(content.assignTagsToSelectedSessions());
  EXPECT_EQ(storedPairs(), (QStringList{"a:long", "a:race", "b:long", "b:race"}));
}

TEST(SimilarSessionsDialogTest, ShowsTheLookupFailureOrTheContent) {
  SimilarSessionsServices failing;
  failing.lookupInBackground = false;
  // The exception must not leave the constructor: its message becomes the text of the error label
  // and no content is built.
  failing.lookup = [](const QString& id) -> similarity::SimilarSessionsResult {
    throw similarity::SessionNotFoundError(("Session with ID " + id + " not found").toStdString());
  };
  SimilarSessionsDialog broken("x", {}, failing);
  EXPECT_EQ(broken.content(), nullptr);
  auto* error = broken.findChild<QLabel*>("similarError");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text(), "Session with ID x not found");

  SimilarSessionsServices found;
  found.lookupInBackground = false;
  found.tags = std::make_shared<FakeTagStore>();
  found.lookup = [](const QString&) { return similarity::SimilarSessionsResult{}; };
  // An empty result is not a failure, so the content exists and shows its empty state.
  SimilarSessionsDialog empty("x", {}, found);
  ASSERT_NE(empty.content(), nullptr);
  auto* words = empty.findChild<QLabel*>("similarEmpty");
  ASSERT_NE(words, nullptr);
  // The empty state is the bike drawing above its words.
  auto* bike = empty.findChild<ui::VadavuvIconSvg*>("similarEmptyIcon");
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->variant(), ui::VadavuvSvgVariant::bike);
  // Positions mean something only after layout, so the dialog is sized, shown and its events
  // processed before anything is mapped.
  empty.resize(900, 600);
  empty.show();
  QCoreApplication::processEvents();
  // Both points are mapped into the dialog's coordinates. The added 1 lets the edges touch: a
  // drawing ending at 200 above words starting at 200 passes as 200 < 201.
  EXPECT_LT(bike->mapTo(&empty, QPoint(0, bike->height())).y(), words->mapTo(&empty, QPoint(0, 0)).y() + 1);
}

// Below 850 px the flow is the kit's page sheet titled "Tag similar sessions" around the
// lookup's body, from 850 the dialog.
TEST(SimilarSessionsFlowTest, TheFormFollowsTheWindowWidth) {
  for (const int width : {849, 850}) {
    SCOPED_TRACE(width);
    QWidget window;
    window.resize(width, 800);
    window.show();
    auto store = std::make_shared<FakeTagStore>();
    store->types = {type("long", "Long run")};
    SimilarSessionsServices services;
    services.lookupInBackground = false;
    services.tags = store;
    services.lookup = [](const QString&) {
      similarity::SimilarSessionsResult r;
      r.sessions = {session("b", 2)};
      r.scores = {{"b", 0.81}};
      return r;
    };
    bool sheet = false;
    QString sheetTitle;
    // The sheet is driven from inside this hook, since the narrow form returns no dialog to the
    // caller. A failed ASSERT in here leaves only the lambda, not the test.
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
      sheet = true;
      if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("sheetTitle"))) sheetTitle = title->text();
      auto* body = dialog->findChild<SimilarSessionsQueryBody*>();
      ASSERT_NE(body, nullptr);
      ASSERT_NE(body->content(), nullptr);
      // Ticked and assigned, the sheet closes itself.
      body->content()->toggleSession(0);
      ASSERT_TRUE(body->content()->assignTagsToSelectedSessions());
      if (dialog->isVisible()) dialog->reject();
    });
    const tags::TagModel carried = similar_sessions::tagOfType(store->types[0], "t1");
    SimilarSessionsDialog* dialog = showSimilarSessionsTaggingFlow(&window, {carried}, "a", services);
    // The hook is global and captures variables of this loop pass by reference, so it is cleared
    // before they go out of scope.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    EXPECT_EQ(sheet, width < 850);
    // The wide form hands back a dialog that is still open, and the branch below closes it; the
    // narrow form gives nullptr.
    EXPECT_EQ(dialog == nullptr, width < 850);
    if (dialog) {
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(dialog->windowTitle(), "Tag similar sessions");
      ASSERT_NE(dialog->content(), nullptr);
      dialog->close();
      // Delivers any pending deletion now, while the parent window still exists.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
      EXPECT_EQ(sheetTitle, "Tag similar sessions");
      ASSERT_EQ(store->inserted.size(), 1u);
      EXPECT_EQ(*store->inserted[0].sessionId, "b");
    }
  }
}

// The flow speaks Finnish when Finnish is active: its title, empty state and buttons.
TEST(SimilarSessionsDialogTest, FinnishTexts) {
  struct Case {
    const char* locale;
    const char* title;
    const char* empty;
    const char* assign;
  };
  for (const Case& c : {Case{"en", "Tag similar sessions", "No similar sessions found", "Assign tags"},
                        Case{"fi", "Merkitse samankaltaiset harjoitukset", "Samankaltaisia harjoituksia ei löytynyt",
                             "Määritä tunnisteet"}}) {
    // The locale is global and is set before the dialog is built, because the texts are checked
    // straight after construction.
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    SimilarSessionsServices found;
    found.lookupInBackground = false;
    found.tags = std::make_shared<FakeTagStore>();
    found.lookup = [](const QString&) { return similarity::SimilarSessionsResult{}; };
    SimilarSessionsDialog dialog("x", {}, found);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title)) << c.locale;
    auto* empty = dialog.findChild<QLabel*>("similarEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QString::fromUtf8(c.empty)) << c.locale;
    auto* assign = dialog.findChild<ui::VadavuvButton*>("similarAssign");
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->label(), QString::fromUtf8(c.assign)) << c.locale;
  }
  // Drops the global locale so that later tests do not inherit Finnish.
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::training
