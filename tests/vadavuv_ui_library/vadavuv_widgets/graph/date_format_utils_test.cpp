/*
 * Checks the date helpers behind the graph's x axis: ISO week numbers and their Mondays, the date
 * part of a pattern, and the label for a value on each kind of axis. Expected texts are English.
 * Times are built as local times and turned into milliseconds, so the labels match only if the
 * formatter converts back to local time.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include <limits>

namespace vadavuv::ui::graph {
namespace {

TEST(DateFormatUtils, IsoWeekByCalendarDays) {
  struct Case {
    QDateTime date;
    IsoWeek expected;
  };
  // An ISO week belongs to the year that holds its Thursday. Sunday 3 January 2021 is therefore
  // still in week 53 of 2020, and Monday 30 December 2024 is already in week 1 of 2025.
  const std::vector<Case> cases = {
      {QDateTime(QDate(2020, 12, 31), QTime(12, 0)), {53, 2020}},
      {QDateTime(QDate(2021, 1, 3), QTime(12, 0)), {53, 2020}},
      {QDateTime(QDate(2026, 1, 1), QTime(12, 0)), {1, 2026}},
      {QDateTime(QDate(2024, 12, 30), QTime(0, 0)), {1, 2025}},
      // Just after midnight in summer time, after the spring change: the same week as at noon.
      {QDateTime(QDate(2024, 7, 1), QTime(0, 30)), {27, 2024}},
      {QDateTime(QDate(2024, 7, 1), QTime(12, 0)), {27, 2024}},
  };
  for (const auto& c : cases) EXPECT_EQ(getIsoWeekAndYear(c.date), c.expected) << c.date.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(mondayOfIsoWeek(1, 2025), QDate(2024, 12, 30));
  EXPECT_EQ(mondayOfIsoWeek(53, 2020), QDate(2020, 12, 28));
}

TEST(DateFormatUtils, DateOnlyFormat) {
  // The time part goes together with the space before it, but a pattern with nothing except time
  // comes back unchanged rather than empty.
  const std::vector<std::pair<QString, QString>> cases = {
      {"dd.MM.yyyy HH:mm", "dd.MM.yyyy"}, {"HH:mm", "HH:mm"},       {"dd/MM/yyyy", "dd/MM/yyyy"},
      {"h:mm a", "h:mm a"},               {"MMM d, yyyy h:mm a", "MMM d, yyyy"}, {"yyyy-MM-dd HH:mm:ss.SSS", "yyyy-MM-dd"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(getDateOnlyFormat(in), out) << in.toStdString();
}

TEST(DateFormatUtils, AxisLabelsByAxisType) {
  const QDateTime noon(QDate(2023, 11, 14), QTime(12, 0));
  const Json ms = noon.toMSecsSinceEpoch();
  const std::optional<QString> none;
  // Holds both date and time, so the cases show which axes cut it down, use it whole or ignore it.
  const std::optional<QString> theme = QString("dd.MM.yyyy HH:mm");
  struct Case {
    Json value;
    XAxisType type;
    std::optional<QString> pattern;
    QString expected;
  };
  // A date axis keeps only the date part of the pattern, an hour axis uses all of it, and month
  // and week axes print M3 or W1 regardless. Text, NaN, infinity, and a number on a category axis
  // without a pattern give the caller's fallback, "default" here.
  const std::vector<Case> cases = {
      {ms, XAxisType::date, none, "Nov 14, 2023"},
      {Json(static_cast<double>(ms.get<qint64>()) + 0.7), XAxisType::date, none, "Nov 14, 2023"},
      {ms, XAxisType::date, theme, "14.11.2023"},
      {ms, XAxisType::hour, theme, "14.11.2023 12:00"},
      {ms, XAxisType::hour, none, "12:00"},
      {ms, XAxisType::intraDay, none, "12:00:00"},
      {QDateTime(QDate(2024, 3, 20), QTime(8, 0)).toMSecsSinceEpoch(), XAxisType::month, theme, "M3"},
      {QDateTime(QDate(2024, 12, 30), QTime(0, 0)).toMSecsSinceEpoch(), XAxisType::week, none, "W1"},
      {"Running", XAxisType::category, theme, "default"},
      {ms, XAxisType::category, none, "default"},
      {ms, XAxisType::category, theme, "14.11.2023 12:00"},
      {std::numeric_limits<double>::quiet_NaN(), XAxisType::date, none, "default"},
      {std::numeric_limits<double>::infinity(), XAxisType::date, none, "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatGraphXAxisValue(c.value, c.type, "default", c.pattern), c.expected) << c.value.dump();
  }
  // The axis format without a pattern is shorter than the single label above: "MMM dd" has no
  // year, while the label reads "Nov 14, 2023".
  EXPECT_EQ(getGraphAxisDateFormat(XAxisType::date, none), QString("MMM dd"));
  EXPECT_EQ(getGraphAxisDateFormat(XAxisType::date, theme), QString("dd.MM.yyyy"));
  EXPECT_EQ(getGraphAxisDateFormat(XAxisType::minute, theme), theme);
  // Week labels are not made from a date pattern, so there is none to return even when the theme
  // has one.
  EXPECT_FALSE(getGraphAxisDateFormat(XAxisType::week, theme).has_value());
}

}  // namespace
}  // namespace vadavuv::ui::graph
