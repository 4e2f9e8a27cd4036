/*
 * Checks which entries a data table row's context menu offers and what tapping them does.
 * RowMenuRecorder supplies fake services that write each call down; getDataTableMenuItems builds
 * the menu from a row, its domain, the phone flag and those services, and the tests find entries
 * by label and call onTap. The callbacks passed beside the services stand for refreshing after a
 * change and for deleting the session.
 */
#include <gtest/gtest.h>

#include "common_components/data_table/data_table_row_menu.h"
#include "l10n/app_localizations.h"
#include "fake_engine.h"

namespace vadavuv::ui::components {
namespace {

using testing::localTime;
using testing::when;

QStringList labels(const std::vector<ui::VadavuvMenuItem>& items) {
  QStringList out;
  for (const auto& i : items) out << i.label;
  return out;
}

// Returns the first match, or null. The pointer refers into the given vector, so that vector must
// stay alive and unmodified while the pointer is used.
const ui::VadavuvMenuItem* find(const std::vector<ui::VadavuvMenuItem>& items, const QString& label) {
  for (const auto& i : items) {
    if (i.label == label) return &i;
  }
  return nullptr;
}

// The service lambdas capture this, so the recorder must outlive the services and any menu built
// from them. Tags are read when a service is called, not when services() is, which means a test
// may still fill types and sessionTags afterwards.
struct RowMenuRecorder {
  std::vector<DataTableMenuTag> types;
  std::vector<DataTableMenuTag> sessionTags;
  std::vector<DataTableNewTag> inserted;
  QStringList removed;
  QStringList opened;
  QStringList dayMenus;
  int changed = 0;

  DataTableRowMenuServices services() {
    DataTableRowMenuServices s;
    s.tagTypes = [this] { return types; };
    s.tagsForSession = [this](const QString&) { return sessionTags; };
    s.insertTag = [this](const DataTableNewTag& t) { inserted.push_back(t); };
    s.removeTag = [this](const QString& id) { removed << id; };
    s.openSession = [this](const QString& id) { opened << id; };
    s.openTagDialog = [](const QDateTime&, const QString&) { return true; };
    // Returns a single entry of its own, so a menu that consists of just Assign Tag can be
    // recognised as the day menu.
    s.dayMenu = [this](const QDateTime& d) {
      dayMenus << d.toString(Qt::ISODate);
      ui::VadavuvMenuItem assign;
      assign.label = "Assign Tag";
      return std::vector<ui::VadavuvMenuItem>{assign};
    };
    s.findSimilar = [](const QString&, const std::vector<DataTableMenuTag>&) {};
    s.newId = [] { return QString("new-tag"); };
    // A fixed time that differs from the dates in the rows, so a tag stamped with it did not take
    // its time from a row.
    s.now = [] { return localTime(2024, 5, 1, 9); };
    return s;
  }
};

TEST(DataTableRowMenu, EntriesByRowDomainAndWindow) {
  const Json session{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 2, 8))}};
  const Json noId{{"training.start_time", when(localTime(2024, 3, 2, 8))}};
  const Json datedSleep{{"date", when(localTime(2024, 3, 2, 0))}, {"sleep.duration", 100}};
  const Json undatedSleep{{"sleep.duration", 100}};
  struct Case {
    const char* name;
    Json row;
    db::DomainType domain;
    bool phone;
    int types;
    bool sessionHasTags;
    QStringList expected;
  };
  // Without an id a training row keeps only its details entry, even when tags exist. A sleep row
  // gets the day menu if it has a date and the details entry otherwise. With an id, a phone lists
  // the tag actions side by side, adding the quick add and remove entries only when there are
  // types or tags to fill them, while the wide layout offers Add tag.
  const std::vector<Case> cases = {
      {"training row without an id", noId, db::DomainType::training, false, 2, true, {"Show details"}},
      {"dated sleep row", datedSleep, db::DomainType::sleep, false, 2, true, {"Assign Tag"}},
      {"undated sleep row", undatedSleep, db::DomainType::sleep, false, 2, true, {"Show details"}},
      {"phone, no tag types, no tags", session, db::DomainType::training, true, 0, false,
       {"Show details", "Find similar sessions", "Tag session"}},
      {"phone with types and tags", session, db::DomainType::training, true, 2, true,
       {"Show details", "Find similar sessions", "Tag session", "Quick add tag", "Remove tag"}},
      {"wide with two types", session, db::DomainType::training, false, 2, false,
       {"Show details", "Find similar sessions", "Add tag"}},
  };
  for (const auto& c : cases) {
    RowMenuRecorder r;
    for (int i = 0; i < c.types; ++i) r.types.push_back({QString("type%1").arg(i), QString("Type %1").arg(i), "#ff0000"});
    // The colour is no valid colour name; the menu must be built all the same.
    if (c.sessionHasTags) r.sessionTags.push_back({"t1", "Race", "bad colour"});
    const auto items = getDataTableMenuItems(c.row, c.domain, c.phone, r.services(), [](const Json&) {});
    EXPECT_EQ(labels(items), c.expected) << c.name;
    for (const auto& i : items) {
      EXPECT_TRUE(i.enabled) << c.name;
      // An entry that opens a submenu must also carry a trailing element.
      if (i.subItems) {
        EXPECT_TRUE(static_cast<bool>(i.trailing)) << c.name;
      }
    }
  }
}

TEST(DataTableRowMenu, WideAddTagHoldsTheDialogAndTheQuickAdds) {
  RowMenuRecorder r;
  r.types = {{"a", "Race", "#ff0000"}, {"b", "Easy", "#00ff00"}};
  const Json row{{"id", "s1"}};
  const auto items = getDataTableMenuItems(row, db::DomainType::training, false, r.services(), [&](const Json&) { ++r.changed; });
  const auto* add = find(items, "Add tag");
  ASSERT_TRUE(add && add->subItems);
  // The dialog entry comes first and the quick adds follow in the order of tagTypes, so index 2
  // below is Easy with the id b.
  EXPECT_EQ(labels(*add->subItems), (QStringList{"Open tag dialog...", "Race", "Easy"}));

  // The row has no date: the quick-added tag is stamped with the current time.
  (*add->subItems)[2].onTap();
  ASSERT_EQ(r.inserted.size(), 1u);
  EXPECT_EQ(r.inserted[0].id, "new-tag");
  EXPECT_EQ(r.inserted[0].abstractTagId, "b");
  EXPECT_EQ(r.inserted[0].sessionId, "s1");
  EXPECT_EQ(r.inserted[0].at, localTime(2024, 5, 1, 9));
  EXPECT_EQ(r.inserted[0].integration, "vadavuv");
  EXPECT_EQ(r.changed, 1);
}

TEST(DataTableRowMenu, FailedQuickAddDoesNotRefresh) {
  RowMenuRecorder r;
  r.types = {{"a", "Race", "#ff0000"}};
  auto s = r.services();
  // Replaces one service after the recorder has filled in the rest. The exception has to be caught
  // inside onTap, and the change callback must be skipped because nothing was stored.
  s.insertTag = [](const DataTableNewTag&) { throw std::runtime_error("disk full"); };
  const auto items = getDataTableMenuItems(Json{{"id", "s1"}}, db::DomainType::training, true, s, [&](const Json&) { ++r.changed; });
  const auto* quick = find(items, "Quick add tag");
  ASSERT_TRUE(quick && quick->subItems);
  EXPECT_NO_THROW((*quick->subItems)[0].onTap());
  EXPECT_EQ(r.changed, 0);
}

TEST(DataTableRowMenu, RemoveTagAndRemoveSession) {
  RowMenuRecorder r;
  r.sessionTags = {{"t1", "Race", "#ff0000"}};
  int deletes = 0;
  const Json row{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 2, 8))}};
  // The last argument is the optional delete callback. The menus built without it in the tests
  // above have no Remove session entry.
  const auto items = getDataTableMenuItems(row, db::DomainType::training, false, r.services(),
                                           [&](const Json&) { ++r.changed; }, [&](const Json& target) {
                                             EXPECT_EQ(target, row);
                                             ++deletes;
                                           });
  EXPECT_EQ(items.back().label, "Remove session");
  items.back().onTap();
  EXPECT_EQ(deletes, 1);
  const auto* remove = find(items, "Remove tag");
  ASSERT_TRUE(remove && remove->subItems);
  (*remove->subItems)[0].onTap();
  EXPECT_EQ(r.removed, QStringList{"t1"});
  // One call in total: removing the tag reported a change, while the earlier tap on Remove session
  // went only to the delete callback.
  EXPECT_EQ(r.changed, 1);
  find(items, "Show details")->onTap();
  EXPECT_EQ(r.opened, QStringList{"s1"});
}

TEST(DataTableRowMenu, FailingSimilarSessionsReportsAnError) {
  RowMenuRecorder r;
  auto s = r.services();
  std::vector<DataTableMenuTag> seen;
  s.findSimilar = [&](const QString&, const std::vector<DataTableMenuTag>& tags) {
    // The tags are saved before the throw, so the test can check both what was passed and how the
    // failure is reported.
    seen = tags;
    throw std::runtime_error("no index");
  };
  QString error;
  s.showError = [&](const QString& title, const QString& message) { error = title + ": " + message; };
  // Set after services() was called, which works because tagsForSession reads the member at the
  // time of the call.
  r.sessionTags = {{"stored", "Race", "#ff0000"}};
  const auto items = getDataTableMenuItems(Json{{"id", "s1"}}, db::DomainType::training, false, s, [](const Json&) {});
  find(items, "Find similar sessions")->onTap();
  EXPECT_EQ(error, "Error: Failed to open similar sessions");
  // Without tags on the row the session's stored tags are used.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, "stored");
}

}  // namespace
}  // namespace vadavuv::ui::components

namespace vadavuv::ui::components {
namespace {

TEST(DataTableRowMenu, ReadsFinnishInFinnish) {
  // The current locale is shared state that outlasts this test, so it has to be cleared again
  // below.
  l10n::AppLocalizations::setCurrentLocale("fi");
  RowMenuRecorder r;
  auto s = r.services();
  QString error;
  s.findSimilar = [](const QString&, const std::vector<DataTableMenuTag>&) { throw std::runtime_error("x"); };
  s.showError = [&](const QString& title, const QString& message) { error = title + ": " + message; };
  const auto items = getDataTableMenuItems(Json{{"id", "s1"}}, db::DomainType::training, false, s, [](const Json&) {},
                                           [](const Json&) {});
  // The third entry, for adding a tag, is present although the recorder has no tag types. This is
  // an EXPECT and not an ASSERT, so a mismatch still lets the test run on to the locale reset.
  EXPECT_EQ(labels(items), (QStringList{"Näytä tiedot", "Etsi samankaltaisia harjoituksia", "Lisää tunniste", "Poista harjoitus"}));
  // Guarded because a null dereference here would end the run before the locale is cleared.
  if (auto* similar = find(items, "Etsi samankaltaisia harjoituksia")) similar->onTap();
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(error, "Virhe: Samankaltaisten harjoitusten avaaminen epäonnistui");
}

}  // namespace
}  // namespace vadavuv::ui::components
