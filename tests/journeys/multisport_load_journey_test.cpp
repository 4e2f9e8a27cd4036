// A brick (a ride with power, then a run by heart rate, two sessions in one file) imported as a
// user imports it and opened again from the palette's session search: the effort section says the total is mixed
// and lists each leg's own load and kind; the legs' loads add up to the total.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>

#include <cmath>

#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/load/session_effort_section.h"
#include "journeys/training_file_steps.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "l10n/number_format.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Builds a training file of two back-to-back legs, imports it, and follows it through the palette
// to its details page, where the effort labels are read. The data decides the result: the ride's
// records carry power and the run's carry heart rate without power, so the legs are scored in
// different ways. The durations matter too, since the palette row is recognised by their sum. Each
// page is waited for before its widgets are read.
QString writeBrick(const QString& folder) {
  using namespace training::testing;
  constexpr int kRide = 900, kRun = 600;
  // Yesterday, cut down to a whole minute and turned into milliseconds: 125 s becomes 120 s, then
  // 120000.
  const std::int64_t start = (QDateTime::currentDateTimeUtc().addDays(-1).toSecsSinceEpoch() / 60) * 60 * 1000;
  // The run begins the moment the ride ends, 900000 ms after the start, with no gap between the
  // legs.
  const std::int64_t runStart = start + kRide * 1000LL;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
  // Totals follow from duration and speed: 900 s at 8 m/s is 7200 m, and below 600 s at 3.2 m/s is
  // 1920 m.
  f.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kRide)}, {ses::sport, i(2)}, {ses::sportProfileName, s("Bike")},
             {ses::totalDistance, r(kRide * 8.0)}});
  f.session({{ses::startTime, i(runStart)}, {ses::totalElapsedTime, r(kRun)}, {ses::sport, i(1)}, {ses::sportProfileName, s("Run")},
             {ses::totalDistance, r(kRun * 3.2)}});
  // One lap a leg, with the same start, duration and distance as its session.
  f.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kRide)}, {lapf::sport, i(2)}, {lapf::totalDistance, r(kRide * 8.0)}});
  f.lap({{lapf::startTime, i(runStart)}, {lapf::totalElapsedTime, r(kRun)}, {lapf::sport, i(1)}, {lapf::totalDistance, r(kRun * 3.2)}});
  // One record a second, the last at 899 s, so none shares its timestamp with the run's first
  // record at 900 s.
  for (int k = 0; k < kRide; ++k)
    f.record({{rec::timestamp, i(start + k * 1000LL)}, {rec::speed, r(8.0)}, {rec::distance, r(k * 8.0)},
              {rec::power, i(230)}, {rec::heartRate, i(142)}});
  // Distance starts from zero again, as it counts within the leg.
  for (int k = 0; k < kRun; ++k)
    f.record({{rec::timestamp, i(runStart + k * 1000LL)}, {rec::speed, r(3.2)}, {rec::distance, r(k * 3.2)},
              {rec::heartRate, i(150)}});
  return writeFitFile(f, folder, QStringLiteral("brick.fit"));
}

class MultisportLoadJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(MultisportLoadJourney, TheBricksLoadSaysItIsMixedAndShowsEachLeg) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeBrick(app.home())));
  ASSERT_FALSE(storedSessionId(app).isEmpty());
  ASSERT_TRUE(importNoticeGone(app));
  app.quiet();
  // Opened again from the store, its loads scored: the palette, "multisport", the brick's row.
  ASSERT_TRUE(app.openPaletteAndSearch(QStringLiteral("multisport")));
  ui::components::CommandDialog* palette = app.shownPalette();
  ASSERT_NE(palette, nullptr);
  ui::components::CommandRow* brick = nullptr;
  // Each try fires the palette's timers before looking through its rows, as the results may not be
  // there yet.
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers(palette);
    for (auto* row : palette->rows())
      if (JourneyDriver::isShown(row) && row->accessibleDescription().endsWith(QStringLiteral("25 min"))) brick = row;
    return brick != nullptr;
  })) << "the palette finds no brick";
  ASSERT_TRUE(app.click(brick));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details && JourneyDriver::isShown(details);
  })) << "the brick's page did not open";
  training::SessionEffortSection* effort = nullptr;
  // The section is looked up anew on each try and must have finished loading and hold its type
  // label before anything is read from it.
  ASSERT_TRUE(app.waitFor([&] {
    app.settle();
    effort = app.first<training::SessionEffortSection>(details);
    return effort && !effort->isLoading() && app.find("effortType", effort);
  })) << "the page shows no training load";
  // A missing label, or a widget that is no label, gives an empty text, so the comparison fails
  // instead of dereferencing null.
  const auto text = [&](const QString& name, QWidget* within) {
    auto* label = qobject_cast<QLabel*>(app.find(name, within));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(text("effortType", effort), "Mixed (TSS + TRIMP)");
  const auto legs = app.findAll("legLoad", effort);
  // Must stop the test on a wrong count, because the lines below index both legs.
  ASSERT_EQ(legs.size(), 2) << "the section lists no legs";
  EXPECT_EQ(text("legLoadKind", legs[0]), "Power-based (TSS)");
  EXPECT_EQ(text("legLoadKind", legs[1]), "HR-based (TRIMP)");
  QStringList first;
  for (auto* label : legs[0]->findChildren<QLabel*>()) first << label->text();
  EXPECT_TRUE(first.contains("Cycling")) << first.join(" | ").toStdString();
  // The legs' loads add up to the total the section shows (each written with one decimal).
  const double ride = l10n::parseNumber(text("legLoadValue", legs[0])).value_or(-1);
  // A text that is missing or does not parse becomes -1, which the checks for a positive load turn
  // into a failure.
  const double run = l10n::parseNumber(text("legLoadValue", legs[1])).value_or(-1);
  const double total = l10n::parseNumber(text("totalEffort", effort)).value_or(-1);
  EXPECT_GT(ride, 0);
  EXPECT_GT(run, 0);
  // Rounding can part the sum from the total by one tenth: 15.04 and 10.04 show as 15.0 and 10.0,
  // but their total 25.08 shows as 25.1. The extra 0.01 leaves room for floating point error.
  EXPECT_NEAR(ride + run, total, 0.11);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MultisportLoadJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
