#include <gtest/gtest.h>

#include "features/training/data/save_session.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QWidget>

namespace vadavuv::training {
namespace {

class TableRowMenuTest : public fixtures::TrainingStorageTest {
 protected:
  TrainingSession stored() {
    TrainingSession s = fixtures::multiSportSession();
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

  removeSessionAfterConfirmation(&screen, deps(false), row, [&] { ++refreshed; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(getTrainingSessionById(*db_, services(), s.id)().has_value());
  EXPECT_EQ(refreshed, 0);

  removeSessionAfterConfirmation(&screen, deps(true), row, [&] { ++refreshed; });
  EXPECT_FALSE(getTrainingSessionById(*db_, services(), s.id)().has_value());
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
  d.tags->insertAbstractTag(race);
  QWidget screen;
  const auto services = tableRowMenuServices(&screen, d);
  const auto types = services.tagTypes();
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].name, "race");
  const QDateTime at(QDate(2024, 3, 2), QTime(8, 0));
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
  EXPECT_EQ(onSession[0].name, "race");
  services.removeTag("tag-1");
  EXPECT_TRUE(services.tagsForSession(s.id).empty());
}

}  // namespace
}  // namespace vadavuv::training
