/*
 * Exercises the path from query rows to a drawn graph: formatting of names and values, conversion
 * of rows into points, the graph widget, and the widget that runs the query itself. The widget
 * tests hand the same shared point list or inputs back in to prove that unchanged data causes no
 * rebuild or read. FixedReader stands in for a real domain, and its mutable rows, failure flag and
 * read counter let one engine serve the empty, filled and failing cases.
 */
#include "common_components/graph/simple_graph/simple_graph.h"
#include "common_components/graph/simple_graph/simple_graph_with_query.h"
#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "utils/date_time.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace vadavuv::ui::components {
namespace {

TEST(SimpleGraphTexts, FieldNamesXValuesAndNumbers) {
  EXPECT_EQ(simple_graph::formatFieldName("training.avg_heart_rate"), "Avg Heart Rate");
  EXPECT_EQ(simple_graph::formatFieldName("sleep.deep_sleep_duration"), "Deep Sleep Duration");
  // The cut is at the first dot only, and a later dot neither splits nor starts a new capitalised
  // word: "a.b.c" loses "a." and becomes "B.c".
  EXPECT_EQ(simple_graph::formatFieldName("a.b.c"), "B.c");

  const qint64 ms = 1'700'000'000'000LL;
  // The expected date is computed through the same local time conversion, so the check holds in
  // any time zone.
  EXPECT_EQ(simple_graph::formatXAxisValue(Json(ms)), QDateTime::fromMSecsSinceEpoch(ms).date().toString(Qt::ISODate));
  // Exactly 10^12 is still printed as a plain number while 1.7 * 10^12 is read as milliseconds, so
  // the boundary between the two lies at or above 10^12.
  EXPECT_EQ(simple_graph::formatXAxisValue(Json(1'000'000'000'000LL)), "1000000000000");
  EXPECT_EQ(simple_graph::formatXAxisValue(Json("split 2")), "split 2");
  EXPECT_EQ(simple_graph::formatXAxisValue(Json(nullptr)), "");
  // A formatter passed by the caller takes precedence over the built-in rules.
  EXPECT_EQ(simple_graph::formatXAxisValue(Json(3), [](const Json&) { return QString("x"); }), "x");

  EXPECT_FALSE(simple_graph::parseNumericValue(Json("-")));
  EXPECT_FALSE(simple_graph::parseNumericValue(Json("")));
  // A boolean is rejected rather than turned into 0 or 1.
  EXPECT_FALSE(simple_graph::parseNumericValue(Json(true)));
  EXPECT_EQ(simple_graph::parseNumericValue(Json("7")), 7.0);
  EXPECT_EQ(simple_graph::parseNumericValue(Json(2.5)), 2.5);

  const auto dates = simple_graph::dateOnlyFormatter("dd.MM.yyyy HH:mm");
  // The time part is cut from the pattern, so "dd.MM.yyyy HH:mm" formats like "dd.MM.yyyy".
  EXPECT_EQ(dates(Json(ms)), QDateTime::fromMSecsSinceEpoch(ms).toString("dd.MM.yyyy"));
  EXPECT_EQ(dates(Json("not a date")), "not a date");
  EXPECT_EQ(simple_graph::dateOnlyFormatter("")(Json("2024-03-05T10:00:00")), "2024-03-05");
}

TEST(SimpleGraphTexts, RowsBecomeDatePointsSortedAndUnreadableRowsAreSkipped) {
  const auto at = [](int day) { return core::dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 3, day), QTime(8, 0)))); };
  // Two of the five rows survive. " 12.5 " parses despite its spaces, whereas "fast", true and the
  // row without a start time are dropped. Sorting by time then puts 140 (1 March) before 12.5 (3
  // March), the reverse of the input order.
  const core::QueryRows rows{Json{{"training.start_time", at(3)}, {"training.hr", " 12.5 "}},
                             Json{{"training.start_time", at(1)}, {"training.hr", 140}},
                             Json{{"training.start_time", at(2)}, {"training.hr", "fast"}},
                             Json{{"training.start_time", at(4)}, {"training.hr", true}},
                             Json{{"training.hr", 150}}};
  const auto data = simple_graph::pointsFromRows(rows, "training.hr");
  // Stops the test here on a wrong size, since the next lines index both points.
  ASSERT_EQ(data.points->size(), 2u);
  EXPECT_EQ((*data.points)[0].y, Json(140.0));
  EXPECT_EQ((*data.points)[1].y, Json(12.5));
  EXPECT_LT((*data.points)[0].x.get<qint64>(), (*data.points)[1].x.get<qint64>());
  EXPECT_EQ(data.yField, "training.hr");
  EXPECT_EQ(data.xField, "date");
}

SimpleGraphSeries seriesOf(std::vector<SimpleGraphDataPoint<Json, Json>> points, const QString& field) {
  SimpleGraphSeries s;
  s.points = std::make_shared<const SimpleGraphSeries::Points>(std::move(points));
  s.yField = field;
  return s;
}

SimpleGraph::Options typed(SimpleGraphType type, const QString& title = {}) {
  SimpleGraph::Options o;
  o.graphType = type;
  o.title = title;
  return o;
}

TEST(SimpleGraphWidget, MessagesGapsAndRebuildsOnlyOnChange) {
  SimpleGraph noField(seriesOf({{Json("a"), Json(1)}}, ""), {});
  EXPECT_EQ(noField.message(), "No field to display");
  SimpleGraph noPoints(seriesOf({}, "training.hr"), {});
  EXPECT_EQ(noPoints.message(), "No data to display");

  // The middle value cannot be read as a number, yet its point stays in the series so that "b"
  // keeps its place on the axis.
  auto data = seriesOf({{Json("a"), Json(1)}, {Json("b"), Json("-")}, {Json("c"), Json("7")}}, "training.hr");
  SimpleGraph graph(data, typed(SimpleGraphType::bar));
  EXPECT_TRUE(graph.message().isEmpty());
  ASSERT_EQ(graph.chart()->seriesCount(), 1);
  EXPECT_TRUE(graph.chart()->isBarSeries(0));
  EXPECT_TRUE(graph.trackballLabel(0).startsWith("<b>a: "));
  EXPECT_TRUE(graph.trackballLabel(1).contains("N/A"));  // "-" is a gap
  const int before = graph.rebuildCount();
  // Same point list and same type, so the new title alone must not trigger a rebuild.
  graph.setData(data, typed(SimpleGraphType::bar, "Again"));
  EXPECT_EQ(graph.rebuildCount(), before);
  graph.setData(data, typed(SimpleGraphType::line));
  EXPECT_EQ(graph.rebuildCount(), before + 1);
  EXPECT_FALSE(graph.chart()->isBarSeries(0));
}

// In-memory reader for the "training" domain; tests change its public fields between loads.
class FixedReader : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("training"); }
  core::QueryRows read(const core::DomainReadRequest&) override {
    // Counted before the throw, so failed reads show up in the total too.
    ++reads;
    if (fail) throw std::runtime_error("disk gone");
    return rows;
  }
  core::QueryRows rows;
  bool fail = false;
  int reads = 0;
};

TEST(SimpleGraphWithQueryWidget, LoadsShowsEmptyAndFailureAndReloadsOnlyOnChange) {
  auto reader = std::make_shared<FixedReader>();
  auto engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader}, nullptr);
  SimpleGraphQueryInputs inputs;
  inputs.metric = "training.distance";
  inputs.range = DateTimeRange{QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(23, 0))};
  // The reader has no rows yet. The state is checked straight after construction, so the load must
  // have finished by then.
  SimpleGraphWithQuery empty(engine, inputs, false);
  EXPECT_EQ(empty.state(), SimpleGraphWithQuery::State::noData);

  reader->rows = {Json{{"training.start_time", core::dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 2), QTime(9, 0))))},
                       {"training.distance", 5000}}};
  // Baseline that leaves out reads made by the first widget.
  const int readsBefore = reader->reads;
  SimpleGraphWithQuery shown(engine, inputs, false);
  ASSERT_EQ(shown.state(), SimpleGraphWithQuery::State::graph);
  ASSERT_NE(shown.graph(), nullptr);
  EXPECT_TRUE(shown.graph()->message().isEmpty());
  shown.setInputs(inputs);  // the same inputs: no new load
  EXPECT_EQ(reader->reads - readsBefore, 1);

  reader->fail = true;
  // Setting the flag does not reload anything; the changed metric does. It stays in the "training"
  // domain, so the same reader receives the request and throws.
  inputs.metric = "training.duration";
  shown.setInputs(inputs);
  EXPECT_EQ(reader->reads - readsBefore, 2);
  // The failing domain is an error, not an empty graph.
  EXPECT_EQ(shown.state(), SimpleGraphWithQuery::State::error);
  EXPECT_TRUE(shown.errorMessage().startsWith("Failed to load graph data: "));
}

}  // namespace
}  // namespace vadavuv::ui::components
