/*
 * Follows the row menu's "Remove session" from a dashboard table down to the database. The fixture
 * registers the storage objects, a session is saved, the table's content is built from the
 * registry, and the menu entry is tapped while a hook answers the dialog. The session is then read
 * back from the store to see whether it is still there.
 */
#include "common_components/data_table/data_table_with_data_query.h"
#include "core/vadavuv_metric_query.h"
#include "dependency_injection/service_registry.h"
#include "features/home/dashboard_widget/widgets/widget_content_registry.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::home {
namespace {

// A dashboard's table widget as the application builds it, over a real training store.
class DashboardTableMenuTest : public fixtures::TrainingStorageTest {
 protected:
  // The base set-up comes first, since the objects registered here belong to the storage fixture.
  void SetUp() override {
    TrainingStorageTest::SetUp();
    registry.put<db::VadavuvDatabase>(db_);
    registry.put<duck::DuckDBService>(duck_);
    registry.put<athlete::AbstractAthleteSettingsRepository>(settings_);
    registry.put(std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{}, nullptr));
  }
  // The hook captures this fixture, so it is removed before anything is taken down. The registry
  // then lets go of the storage before the base class closes up.
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    registry.reset();
    TrainingStorageTest::TearDown();
  }

  // Device ids are cleared both on the session's main device and in its device list, so the
  // session is saved with devices that carry none.
  QString storedSession() {
    training::TrainingSession s = fixtures::multiSportSession();
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    training::saveTrainingSession(*db_, services())(s, {});
    return s.id;
  }

  // The row menu's "Remove session" of the table's content, chosen with the dialog answered.
  void removeFromTheTable(const QString& sessionId, bool confirm) {
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("sessions-table");
    spec.title = QStringLiteral("Sessions");
    spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::table);
    spec.data = ui::WidgetData(ui::AnalyticsQueryData{});
    QWidget screen;
    QWidget* content = WidgetContentRegistry::buildWidgetContent(registry, spec, {}, std::nullopt, false, &screen);
    auto* table = content->findChild<ui::components::DataTableWithDataQuery*>();
    // findChild() looks only below the content, so the case where the content is itself the table
    // is tried separately.
    if (!table) table = qobject_cast<ui::components::DataTableWithDataQuery*>(content);
    // A failed assertion leaves only this helper. The caller goes on, and its count of dialogs
    // then shows that nothing was asked.
    ASSERT_TRUE(table);
    const auto items = table->table()->config().menuItemsBuilder(Json{{"id", sessionId.toStdString()}});
    const auto remove = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "Remove session"; });
    ASSERT_NE(remove, items.end());
    // Must be set before the tap, because the dialog is answered as it opens. Action 1 confirms
    // the removal and 0 declines it.
    ui::VadavuvDialog::setOpenHookForTesting([this, confirm](QDialog* dialog) {
      ++asked;
      if (auto* d = qobject_cast<ui::VadavuvDialog*>(dialog)) d->chooseAction(confirm ? 1 : 0);
    });
    remove->onTap();
  }

  ServiceRegistry registry;
  int asked = 0;
};

// Declining comes first: the session has to survive it for the second round to have something to
// delete.
TEST_F(DashboardTableMenuTest, RemoveSessionAsksAndThenDeletesTheSession) {
  const QString id = storedSession();
  removeFromTheTable(id, false);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(training::getTrainingSessionById(*db_, services(), id)().has_value());

  removeFromTheTable(id, true);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(training::getTrainingSessionById(*db_, services(), id)().has_value());
}

}  // namespace
}  // namespace vadavuv::home
