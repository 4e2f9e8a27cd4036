// File › Import Account Export… on a small Polar export (the benches' generator: a session three
// days ago, a year of nights and days): the provider chosen, the archive picked in the file
// picker, the import started and closed; the sessions and sleep explorers, opened and empty
// before, then show what it brought in without a refresh.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "export_generator.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

namespace vadavuv::test {
namespace {

using explorer::SessionExplorerPageWithDrawer;
using explorer::SleepExplorerPageWithDrawer;

qint64 countOf(JourneyDriver& app, const QString& table) {
  auto database = app.database();
  if (!database) return -1;
  const auto rows = database->select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
  return rows.empty() ? -1 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
}

// The nights the sleep explorer's side list holds, summed over its months.
int nightsListed(SleepExplorerPageWithDrawer* page) {
  int nights = 0;
  for (const auto& row : page->sideList()->model()->rows()) {
    if (row.header) nights += row.count;
  }
  return nights;
}

::testing::AssertionResult goToExplorer(JourneyDriver& app, const QString& page) {
  return app.isPhone() ? app.goByPagesSheet(page) : app.goBySidebar({"Explore", page});
}

class AccountExportJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AccountExportJourney, ItsSessionsAndNightsShowInTheOpenExplorers) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // One session, inside the sessions explorer's default four weeks; the nights and days of 2024.
  const std::int64_t threeDaysAgo =
      QDateTime(QDate::currentDate().addDays(-3), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  const bench::GeneratedExports exports =
      bench::generateExports(QDir(app.home()).filePath(QStringLiteral("exports")), 1, 1, 2024, threeDaysAgo);

  // Both explorers opened once, empty.
  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  auto* sessions = app.first<SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(sessions) << "the sessions explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !sessions->state()->isLoading(); }));
  EXPECT_TRUE(sessions->state()->sessionRows().empty());
  ASSERT_TRUE(goToExplorer(app, "Sleep"));
  auto* sleep = app.first<SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(sleep) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor([&] { return !sleep->sideList()->isShowingLoading(); }));
  EXPECT_EQ(nightsListed(sleep), 0);

  // File › Import Account Export…: Polar, all dates, the archive, Start Import, then Close.
  QString report;
  ASSERT_TRUE(app.withModals([&] { EXPECT_TRUE(app.goByMenu({"File", "Import Account Export…"})); },
                             {[&](QWidget* picker) { ASSERT_TRUE(app.click("Polar", picker)); },
                              [&](QWidget* dialog) {
                                auto* allDates = app.find<ui::VadavuvCheckbox>("historicalImportAllDates", dialog);
                                ASSERT_TRUE(allDates) << "the form offers no \"Import all available dates\"";
                                if (!allDates->value()) ASSERT_TRUE(app.click(allDates));
                                ASSERT_TRUE(allDates->value());
                                ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("historicalImportSelect", dialog)); },
                                                          [&](QWidget* files) { ASSERT_TRUE(app.chooseFile(files, exports.polarZip)); }));
                                ASSERT_TRUE(app.click("Start Import", dialog));
                                QWidget* close = app.find("historicalImportClose", dialog);
                                ASSERT_TRUE(close);
                                ASSERT_TRUE(app.waitFor([&] { return close->isEnabled() && visibleTextOf(close) == "Close"; }))
                                    << "the import did not end";
                                if (QWidget* shown = app.find("historicalImportReport", dialog)) report = visibleTextOf(shown);
                                ASSERT_TRUE(app.click(close));
                              }}));
  ASSERT_EQ(countOf(app, "training_sessions"), 1) << report.toStdString();
  ASSERT_EQ(countOf(app, "polar_sleeps"), 365) << report.toStdString();

  // The explorers show them; nothing was refreshed by hand.
  ASSERT_TRUE(goToExplorer(app, "Sessions"));
  ASSERT_EQ(app.first<SessionExplorerPageWithDrawer>(), sessions) << "the sessions explorer was built again";
  EXPECT_TRUE(app.waitFor([&] { return sessions->state()->sessionRows().size() == 1; }))
      << "the open sessions explorer lists " << sessions->state()->sessionRows().size() << " sessions";
  ASSERT_TRUE(goToExplorer(app, "Sleep"));
  ASSERT_EQ(app.first<SleepExplorerPageWithDrawer>(), sleep) << "the sleep explorer was built again";
  EXPECT_TRUE(app.waitFor([&] { return nightsListed(sleep) == 365; }))
      << "the open sleep explorer lists " << nightsListed(sleep) << " nights; it says \""
      << sleep->sideList()->emptyText().toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
