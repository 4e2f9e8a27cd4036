// A Polar account export imported as a user imports it (File › Import Account Export…), its ride
// opened from the sessions explorer's row menu: the laps table's "Max Speed (km/h)" reads the
// ride's own top speed (its samples' 28.8 km/h), and not that figure times 3.6 (a lap keeps its
// speeds in m/s, as a FIT file's laps do).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QTableView>
#include <QTableWidget>

#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/account_export_steps.h"
#include "journeys/dropdown_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

// The sessions explorer's first row opened by its menu's "Open Details".
training::TrainingSessionDetails* openExplorersFirstRow(JourneyDriver& app) {
  const auto went = app.isPhone() ? app.goByPagesSheet("Sessions") : app.goBySidebar({"Explore", "Sessions"});
  if (!went) {
    ADD_FAILURE() << went.message();
    return nullptr;
  }
  QWidget* table = app.waitForWidget("explorerTable");
  auto* view = table ? table->findChild<QTableView*>() : nullptr;
  if (!view || !app.waitFor([&] { return view->model()->rowCount() > 0; })) return nullptr;
  app.settle();
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  EXPECT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(QStringLiteral("Open Details"), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>(app.window())) != nullptr; });
  return details;
}

class PolarLapSpeedJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PolarLapSpeedJourney, TheLapsMaxSpeedIsTheRidesTopSpeed) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report)) << report.toStdString();
  // The benches' generator writes every speed sample of its rides as 28.8 km/h: that is the top.
  const double topKmh = 28.8;

  training::TrainingSessionDetails* details = openExplorersFirstRow(app);
  ASSERT_TRUE(details) << "the explorer's row menu opens no details page";
  training::SessionLapsTable* laps = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (laps = app.first<training::SessionLapsTable>(details)) != nullptr; }))
      << "the details page shows no laps";
  app.settle();
  QTableWidget* table = laps->table();
  const QString maxSpeed = QStringLiteral("Max Speed (km/h)");
  if (lapsColumnOf(table, maxSpeed) < 0) {
    // A phone starts with the fixed columns: the column is added from "Add column".
    auto* dropdown = app.find<ui::VadavuvDropdownButton>("addColumnDropdown", laps);
    ASSERT_TRUE(dropdown) << "the laps table offers no \"Add column\"";
    ASSERT_TRUE(dropdown->isPhoneForm());
    ASSERT_TRUE(pickFromDropdown(app, dropdown, maxSpeed, "\"Add column\""));
    ASSERT_TRUE(app.waitFor([&] { return lapsColumnOf(table, maxSpeed) >= 0; }));
    app.settle();
  }
  const int column = lapsColumnOf(table, maxSpeed);
  ASSERT_GE(column, 0);
  ASSERT_GE(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, column)->text(), QString::number(topKmh, 'f', 1));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PolarLapSpeedJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
