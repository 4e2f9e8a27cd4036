// A ride with pedalling dynamics imported as a user imports it, then opened again from the store
// as the sessions explorer opens it (its row's "Open Details" on a desktop; the palette's session
// search on a phone, which has no row menu there): the page's biomechanics read torque
// effectiveness and pedal smoothness in per cent, the means of the file's two sides.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <cmath>

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

namespace vadavuv::test {
namespace {

// Length of the ride in seconds, with one record per second. The sums in percentOf divide by it,
// and the "20 min" that openFromPalette looks for is this value over 60, so the two must change
// together.
constexpr int kSeconds = 1200;
// The four side functions vary with the second k, so a mean differs from a single sample. Over
// 1200 seconds the left torque averages 84.75 and the right 85.5; the left smoothness averages
// 21.875 and the right stays at 24.
double leftTorque(int k) { return k % 2 ? 84.0 : 85.5; }
double rightTorque(int k) { return k % 3 ? 86.0 : 84.5; }
double leftSmoothness(int k) { return k % 4 ? 21.5 : 23.0; }
double rightSmoothness(int) { return 24.0; }

// Builds the ride in memory from the side functions and returns the result of writing it into the
// folder, which the test hands straight to the import.
QString writeRide(const QString& folder) {
  using namespace training::testing;
  // Record field numbers of the FIT profile for the per-side values, which are written in per
  // cent, not as fractions.
  constexpr int kLeftTorque = 43, kRightTorque = 44, kLeftSmoothness = 45, kRightSmoothness = 46;
  // Whole seconds are cut down to the minute by integer division, then turned into milliseconds:
  // 125 s becomes 120 s, then 120000. The records below step by 1000 in the same unit.
  const std::int64_t start = (QDateTime::currentDateTimeUtc().addDays(-2).toSecsSinceEpoch() / 60) * 60 * 1000;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
  for (int k = 0; k < kSeconds; ++k)
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::heartRate, i(140)}, {rec::distance, r(k * 8.0)},
                {rec::speed, r(8.0)}, {rec::power, i(220)}, {kLeftTorque, r(leftTorque(k))},
                {kRightTorque, r(rightTorque(k))}, {kLeftSmoothness, r(leftSmoothness(k))},
                {kRightSmoothness, r(rightSmoothness(k))}});
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kSeconds)}, {lapf::totalDistance, r(kSeconds * 8.0)}});
  // Sport 2 is cycling in FIT, and "cycling" is the word openFromPalette searches for.
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kSeconds)}, {ses::sport, i(2)},
               {ses::sportProfileName, s("Road")}, {ses::totalDistance, r(kSeconds * 8.0)}});
  return writeFitFile(fit, folder, QStringLiteral("pedalling_ride.fit"));
}

// The two sides' session means, their mean, in whole per cent.
QString percentOf(double (*left)(int), double (*right)(int)) {
  double l = 0, r = 0;
  for (int k = 0; k < kSeconds; ++k) {
    l += left(k);
    r += right(k);
  }
  return QString::number(std::llround((l / kSeconds + r / kSeconds) / 2)) + QStringLiteral("%");
}

// Desktop: Explore › Sessions, the ride's row menu, "Open Details".
training::TrainingSessionDetails* openFromExplorer(JourneyDriver& app) {
  if (!app.goBySidebar({"Explore", "Sessions"})) return nullptr;
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  if (!page) return nullptr;
  auto* state = page->state();
  // Exactly one row is expected, since the test imports a single ride; the click further down
  // relies on it by taking row 0.
  if (!app.waitFor([&] { return !state->table().isLoading() && state->table().rows().size() == 1; })) return nullptr;
  app.settle();
  ui::VadavuvDataTableWithColumnSelector* table = nullptr;
  // Several tables may carry this object name, so only one that is shown is taken.
  for (auto* t : page->findChildren<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable")))
    if (JourneyDriver::isShown(t)) table = t;
  if (!table) return nullptr;
  QTableView* view = table->table()->view();
  const auto& columns = table->table()->columns();
  // The menu column is found by its kind, so reordering the columns does not break the step; its
  // position then serves as the model column.
  const auto menu = std::find_if(columns.begin(), columns.end(),
                                 [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::menu; });
  if (menu == columns.end()) return nullptr;
  const int at = static_cast<int>(menu - columns.begin());
  // The first callback opens the row menu and the second clicks inside it. The assertions sit in
  // lambdas returning void because ASSERT macros cannot be used in a function that returns a
  // pointer.
  if (!app.withModal([&] { ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(view->model()->index(0, at)).center())); },
                     [&](QWidget* popup) { ASSERT_TRUE(app.click("Open Details", popup)); }))
    return nullptr;
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details && JourneyDriver::isShown(details);
  });
  return details;
}

// Phone: the palette, "cycling" typed, the ride's row tapped.
training::TrainingSessionDetails* openFromPalette(JourneyDriver& app) {
  if (!app.openPaletteAndSearch(QStringLiteral("cycling"))) return nullptr;
  ui::components::CommandDialog* palette = app.shownPalette();
  if (!palette) return nullptr;
  ui::components::CommandRow* ride = nullptr;
  app.waitFor([&] {
    // The palette's timers are fired on every poll, and its rows are read afresh afterwards.
    app.fireTimers(palette);
    for (auto* row : palette->rows())
      if (JourneyDriver::isShown(row) && row->accessibleDescription().endsWith(QStringLiteral("20 min"))) ride = row;
    return ride != nullptr;
  });
  if (!ride || !app.click(ride)) return nullptr;
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details && JourneyDriver::isShown(details);
  });
  return details;
}

class BiomechanicsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(BiomechanicsJourney, ARideOpenedFromTheStoreReadsItsPedallingInPerCent) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeRide(app.home())));
  ASSERT_FALSE(storedSessionId(app).isEmpty());
  ASSERT_TRUE(importNoticeGone(app));
  app.quiet();
  // The window form decides the route; both helpers return null when a step fails, which the next
  // assertion reports.
  training::TrainingSessionDetails* details = app.isPhone() ? openFromPalette(app) : openFromExplorer(app);
  ASSERT_NE(details, nullptr) << "the stored ride's page did not open";
  app.settle();
  auto* section = app.waitForFirst<training::SessionBiomechanicsSection>(details);
  ASSERT_NE(section, nullptr) << "the page opened from the store shows no biomechanics";
  QStringList texts;
  for (auto* label : section->findChildren<QLabel*>())
    if (JourneyDriver::isShown(label)) texts << label->text();
  const QString torque = percentOf(leftTorque, rightTorque);
  const QString smoothness = percentOf(leftSmoothness, rightSmoothness);
  // Pins the computed expectation to a literal, so a slip in percentOf or the side functions
  // cannot pass unnoticed.
  ASSERT_EQ(torque, "85%");
  EXPECT_TRUE(texts.contains(torque)) << texts.join(" | ").toStdString();
  // Neither side alone would round to this 23%: the left gives 22% and the right 24%.
  EXPECT_TRUE(texts.contains(smoothness)) << texts.join(" | ").toStdString();
  // A fraction such as 0.85 rounded to a whole per cent would read "1%". The list's contains
  // compares whole label texts, so "21%" would not match.
  EXPECT_FALSE(texts.contains(QStringLiteral("1%"))) << texts.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, BiomechanicsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
