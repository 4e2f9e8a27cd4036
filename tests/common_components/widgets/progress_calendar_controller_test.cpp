/*
 * Takes the progress calendar from rows to screen: range normalising, rows turned into day inputs,
 * loading with tags, the editor and the host widget. A controller built from a query spec gets its
 * range through updateWidget or showRange, loads sessions and tags for it, and exposes
 * calendarInputs or an error text. The fake engine and the tag source stay shared with the test,
 * which switches their failures on and off between loads. Apart from the dropped-load test,
 * queries run in place, so a result can be read right after the call that asked for it.
 */
#include <gtest/gtest.h>

#include "common_components/progress_calendar/progress_calendar_editor.h"
#include "common_components/progress_calendar/progress_calendar_with_query.h"
#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "common_components/query/widget_query_scope.h"
#include "fake_engine.h"
#include "support/drawn_items.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"
#include "widget_specs.h"

namespace vadavuv::ui::components {
namespace {

using testing::localTime;
using testing::makeEngine;
using testing::querySpec;
using testing::when;

// The false makes a load finish inside the call that starts it. The fixed now, noon on 20 March
// 2024, keeps ranges that depend on today the same on whatever day the tests run.
const WidgetQueryOptions kCalendarInPlace{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};

ui::WidgetPresentation progressCalendarPresentation(CalendarType type = CalendarType::monthly, double target = 80) {
  ui::ProgressCalendarPresentation p;
  p.target = target;
  p.limitType = LimitType::moreThan;
  p.calendarType = type;
  return ui::WidgetPresentation(p);
}

// Tags of the days asked for, in stored order; fails on demand.
class CalendarDayTags : public core::TagSource {
 public:
  std::vector<core::QueryTag> tags;
  // Read at the next tagsForDateRange call, so a test can flip it between two loads of one
  // controller.
  bool fail = false;
  std::vector<core::QueryTag> tagsForSessions(const QStringList&) override { return {}; }
  // The dates asked for are ignored: a tag of 2 March comes back for an April load too, so putting
  // tags on the right day is left to the controller.
  std::vector<core::QueryTag> tagsForDateRange(const DateTime&, const DateTime&) override {
    if (fail) throw std::runtime_error("tags gone");
    return tags;
  }
  QStringList tagNameSuggestions() override { return {}; }
};

// The name serves as both id and type code, and the days are stored as local midnights, so a test
// can recognise a tag by its name alone.
core::QueryTag calendarTagOn(const QString& name, QDate start, QDate end) {
  core::QueryTag t;
  t.id = name;
  t.tagTypeCode = name;
  t.color = "#ff0000";
  t.startDay = DateTime::fromQDateTime(QDateTime(start, QTime(0, 0)));
  t.endDay = DateTime::fromQDateTime(QDateTime(end, QTime(0, 0)));
  return t;
}

TEST(ProgressCalendarRange, NormalisedToTheStartsMonthOrYear) {
  struct Case {
    QDate start, end;
    CalendarType type;
    QDate first, last;
  };
  // The range's start picks the period and its end is ignored: 20 March to 10 May becomes 1 to 31
  // March, or the whole of 2025 when yearly. The last two cases cover a leap February, ending on
  // the 29th, and a December that must not run over into January.
  const std::vector<Case> cases = {
      {QDate(2025, 3, 20), QDate(2025, 5, 10), CalendarType::monthly, QDate(2025, 3, 1), QDate(2025, 3, 31)},
      {QDate(2025, 3, 20), QDate(2025, 5, 10), CalendarType::yearly, QDate(2025, 1, 1), QDate(2025, 12, 31)},
      {QDate(2024, 2, 10), QDate(2024, 2, 11), CalendarType::monthly, QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {QDate(2026, 12, 5), QDate(2027, 1, 5), CalendarType::monthly, QDate(2026, 12, 1), QDate(2026, 12, 31)},
  };
  for (const auto& c : cases) {
    const auto r = normalizeDateRangeForCalendarType({QDateTime(c.start, QTime(9, 0)), QDateTime(c.end, QTime(9, 0))}, c.type);
    EXPECT_EQ(r.start, QDateTime(c.first, QTime(0, 0))) << c.start.toString().toStdString();
    // The end is the last second of the last day, not the next midnight, so rows late on that day
    // still belong to the period.
    EXPECT_EQ(r.end, QDateTime(c.last, QTime(23, 59, 59))) << c.start.toString().toStdString();
  }
  // Month and day are not padded: the key is 2025-3-7, not 2025-03-07. Code that looks a day up by
  // key has to build it the same way.
  EXPECT_EQ(calendarDayKey(QDate(2025, 3, 7)), "2025-3-7");
}

TEST(ProgressCalendarRows, ValuesTagsAndSkippedRows) {
  auto spec = querySpec("pc", "sleep.score", progressCalendarPresentation());
  ui::AnalyticsQueryData two = *spec.data.analyticsQuery();
  // With two metrics in the query the calendar uses the first: below, the label is sleep.score and
  // the value 70, not the duration 3.
  two.metrics.push_back(ui::QueryMetric{"m2", "sleep.duration"});
  spec.data = ui::WidgetData(two);
  ProgressCalendarWithQueryController c(spec, nullptr, nullptr, kCalendarInPlace);
  // Five rows give three inputs. 3 March and 6 March are kept, the second although it has no
  // score, and exactly one of the null and text rows is kept, with value 0. The undated row has no
  // day to go to, so its 50 appears nowhere.
  const std::vector<Json> rows = {
      Json{{"date", when(localTime(2024, 3, 3))}, {"sleep.score", 70}, {"sleep.duration", 3}},
      Json{{"date", when(localTime(2024, 3, 4))}, {"sleep.score", nullptr}},
      Json{{"date", when(localTime(2024, 3, 5))}, {"sleep.score", "high"}},
      Json{{"sleep.score", 50}},
      Json{{"date", when(localTime(2024, 3, 6))}},
  };
  const auto inputs = c.convertToCalendarInputs(
      rows, {calendarTagOn("Sick", QDate(2024, 3, 3), QDate(2024, 3, 5)), calendarTagOn("Travel", QDate(2024, 3, 3), QDate(2024, 3, 3))});
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[0].value, 70);
  EXPECT_EQ(inputs[0].target, 80);
  EXPECT_EQ(inputs[0].label, "sleep.score");
  EXPECT_EQ(inputs[0].limitType, LimitType::moreThan);
  // Both tags start on 3 March, so both land on that input, in the order the source gave them.
  ASSERT_EQ(inputs[0].tags.size(), 2u);
  EXPECT_EQ(inputs[0].tags[0].name(), "Sick");
  EXPECT_EQ(inputs[0].tags[1].name(), "Travel");
  EXPECT_EQ(inputs[1].value, 0.0);
  EXPECT_TRUE(inputs[1].tags.empty()) << "a tag spanning days belongs to its start day";
  EXPECT_EQ(inputs[2].date.date(), QDate(2024, 3, 6));

  // A spec holding a chart presentation has no calendar settings to read, so the controller falls
  // back to a monthly calendar, target 0 and lessThan instead of failing.
  ProgressCalendarWithQueryController other(querySpec("x", "sleep.score", ui::WidgetPresentation::defaultFor(WidgetView::chart)),
                                            nullptr, nullptr, kCalendarInPlace);
  EXPECT_EQ(other.configuration().calendarType, CalendarType::monthly);
  EXPECT_EQ(other.configuration().target, 0);
  EXPECT_EQ(other.configuration().limitType, LimitType::lessThan);
  EXPECT_FALSE(other.convertToCalendarInputs(rows, {})[0].target);
}

TEST(ProgressCalendarController, FetchesTheMonthWithTagsAndFailsSoftly) {
  // Two March nights and one in April: the March load must give two inputs and the April one a
  // single input, so a wrong range shows in the count.
  auto engine = makeEngine("sleep", {Json{{"sleep.start_time", when(localTime(2024, 3, 2, 23))}, {"sleep.score", 81}},
                                     Json{{"sleep.start_time", when(localTime(2024, 3, 9, 23))}, {"sleep.score", 64}},
                                     Json{{"sleep.start_time", when(localTime(2024, 4, 2, 23))}, {"sleep.score", 90}}});
  auto tags = std::make_shared<CalendarDayTags>();
  tags->tags = {calendarTagOn("Sick", QDate(2024, 3, 2), QDate(2024, 3, 2))};
  ProgressCalendarWithQueryController c(querySpec("pc", "sleep.score", progressCalendarPresentation()), engine.engine, tags, kCalendarInPlace);
  EXPECT_TRUE(c.isLoading()) << "a new controller shows its loading state";
  c.updateWidget(c.spec());
  EXPECT_FALSE(c.isLoading());
  EXPECT_EQ(c.dateRange().start, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  EXPECT_EQ(c.dateRange().end, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
  ASSERT_EQ(c.calendarInputs().size(), 2u);
  // The sick day and the first night both fall on 2 March. The night starts at 23:00 local time,
  // and the tag is found because the input keeps that local day.
  EXPECT_EQ(c.calendarInputs()[0].tags.size(), 1u);

  // showRange loads by itself, with no updateWidget or fetchData after it. The end is given as
  // midnight on 30 April and widened to 23:59:59; without that, the last day's sessions would be
  // cut off.
  c.showRange({QDateTime(QDate(2024, 4, 1), QTime(0, 0)), QDateTime(QDate(2024, 4, 30), QTime(0, 0))});
  EXPECT_EQ(c.dateRange().end, QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59)));
  ASSERT_EQ(c.calendarInputs().size(), 1u);
  EXPECT_EQ(c.calendarInputs()[0].value, 90);

  // A failure of the tags alone fails the whole load, though the sessions could be read. The April
  // input from the load before must go as well, so that no old days stand beside the error.
  tags->fail = true;
  c.fetchData();
  EXPECT_TRUE(c.hasError());
  EXPECT_EQ(c.errorMessage(), kCalendarFailedText);
  EXPECT_TRUE(c.calendarInputs().empty());
  // The tags work again before the reader breaks, so the second error can come from the reader
  // alone.
  tags->fail = false;
  engine.reader->fail = true;
  c.fetchData();
  EXPECT_TRUE(c.hasError());
  engine.reader->fail = false;
  c.fetchData();
  EXPECT_FALSE(c.hasError()) << "a later load clears the error";
}

TEST(ProgressCalendarController, ARollingRangeOpensOnTodaysPeriod) {
  auto spec = querySpec("pc", "sleep.score", progressCalendarPresentation());
  spec.timeRange = ui::VadavuvTimeRange::defaultTimeRange(*kCalendarInPlace.now);  // 30 days back: February
  ProgressCalendarWithQueryController c(spec, nullptr, nullptr, kCalendarInPlace);
  // The rolling range starts in February, and normalising by its start would open that month. The
  // period is taken from the options' now instead, which gives March. No engine is needed for
  // this: the range is set even without one.
  c.updateWidget(spec);
  EXPECT_EQ(c.dateRange().start, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  // A range with two fixed dates is not rolling, so its own start goes on deciding the period.
  EXPECT_FALSE(isRollingTimeRange(testing::customRange(localTime(2024, 1, 1), localTime(2024, 1, 2))));
}

TEST(ProgressCalendarController, AnOlderLoadEndingLaterIsDropped) {
  auto engine = makeEngine("sleep", {Json{{"sleep.start_time", when(localTime(2024, 3, 2, 23))}, {"sleep.score", 81}},
                                     Json{{"sleep.start_time", when(localTime(2024, 4, 2, 23))}, {"sleep.score", 90}}});
  WidgetQueryOptions async{true, kCalendarInPlace.now};
  ProgressCalendarWithQueryController c(querySpec("pc", "sleep.score", progressCalendarPresentation()), engine.engine, nullptr, async);
  c.updateWidget(c.spec());  // March, answered later
  // Asked for before the event loop has run, so the March load is still unanswered when the April
  // one starts.
  c.showRange({QDateTime(QDate(2024, 4, 1), QTime(0, 0)), QDateTime(QDate(2024, 4, 30), QTime(0, 0))});
  // Loading has to last until the newest load is answered. If the March answer ended it, the
  // checks below could run with the wrong month.
  ASSERT_TRUE(test::pumpUntil([&] { return !c.isLoading(); }));
  ASSERT_EQ(c.calendarInputs().size(), 1u);
  EXPECT_EQ(c.calendarInputs()[0].date.date().month(), 4);
}

TEST(ProgressCalendarEditorTest, EditsReachTheDocumentAndTypeMovesThePreview) {
  auto engine = makeEngine("sleep", {});
  auto spec = querySpec("preview_pc", "sleep.score", progressCalendarPresentation());
  // The document starts without an analytics query, so saving a variable has to create one rather
  // than edit one.
  spec.data = ui::WidgetData(ui::EntitySelectionData{});
  auto preview = std::make_shared<ProgressCalendarWithQueryController>(spec, engine.engine, nullptr, kCalendarInPlace);
  std::vector<ui::VadavuvWidgetSpecV2> reported;
  // As the dialog does: each edit goes to the preview too.
  ProgressCalendarEditor editor(spec, [&](const ui::VadavuvWidgetSpecV2& s) {
        reported.push_back(s);
        // The preview loads in place inside the callback, so its range can be read right after a
        // save. It is declared before the editor and so outlives it.
        preview->updateWidget(s);
      },
                                [preview] { return preview; }, [] { return QDate(2024, 3, 20); });

  editor.saveQueryVariable(ui::VadavuvQueryableMetric{.variable = "sleep.score"});
  ASSERT_EQ(reported.size(), 1u);
  // q points into the newest report. The next save appends to the vector and may move its
  // elements, so q must be used up before then.
  const auto* q = reported.back().data.analyticsQuery();
  ASSERT_TRUE(q);
  ASSERT_EQ(q->metrics.size(), 1u);
  EXPECT_EQ(q->metrics[0].key, "pc_metric");
  EXPECT_EQ(q->metrics[0].metric, "sleep.score");

  // Text as it stands while someone is typing: an empty field counts as 0, and a number may begin
  // or end with its decimal point.
  const std::vector<std::pair<QString, double>> targets = {{"", 0}, {"12.", 12}, {".5", 0.5}, {"42", 42}};
  for (const auto& [text, value] : targets) {
    editor.saveTarget(text);
    EXPECT_EQ(reported.back().presentation.as<ui::ProgressCalendarPresentation>()->target, value) << text.toStdString();
  }
  const auto before = reported.size();
  // A lone point has no digit and gives no number, so nothing is reported and the last target, 42,
  // stays in the document.
  editor.saveTarget(".");
  EXPECT_EQ(reported.size(), before);

  auto* limitType = editor.findChild<VadavuvDropdownButton*>("progressCalendarLimitType");
  ASSERT_TRUE(limitType);
  limitType->setCurrentIndex(1);
  editor.saveLimitType(LimitType::lessThan);
  EXPECT_EQ(reported.back().presentation.as<ui::ProgressCalendarPresentation>()->limitType, LimitType::lessThan);

  editor.saveCalendarType(CalendarType::yearly);
  EXPECT_EQ(reported.back().presentation.as<ui::ProgressCalendarPresentation>()->calendarType, CalendarType::yearly);
  // The switch to yearly widens the preview from March to the whole of 2024, the year of the
  // editor's today, 20 March 2024. The move happens in the preview alone; the range in the
  // reported document must equal the original one.
  EXPECT_EQ(preview->dateRange().start, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  EXPECT_EQ(preview->dateRange().end, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
  EXPECT_EQ(resolveWidgetQueryScope(reported.back()).timeRange, resolveWidgetQueryScope(spec).timeRange)
      << "the document keeps its range";
}

TEST(ProgressCalendarHost, ShowsTheCalendarAndNavigationFetchesTheNextMonth) {
  auto engine = makeEngine("sleep", {Json{{"sleep.start_time", when(localTime(2024, 3, 2, 23))}, {"sleep.score", 81}},
                                     Json{{"sleep.start_time", when(localTime(2024, 4, 2, 23))}, {"sleep.score", 90}},
                                     Json{{"sleep.start_time", when(localTime(2024, 4, 3, 23))}, {"sleep.score", 50}}});
  auto c = std::make_shared<ProgressCalendarWithQueryController>(querySpec("pc", "sleep.score", progressCalendarPresentation()),
                                                                 engine.engine, nullptr, kCalendarInPlace);
  ProgressCalendarWithQuery host(c);
  host.resize(400, 320);
  host.show();
  // The days drawn filled on the calendar shown.
  const auto filledDays = [&] {
    // Pending events are handled first so that a calendar just swapped in is laid out before its
    // drawing is read. The grid is looked up anew on every call because navigation replaces the
    // calendar, and -1 for a missing grid fails the comparison instead of crashing.
    test::processPendingEvents();
    auto* grid = host.calendar()->findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"));
    return grid ? test::drawnBy(*grid).filledOutlines() : -1;
  };
  EXPECT_EQ(host.state(), WidgetStateView::State::loading);
  // The update runs once the event loop turns, not inside this call, which is why the test pumps
  // events before it looks for data.
  c->onInit();
  ASSERT_TRUE(test::pumpUntil([&] { return host.state() == WidgetStateView::State::data; }));
  ASSERT_TRUE(host.calendar());
  EXPECT_EQ(filledDays(), 1);
  // Kept just to compare addresses after navigation. It must not be dereferenced then, since the
  // March calendar may already be deleted.
  auto* march = host.calendar();
  host.calendar()->nextPeriod();
  // The state alone would not do: it is already data from March, so the wait could end before
  // April arrives. A different calendar object shows that the new month is in place.
  ASSERT_TRUE(test::pumpUntil([&] { return host.calendar() != march && host.state() == WidgetStateView::State::data; }));
  EXPECT_EQ(host.calendar()->currentMonth(), QDate(2024, 4, 1));
  // The values 90 and 50 are both drawn filled, although 50 misses the target of 80: the count
  // here follows days with a value, not days that reach the target.
  EXPECT_EQ(filledDays(), 2);
}

}  // namespace
}  // namespace vadavuv::ui::components
