// Three rides of the last few days imported as a user imports them, then Home's Performance
// Management widget: its fitness, fatigue and form are the impulse-response averages of the
// stored loads, starting from nothing before the first ride, with the rest days in between.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>

#include "data/duckdb/duckdb_service.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/home/home_page.h"
#include "features/training/load/training_load_repository.h"
#include "l10n/number_format.h"
#include "support/journey_driver.h"
#include "dashboard_widget_steps.h"
#include "training_file_steps.h"

namespace vadavuv::test {
namespace {

class FitnessSeriesJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(FitnessSeriesJourney, PerformanceWidgetShowsFitnessBuiltFromNothingOverTheImportedRides) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  const std::vector<int> daysAgo{4, 3, 1};
  QTemporaryDir files;
  for (std::size_t k = 0; k < daysAgo.size(); ++k) {
    const QDateTime start(today.addDays(-daysAgo[k]), QTime(7, 0));
    const QString path = writeSportFit(files.path(), start.toMSecsSinceEpoch(), QStringLiteral("ride_%1.fit").arg(k), 2,
                                       12000 + 1000.0 * k);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(importTrainingFile(app, path));
  }
  ASSERT_TRUE(app.waitFor([&] {
    auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions"));
    return !rows.empty() && db::sqlValueToString(rows[0].value(u"n")).toLongLong() == 3;
  })) << "the three rides were not all imported";
  app.fireTimers();
  app.settle();

  // The loads the imports stored, one per ride day.
  auto analytical = app.analytical();
  ASSERT_TRUE(analytical);
  const training::DailyValues loads = training::TrainingLoadRepository(*analytical).getDailyEfforts(
      training::localMidnightOf(today.addDays(-30)), DateTime::now());
  ASSERT_EQ(loads.size(), daysAgo.size());
  for (const auto& [day, load] : loads) EXPECT_GT(load, 10.0) << day.toString().toStdString();

  // Both averages from 0 before the first ride, one step a calendar day through today:
  // v += (load - v) * 2 / (span + 1).
  double atl = 0.0, ctl = 0.0;
  for (QDate d = loads.begin()->first; d <= today; d = d.addDays(1)) {
    const double load = training::valueAt(loads, d);
    atl += (load - atl) * 2.0 / 8.0;
    ctl += (load - ctl) * 2.0 / 43.0;
  }

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Performance Management");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  app.settle();
  QWidget* pane = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (pane = app.find("formValue", home)) != nullptr; }))
      << "the Performance Management widget shows no figures";
  pane = pane->parentWidget();
  while (pane && pane->objectName() != QStringLiteral("pmcWidgetContent")) pane = pane->parentWidget();
  ASSERT_TRUE(pane);
  const auto tiles = app.findAll("metricTileValue", pane);
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(qobject_cast<QLabel*>(tiles[0])->text(), QString::number(ctl, 'f', 0)) << "fitness " << ctl;
  EXPECT_EQ(qobject_cast<QLabel*>(tiles[1])->text(), QString::number(atl, 'f', 0)) << "fatigue " << atl;
  const double form = ctl - atl;
  EXPECT_EQ(app.find<QLabel>("formValue", pane)->text(),
            (form >= 0 ? QStringLiteral("+") : QString()) + l10n::formatFixed(form, 1));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, FitnessSeriesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
