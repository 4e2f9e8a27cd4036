/*
 * Checks the helpers behind the explorer's session table without touching a database. A column
 * selection becomes the list of names to query, rows whose keys carry a domain prefix are
 * shortened or searched for a session id, filters become query text, and rows are ordered by start
 * time. Each test builds its own input and shares nothing with the others.
 */
#include "features/explorer/training/explorer_rows.h"

#include "core/query_row.h"

#include <gtest/gtest.h>

namespace vadavuv::explorer {
namespace {

TEST(ExplorerRowsTest, TableQueryNames) {
  struct Case {
    const char* name;
    // An empty list has two meanings, told apart by `useSelection`: with false it gives the
    // defaults, with true just the id, start time and tags.
    QStringList selected;
    bool useSelection;
    QStringList expected;
  };
  // The id leads, the start time follows it unless the selection already places it, and `tags`
  // closes the list unless `training.tags` was chosen.
  const Case cases[] = {
      {"defaults before any column edit", {}, false,
       {"training.id", "training.start_time", "training.type", "training.distance", "training.duration",
        "training.hr_average", "tags"}},
      {"columns edited to none", {}, true, {"training.id", "training.start_time", "tags"}},
      {"start time already third", {"training.distance", "training.type", "training.start_time"}, true,
       {"training.id", "training.distance", "training.type", "training.start_time", "tags"}},
      {"a tags column of its own", {"training.tags"}, true, {"training.id", "training.start_time", "training.tags"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sessionTableQueryNames(c.selected, c.useSelection), c.expected);
  }
}

TEST(ExplorerRowsTest, ShortenedKeysKeepTagsAndLetTheLaterKeyWin) {
  // Five keys go in; both heart-rate keys shorten to `hr_average`, so four come out.
  Json row = Json::object();
  row["garmin.training.hr_average"] = 150;
  row["training.hr_average"] = 151;
  row["tags"] = Json::array({"a"});
  row["_tagObjects"] = Json::array();
  row["domainType"] = "training";
  const Json out = shortenRowKeys(row);
  EXPECT_EQ(out["hr_average"], 151);
  EXPECT_TRUE(out.contains("tags"));
  EXPECT_TRUE(out.contains("_tagObjects"));
  EXPECT_EQ(out.size(), 4u);
}

TEST(ExplorerRowsTest, SessionIdOfARow) {
  struct Case {
    const char* name;
    Json row;
    std::optional<QString> id;
  };
  Json direct = {{"x.training.id", "b"}, {"id", "a"}};
  Json prefixed = {{"value", 1}, {"polar.training.id", "p"}};
  // `a.id` matches first but holds null, so the usable id in `b.training.id` is not reached.
  Json stopsAtFirst = {{"a.id", nullptr}, {"b.training.id", "later"}};
  const Case cases[] = {
      {"id wins", direct, "a"},
      {"prefixed id", prefixed, "p"},
      {"the first matching key without value ends the search", stopsAtFirst, std::nullopt},
      {"no id", Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extractSessionId(c.row), c.id);
  }
}

TEST(ExplorerRowsTest, FilterTextAndNewestFirst) {
  ui::VadavuvFilter a;
  a.metric = "training.distance";
  a.comparison = ui::QueryableItemFilterComparison::moreThanOrEqual;
  // Two values show the comma join; the two filters below are joined by a space.
  a.values = {Json(5000), Json(6000.5)};
  ui::VadavuvFilter b;
  b.metric = "tags";
  b.comparison = ui::QueryableItemFilterComparison::notEqual;
  b.values = {Json("race")};
  EXPECT_EQ(filterQueryText({a, b}), "training.distance>=5000,6000.5 tags!=race");

  // Takes milliseconds, hence the factor 1000: `at(3000)` is 3,000,000 microseconds.
  const auto at = [](qint64 ms) {
    return Json{{"start_time", core::dateTimeValue(DateTime::fromMicroseconds(ms * 1000, false))}};
  };
  std::vector<Json> rows = {at(1000), at(3000), at(2000)};
  sortNewestFirst(rows);
  EXPECT_EQ(rows[0], at(3000));
  EXPECT_EQ(rows[2], at(1000));
}

}  // namespace
}  // namespace vadavuv::explorer
