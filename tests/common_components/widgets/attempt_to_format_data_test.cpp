/*
 * Pins the display texts made from raw metric values, the chip that names a data source, and the
 * hover card of LabeledData. The formatting cases pair a metric key with a value, since the key,
 * its provider prefix and the value's numeric type all affect the text.
 */
#include <gtest/gtest.h>

#include "common_components/data_display/attempt_to_format_data.h"
#include "common_components/data_display/labeled_data.h"

#include <QApplication>
#include <QDateTime>

#include <limits>

namespace vadavuv::ui::components {
namespace {

TEST(AttemptToFormatVariableData, TextsByKey) {
  // Built from local time, so the expected 23:15 does not depend on the machine's time zone.
  const qint64 local2315 = QDateTime(QDate(2024, 6, 1), QTime(23, 15)).toMSecsSinceEpoch();
  struct Case {
    const char* key;
    QVariant value;
    const char* text;
  };
  // Whole and fractional inputs differ: 12.3 gives 12.30 but the integer 12 stays 12. Durations
  // are in seconds and drop fractions, so 27000 is 07:30:00 and 59.9 is 00:00:59. Clock hours
  // round to the minute and wrap at 24: 7.999 becomes 08:00 and 25.0 becomes 01:00.
  const std::vector<Case> cases = {
      {"training.distance", 12.3, "12.30"},
      {"training.distance", 0.05, "0.0500"},
      {"training.distance", 0.0, "0.00"},
      {"training.distance", 12, "12"},
      {"polar.training.distance", 10.0, "10.00"},
      {"polar.training.distance", 5, "5"},
      {"training.total_distance", 5, "5.00"},
      {"sleep.duration", 27000, "07:30:00"},
      {"sleep.start_time", local2315, "23:15"},
      {"sleep.start_time_from_midnight_hours", 7.5, "7.50"},
      {"polar.sleep.start_time_from_midnight_hours", 7.5, "07:30"},
      {"polar.sleep.start_time_from_midnight_hours", 7.999, "08:00"},
      {"polar.sleep.end_time_from_midnight_hours", 25.0, "01:00"},
      {"polar.sleep.start_time_from_midnight_minutes", 90, "01:30"},
      {"duration", 3725, "01:02:05"},
      {"training.duration", 59.9, "00:00:59"},
      {"latency", 900, "0h 15m"},
      {"stress_high", 125, "2h 5m"},
      {"speed_max", 36.0, "36.00 km/h"},  // stored in km/h, not m/s
      {"speed_max", 10, "10"},
      {"training.speed_avg.average", 3.25, "3.25"},
      {"polar.training.speed_avg.max", 12.6, "12.60 km/h"},
      {"a.b.c.d.max", 0.5, "0.50"},
      {"duration", std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {"sleep.start_time", QString("late"), "late"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(attemptToFormatVariableData(c.key, c.value), c.text) << c.key << " " << c.value.toString().toStdString();
  }
}

TEST(IntegrationChip, NamesTheSourceInUpperCase) {
  EXPECT_EQ(IntegrationChip("oura").text(), "OURA");
  EXPECT_EQ(IntegrationChip("intervals").text(), "INTERVALS.ICU");
  EXPECT_EQ(IntegrationChip("whoop").text(), "WHOOP");
  // An explicit label replaces the source name and is upper-cased too.
  EXPECT_EQ(IntegrationChip("oura", QString("Ring")).text(), "RING");
}

// Whether a value's hover card stands on the screen (a window of its own, as a tool tip is).
bool hoverCardShown() {
  // The scan covers the whole application, so a card left open by any other LabeledData would also
  // count.
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "labeledDataHoverCard" && w->isVisible()) return true;
  }
  return false;
}

TEST(LabeledData, HoverCardOnlyWithAnAverage) {
  LabeledData plain("Distance", "12 km");
  plain.resize(100, 40);
  plain.setHovered(true);
  EXPECT_TRUE(plain.isHovered());
  EXPECT_FALSE(hoverCardShown());

  LabeledData withAverage("Distance", "12 km", QString("10 km"));
  withAverage.resize(100, 40);
  withAverage.setHovered(true);
  EXPECT_TRUE(hoverCardShown());
  EXPECT_EQ(withAverage.hoverCardText(), "Distance: 12 km\nAverage this month: 10 km");
  const QRect card = withAverage.hoverCardRect();
  EXPECT_EQ(card.left(), -24);
  EXPECT_EQ(card.height(), 62);
  // QRect::bottom() is top + height - 1, hence the + 1. With a height of 62 the card's top is 106
  // - 62 = 44, just past the widget's height of 40.
  EXPECT_EQ(card.bottom() + 1, 40 + 66);
  withAverage.setHovered(false);
  EXPECT_FALSE(hoverCardShown());
}

}  // namespace
}  // namespace vadavuv::ui::components
