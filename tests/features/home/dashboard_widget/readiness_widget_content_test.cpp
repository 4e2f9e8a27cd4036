/*
 * Drives the readiness widget from a supplied sleep loader through to its labels and factor bars.
 * Loading begins when the content is constructed and its result arrives through the event loop, so
 * the tests pump events until the state leaves loading. The cases cover a scored day, the colour
 * bands, a loader that throws, and a content deleted before its result arrives.
 */
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"

#include "features/wellness/readiness/readiness_data_source.h"
#include "support/event_driving.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::home {
namespace {

using wellness::ReadinessSleep;

std::shared_ptr<wellness::ReadinessDataSource> readinessSourceOf(wellness::ReadinessSleepLoader loader) {
  return std::make_shared<wellness::ReadinessDataSource>(std::move(loader), nullptr);
}

// Tonight's sleep only: a short night, HRV far below the default baseline.
std::vector<ReadinessSleep> readinessShortNight(const QDateTime& from, const QDateTime&) {
  // The requested range starts 30 days back, so this is its last day. Deriving it from the range
  // keeps the data independent of the clock.
  const QDateTime today = from.addDays(30);
  return {ReadinessSleep{today, 21'600, 70, 20, 62}};
}

TEST(ReadinessWidgetContentTest, AScoredDayShowsItsBarsTheFirstInsightAndNoNoteFromTwoFactorsOn) {
  ReadinessWidgetContent content(readinessSourceOf(readinessShortNight));
  ASSERT_TRUE(test::pumpUntil([&] { return content.state() != ReadinessWidgetContent::State::loading; }));
  test::processPendingEvents();
  ASSERT_EQ(content.state(), ReadinessWidgetContent::State::content);
  const auto& score = *content.score();
  // Sleep 63 (70 cut by a tenth), HRV 40, resting heart rate 100: (18.9 + 12 + 20) / 0.8.
  EXPECT_EQ(score.score, 64);
  EXPECT_EQ(content.findChild<QLabel*>("readinessLevel")->text(), QStringLiteral("Good"));
  const auto bars = content.findChildren<QWidget*>("readinessFactorBar");
  // Three factors have data and get a bar, the fourth is marked as missing. The score divides by
  // the weights present, 0.3 + 0.3 + 0.2 = 0.8, so a missing factor does not pull it down: 50.9 /
  // 0.8 = 63.6, shown as 64.
  ASSERT_EQ(bars.size(), 3);
  EXPECT_EQ(content.findChildren<QLabel*>("readinessFactorMissing").size(), 1);
  EXPECT_EQ(content.findChild<QLabel*>("readinessInsight")->text(), score.insights.front());
  // Without a second insight the check above could not show that just the first is displayed.
  EXPECT_GT(score.insights.size(), 1);
  EXPECT_EQ(content.findChild<QLabel*>("readinessLimitedData"), nullptr);  // confidence 0.75
}

TEST(ReadinessWidgetContentTest, BandsColourTheBarsAsTheLevels) {
  struct Case {
    int subScore;
    unsigned color;
  };
  // The values sit on the edges of the bands: 80 is the lowest green and 39 the highest red, with
  // 79 yellow and 40 orange.
  for (const Case& c : {Case{80, 0xFF4CAF50u}, Case{79, 0xFFFFEB3Bu}, Case{40, 0xFFFF9800u}, Case{39, 0xFFF44336u}})
    EXPECT_EQ(readinessFactorColor(c.subScore), c.color) << c.subScore;
}

TEST(ReadinessWidgetContentTest, AFailedSleepReadShowsNoDataAndAContentGoneEarlyTakesNoUpdate) {
  ReadinessWidgetContent failing(
      readinessSourceOf([](const QDateTime&, const QDateTime&) -> std::vector<ReadinessSleep> { throw std::runtime_error("locked"); }));
  ASSERT_TRUE(test::pumpUntil([&] { return failing.state() != ReadinessWidgetContent::State::loading; }));
  // The loader's exception ends as a state and a text; it does not escape into the event loop.
  EXPECT_EQ(failing.state(), ReadinessWidgetContent::State::failed);
  EXPECT_EQ(failing.errorText(), QStringLiteral("Failed to load readiness data"));
  EXPECT_NE(failing.findChild<QWidget*>("readinessNoData"), nullptr);

  auto* gone = new ReadinessWidgetContent(readinessSourceOf(readinessShortNight));
  delete gone;  // the calculation may still run; its result reaches nobody
  // Gives a late result the chance to arrive; the test passes by surviving this call.
  test::processPendingEvents();
}

}  // namespace
}  // namespace vadavuv::home
