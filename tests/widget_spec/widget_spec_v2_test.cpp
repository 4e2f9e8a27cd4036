/*
 * Checks the version 2 widget document from end to end: a JSON object is read into layout, data
 * source, presentation, content, time range and filters, and written back in a fixed key order.
 * Data and presentation are each one of several kinds, picked by the type or view text in their
 * object. Wrong JSON types and unknown kinds fail the whole read, while most enumeration fields
 * fall back to a default. Later tests cover version checks, equality, copying and default sizes,
 * and end with documents nested too deep to be read.
 */
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"
#include "widget_spec/widget_spec_v2/widget_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vadavuv::ui {
namespace {

// The output for an empty input. Content and the small-screen layout fields are left out when
// absent, while the time range is written with three nulls, which matters when the document is
// read again.
const std::string kEmptyDocument =
    R"({"version":2,"id":"","title":"","kind":"visualization",)"
    R"("layout":{"x":0,"y":0,"z":0,"width":1,"height":1,"hideHeader":false},"data":{"type":"staticContent"},)"
    R"("presentation":{"view":"note"},"timeRange":{"start":null,"end":null,"type":null},"filters":[]})";

// Mixes present and absent optional fields so that both survive a round trip: smallScreenX is
// written though it is 0, smallScreenY is missing, and the second metric has no time range. The
// series refer to the metrics by key, m1 for the parent and m2 for its child.
const std::string kChartDocument =
    R"({"version":2,"id":"w1","title":"Sleep and load","kind":"visualization",)"
    R"("layout":{"x":2,"y":4,"z":1,"width":8,"height":4,"smallScreenX":0,"smallScreenHeight":3,"hideHeader":true},)"
    R"("data":{"type":"analyticsQuery","dataset":"sleep","metrics":[)"
    R"({"key":"m1","metric":"sleep.score","name":"Score","calculationType":"average","filters":[],)"
    R"("timeRange":{"start":null,"end":null,"type":"pastRolling28Days"}},)"
    R"({"key":"m2","metric":"training.duration","name":"","calculationType":"sum","filters":[)"
    R"({"metric":"training.type","dataField":"training.type","comparison":"!=","values":["walk"],"id":"f2"}]}],)"
    R"("filters":[],"timeRange":{"start":1709589600000,"end":1710021600000,"type":"custom"},)"
    R"("sourceMergeStrategy":"merge","fillMissingPoints":true,"includeTags":false},)"
    R"("presentation":{"view":"chart","coordinatesType":"box","xAxisType":"week","xAxis":"training.type",)"
    R"("startYAxisFromZero":false,"showLegend":true,"legendStyle":"cards","showYLabels":true,"showXLabels":false,)"
    R"("periodOverPeriodComparison":false,"showCorrelations":true,"correlationMode":"heatmap",)"
    R"("selectedCorrelationMetrics":["Score"],"showTags":true,"showMissingPoints":false,"series":[)"
    R"({"key":"m1","graphType":"range","color":4294198070,"yAxisSide":"right","xAxisSide":"bottom","position":0,)"
    R"("showAverage":true,"showLinearTrend":false,"showMovingAverage":false,"showLabel":false,"showMin":false,)"
    R"("showMax":true,"overrideThemeColor":true,"limits":[{"value":80.0,"color":4278190080,"type":"moreThan",)"
    R"("id":"l1"}],"children":[{"key":"m2","color":4280391411,"position":0,"overrideThemeColor":false}]}]},)"
    R"("content":{"text":"notes"},"timeRange":{"start":null,"end":null,"type":"currentCalendarMonth"},)"
    R"("filters":[{"metric":"sleep.score","dataField":"sleep.score","comparison":">","values":["50"],"id":"f1"}]})";

// Turns the outcome of a read into text so that one table can hold both failures and successes.
// Messages of std::invalid_argument are kept, since they name the bad value, while a JsonTypeError
// is reduced to a fixed text. An exception of another type is not caught and fails the test.
std::string errorOf(const std::string& text) {
  try {
    VadavuvWidgetSpecV2::fromMap(Json::parse(text));
  } catch (const std::invalid_argument& e) {
    return e.what();
  } catch (const JsonTypeError&) {
    return "type error";
  }
  return "no error";
}

TEST(VadavuvWidgetSpecV2, EmptyObjectReadsDefaultsAndWritesTheFixedKeys) {
  const auto spec = VadavuvWidgetSpecV2::fromMap(Json::object());
  EXPECT_EQ(spec.kind, WidgetKind::visualization);
  EXPECT_EQ(spec.layout, WidgetLayout{});
  EXPECT_TRUE(spec.data.isStaticContent());
  // A missing presentation gives the note view, but a presentation object without a view is
  // refused, as the table of malformed documents shows.
  EXPECT_EQ(spec.view(), WidgetView::note);
  EXPECT_FALSE(spec.content.has_value());
  EXPECT_EQ(spec.timeRange, VadavuvTimeRange{});
  EXPECT_TRUE(spec.filters.empty());
  EXPECT_EQ(spec.toMap().dump(), kEmptyDocument);
}

TEST(VadavuvWidgetSpecV2, ChartDocumentRoundTripsByteForByte) {
  const auto spec = VadavuvWidgetSpecV2::fromMap(Json::parse(kChartDocument));
  EXPECT_EQ(spec.toMap().dump(), kChartDocument);
  // Equality holds here because each time range in the document names a type; a document without
  // one does not read back as equal.
  EXPECT_EQ(VadavuvWidgetSpecV2::fromMap(spec.toMap()), spec);
  EXPECT_EQ(VadavuvWidgetSpecV2::fromMap(spec.toMap()).hash(), spec.hash());
  EXPECT_EQ(spec.y(), 4);
  EXPECT_EQ(spec.view(), WidgetView::chart);
  // Must be an ASSERT, which ends the test: the next line follows the pointer, and that would
  // crash if the data were of another kind.
  ASSERT_NE(spec.data.analyticsQuery(), nullptr);
  EXPECT_EQ(spec.data.analyticsQuery()->metrics.at(0).calculationType, CalculationType::average);
  EXPECT_EQ(spec.presentation.as<ChartPresentation>()->series.at(0).children.at(0).key, "m2");
  EXPECT_EQ(spec.toString(), "VadavuvWidgetSpecV2(id: w1, title: Sleep and load, view: WidgetView.chart)");
}

TEST(VadavuvWidgetSpecV2, EveryPresentationKindRoundTrips) {
  // These fifteen texts and the chart document together cover all sixteen views. Real-valued
  // fields are spelled with a decimal point, as in 10000.0 or 2.0, because the writer gives them
  // that way and the texts are compared byte for byte.
  const char* presentations[] = {
      R"({"view":"statCard","calculationType":"max","timeType":"weekly"})",
      R"({"view":"progressBar","target":5.5,"limitType":"lessThan","calculationType":"sum","circular":true})",
      R"({"view":"progressCalendar","target":10000.0,"limitType":"moreThan","calculationType":"average",)"
      R"("startOnMonday":true,"showWeekDayLabels":false,"showTargetInfo":true,"showYearToggle":true,)"
      R"("calendarType":"yearly"})",
      R"({"view":"table","columns":["training.distance","sleep.score"],"maxItems":20,"orderBy":"sleep.score",)"
      R"("orderType":"descending","showTags":false})",
      R"({"view":"basicCalendar","selectedMetrics":[],"showPlannedSessions":false,"showCompletedSessions":true,)"
      R"("viewMode":"week","startOnMonday":true,"showWeekDayLabels":true,"calendarType":"monthly"})",
      R"({"view":"clockGraph","clockFormat":"hour12","viewMode":"sleepPhases","displayMode":"linear",)"
      R"("selectedIntegration":"oura","showAverages":false})",
      R"({"view":"sessionMap","useTagsColors":true,"useSessionTypeColors":false,"useDBScan":false,)"
      R"("dbscanEpsilonInMeters":250.5,"dbscanMinPoints":4,"useRouteSimilarity":false,"routeStrokeWidth":2.0,)"
      R"("maxItems":50})",
      R"({"view":"trainingSessionSamples","sampleVariables":["hr","cadence"],"showAverages":true,)"
      R"("showMultipleGraphs":true,"xAxisMode":"timeOfDay"})",
      R"({"view":"trainingSessionTemplate"})", R"({"view":"recentTraining"})", R"({"view":"recentSleep"})",
      R"({"view":"note"})", R"({"view":"markdown"})", R"({"view":"performanceManagement"})",
      R"({"view":"readiness"})",
  };
  for (const char* text : presentations) {
    const auto p = WidgetPresentation::fromMap(Json::parse(text));
    EXPECT_EQ(p.toMap().dump(), text);
    EXPECT_EQ(WidgetPresentation::fromMap(p.toMap()), p) << text;
    // Ties the kind that was built to the view text in the JSON, so a reader that built the wrong
    // kind is caught even if its output looked right.
    EXPECT_EQ(enumName(p.view()), QString::fromStdString(Json::parse(text)["view"].get<std::string>()));
  }
  EXPECT_EQ(WidgetPresentation::fromMap(Json::parse(R"({"view":"note"})")), WidgetPresentation(NotePresentation{}));
  // Neither kind carries fields, so equality has to look at the kind itself and not just at the
  // contents.
  EXPECT_NE(WidgetPresentation(NotePresentation{}), WidgetPresentation(MarkdownPresentation{}));
}

TEST(VadavuvWidgetSpecV2, PresentationDefaults) {
  struct Case {
    const char* input;
    const char* written;
  };
  // Each input leaves out nearly everything, so the written text shows the defaults. Fields
  // without a default stay out of the output, such as maxItems for the table and the session map,
  // or xAxis for the chart. A null calendarType acts like a missing one and gives monthly.
  const Case cases[] = {
      {R"({"view": "chart"})",
       R"({"view":"chart","coordinatesType":"box","xAxisType":"date","startYAxisFromZero":true,"showLegend":true,)"
       R"("legendStyle":"compactPills","showYLabels":true,"showXLabels":true,"periodOverPeriodComparison":false,)"
       R"("showCorrelations":false,"correlationMode":"none","selectedCorrelationMetrics":[],"showTags":false,)"
       R"("showMissingPoints":false,"series":[]})"},
      {R"({"view": "sessionMap"})",
       R"({"view":"sessionMap","useTagsColors":false,"useSessionTypeColors":false,"useDBScan":true,)"
       R"("dbscanEpsilonInMeters":100.0,"dbscanMinPoints":2,"useRouteSimilarity":true,"routeStrokeWidth":3.0})"},
      {R"({"view": "table"})", R"({"view":"table","columns":[],"showTags":true})"},
      {R"({"view": "trainingSessionSamples"})",
       R"({"view":"trainingSessionSamples","sampleVariables":["hr","speed","pace","power"],"showAverages":false,)"
       R"("showMultipleGraphs":false,"xAxisMode":"timeFromStart"})"},
      {R"({"view": "clockGraph", "viewMode": "deepSleep"})",
       R"({"view":"clockGraph","clockFormat":"hour24","viewMode":"deepSleep","displayMode":"circular",)"
       R"("showAverages":true})"},
      // An integer target reads as a real; an unknown limit type stays absent.
      {R"({"view": "progressBar", "target": 5, "limitType": "up"})",
       R"({"view":"progressBar","target":5.0,"calculationType":"sum","circular":false})"},
      {R"({"view": "statCard", "calculationType": "Max", "timeType": "TimeType.monthly"})",
       R"({"view":"statCard","calculationType":"sum","timeType":"monthly"})"},
      {R"({"view": "progressCalendar", "calendarType": null})",
       R"({"view":"progressCalendar","target":0.0,"calculationType":"sum","startOnMonday":false,)"
       R"("showWeekDayLabels":true,"showTargetInfo":true,"showYearToggle":false,"calendarType":"monthly"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(WidgetPresentation::fromMap(Json::parse(c.input)).toMap().dump(), c.written);
}

TEST(VadavuvWidgetSpecV2, MalformedDocumentsFailWhole) {
  struct Case {
    std::string document;
    std::string error;
  };
  // Numbers are strict in one direction: a width of 4.0 is refused as an integer, while a whole
  // number is welcome where a real is expected. The view is strict too, so even WidgetView.chart
  // is unknown, unlike the lenient enumeration fields. The last row shows those: a kind of 7 and a
  // legendStyle of 2 fall back to defaults without an error. The legacy key rangeMetrics is still
  // read inside a series, which is why an object there fails.
  const Case cases[] = {
      {R"({"layout": {"width": 4.0}})", "type error"},
      {R"({"layout": {"smallScreenX": "1"}})", "type error"},
      {R"({"layout": []})", "type error"},
      {R"({"id": 3})", "type error"},
      {R"({"title": false})", "type error"},
      {R"({"presentation": {}})", "type error"},
      {R"({"presentation": {"view": 1}})", "type error"},
      {R"({"presentation": {"view": "pie"}})", "Unknown WidgetView: pie"},
      {R"({"presentation": {"view": "WidgetView.chart"}})", "Unknown WidgetView: WidgetView.chart"},
      {R"({"data": {}})", "type error"},
      {R"({"data": {"type": "query"}})", "Unknown WidgetData type: query"},
      {R"({"data": {"type": "analyticsQuery", "metrics": {}}})", "type error"},
      {R"({"data": {"type": "analyticsQuery", "metrics": ["sleep.score"]}})", "type error"},
      {R"({"data": {"type": "analyticsQuery", "dataset": 1}})", "type error"},
      {R"({"data": {"type": "analyticsQuery", "includeTags": "yes"}})", "type error"},
      {R"({"data": {"type": "entitySelection", "entityIds": "a"}})", "type error"},
      {R"({"data": {"type": "entitySelection", "options": []}})", "type error"},
      {R"({"content": "text"})", "type error"},
      {R"({"content": {"text": 1}})", "type error"},
      {R"({"timeRange": "pastRolling7days"})", "type error"},
      {R"({"filters": {}})", "type error"},
      {R"({"filters": [{"comparison": "<", "metric": "a", "values": [], "id": 1}]})", "type error"},
      {R"({"filters": [{"comparison": "~"}]})", "Invalid comparison string: ~"},
      {R"({"presentation": {"view": "basicCalendar", "selectedMetrics": ["sleep.score"]}})", "type error"},
      {R"({"presentation": {"view": "chart", "series": [{"position": 1.0}]}})", "type error"},
      {R"({"presentation": {"view": "chart", "series": [{"color": "blue"}]}})", "type error"},
      {R"({"presentation": {"view": "chart", "series": [{"rangeMetrics": {}}]}})", "type error"},
      {R"({"presentation": {"view": "chart", "xAxis": 1}})", "type error"},
      {R"({"presentation": {"view": "table", "columns": [1]}})", "type error"},
      {R"({"presentation": {"view": "sessionMap", "dbscanMinPoints": 2.5}})", "type error"},
      {R"({"presentation": {"view": "progressBar", "target": "5"}})", "type error"},
      {R"({"layout": {"width": 4}, "kind": 7, "presentation": {"view": "chart", "legendStyle": 2}})", "no error"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.document), c.error) << c.document;
}

TEST(VadavuvWidgetSpecV2, KindVersionAndOutsideDocuments) {
  EXPECT_EQ(VadavuvWidgetSpecV2::fromMap(Json::parse(R"({"kind": "Content"})")).kind, WidgetKind::visualization);
  EXPECT_EQ(VadavuvWidgetSpecV2::fromMap(Json::parse(R"({"kind": "content"})")).kind, WidgetKind::content);
  // The kind matches the bare member name only. The prefixed form, which other enumeration fields
  // accept, gives the default here.
  EXPECT_EQ(VadavuvWidgetSpecV2::fromMap(Json::parse(R"({"kind": "WidgetKind.content"})")).kind,
            WidgetKind::visualization);
  const auto three = VadavuvWidgetSpecV2::fromMap(Json::parse(R"({"version": 3})"));
  // Reading through fromMap does not check the version: a document marked 3 is read as version 2
  // and is written as 2 from then on.
  EXPECT_EQ(three.version, 2);
  EXPECT_EQ(three.toMap()["version"], 2);

  // The external entry point demands the integer 2. The text "2", the real 2.0 and a missing
  // version are all refused with the same message, where fromMap would fill in or ignore the
  // value.
  for (const char* refused : {R"({"version": 3})", R"({"version": "2"})", R"({})", R"({"version": 2.0})"}) {
    try {
      VadavuvWidgetSpecV2::fromExternalMap(Json::parse(refused));
      ADD_FAILURE() << refused;
    } catch (const FormatError& e) {
      EXPECT_STREQ(e.what(), "Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.");
    }
  }
  EXPECT_EQ(VadavuvWidgetSpecV2::fromExternalMap(Json::parse(kChartDocument)).id, "w1");
}

TEST(VadavuvWidgetSpecV2, VersionNormalisation) {
  struct Case {
    const char* document;
    std::optional<qint64> version;  // none: a format error
  };
  // Missing and null versions count as 2, a real loses its fraction so that 2.9 gives 2, and a
  // text is read as a number despite the spaces around it. A 3 is returned as it is, so the caller
  // still has to decide whether it can handle that version.
  const Case cases[] = {{R"({})", 2},           {R"({"version": null})", 2}, {R"({"version": 3})", 3},
                        {R"({"version": 2.9})", 2}, {R"({"version": " 2 "})", 2}, {R"({"version": "two"})", {}},
                        {R"({"version": true})", {}}};
  for (const Case& c : cases) {
    // Tests whether an expected version is present, not its value; the rows with empty braces are
    // those that must throw.
    if (c.version) {
      EXPECT_EQ(normalizeVadavuvWidgetSpecVersionFromMap(Json::parse(c.document)), *c.version) << c.document;
    } else {
      EXPECT_THROW(normalizeVadavuvWidgetSpecVersionFromMap(Json::parse(c.document)), FormatError) << c.document;
    }
  }
  // That this input throws is already checked in the loop; here the point is the message, which
  // repeats the rejected value without quotes.
  try {
    normalizeVadavuvWidgetSpecVersionFromMap(Json::parse(R"({"version": "two"})"));
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "Invalid VadavuvWidgetSpecV2 \"version\" value: two");
  }
}

TEST(VadavuvWidgetSpecV2, DataSourcesReadTheirFieldsLeniently) {
  // The argument is raw JSON and is pasted in unchanged, so a string has to bring its own quotes
  // while 3 stands for a number.
  const auto metric = [](const char* calculation) {
    return QueryMetric::fromMap(Json::parse(std::string(R"({"calculationType": )") + calculation + "}"))
        .calculationType;
  };
  EXPECT_EQ(metric(R"("CalculationType.max")"), CalculationType::max);
  EXPECT_EQ(metric(R"("max")"), CalculationType::max);
  EXPECT_EQ(metric(R"("Max")"), CalculationType::sum);
  EXPECT_EQ(metric("3"), CalculationType::sum);

  const auto entities = WidgetData::fromMap(Json::parse(R"({"type": "entitySelection", "entityIds": [1, "a"]})"));
  ASSERT_NE(entities.entitySelection(), nullptr);
  // The number 1 becomes the text "1", so a list of mixed ids is accepted and later written as
  // strings.
  EXPECT_EQ(entities.entitySelection()->entityIds, (std::vector<QString>{"1", "a"}));
  EXPECT_EQ(entities.toMap().dump(), R"({"type":"entitySelection","source":"","entityIds":["1","a"],"filters":[]})");

  const auto query = WidgetData::fromMap(Json::parse(R"({"type": "analyticsQuery", "sourceMergeStrategy": "zip"})"));
  // The unknown strategy zip does not fail the read: the field ends up absent and is left out of
  // the output, just like the dataset and the time range that were never given.
  EXPECT_EQ(query.toMap().dump(),
            R"({"type":"analyticsQuery","metrics":[],"filters":[],"fillMissingPoints":false,"includeTags":false})");
}

TEST(VadavuvWidgetSpecV2, EqualityRules) {
  const auto a = WidgetData::fromMap(Json::parse(R"({"type": "entitySelection", "source": "s", "options": {"a": 1}})"));
  const auto b = WidgetData::fromMap(Json::parse(R"({"type": "entitySelection", "source": "s", "options": {"a": 2}})"));
  // Options take no part in equality or in the hash, so two selections that differ only there
  // count as the same. Code that looks for changes by comparing data will not notice a change in
  // options.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  // An absent id list equals only another absent one.
  const auto empty = WidgetData::fromMap(Json::parse(R"({"type": "entitySelection", "source": "s", "entityIds": []})"));
  EXPECT_NE(a, empty);
  EXPECT_NE(WidgetData(StaticContentData{}), WidgetData(AnalyticsQueryData{}));

  const auto f1 = R"({"metric": "a", "comparison": "<", "values": [1], "id": "1"})";
  const auto f2 = R"({"metric": "b", "comparison": ">", "values": [2], "id": "2"})";
  const auto x = VadavuvWidgetSpecV2::fromMap(Json::parse(std::string(R"({"filters": [)") + f1 + "," + f2 + "]}"));
  const auto y = VadavuvWidgetSpecV2::fromMap(Json::parse(std::string(R"({"filters": [)") + f2 + "," + f1 + "]}"));
  // The same two filters in another order make a different document, although the order of keys
  // inside a data row does not matter.
  EXPECT_NE(x, y);

  // Without a time range the document writes nulls, which read back as a dynamic range.
  const auto first = VadavuvWidgetSpecV2::fromMap(Json::object());
  const auto second = VadavuvWidgetSpecV2::fromMap(first.toMap());
  EXPECT_NE(first, second);
  // A missing time range keeps the plain default, but a range object whose type is null reads as
  // this dynamic type. Writing an empty document and reading it back therefore changes the value.
  EXPECT_EQ(second.timeRange.type, VadavuvTimeRangeQuickSelection::customDynamicFromCurrentDate);
}

TEST(VadavuvWidgetSpecV2, CopiesNeverRemoveOptionalParts) {
  auto spec = VadavuvWidgetSpecV2::fromMap(Json::parse(kChartDocument));
  // A field left out of the argument keeps its old value, so there is no way to ask for an
  // optional part to be removed; content can be replaced but not cleared this way.
  const auto renamed = spec.copyWith({.title = QString("Renamed"), .content = WidgetContent{"new"}});
  EXPECT_EQ(renamed.title, "Renamed");
  EXPECT_EQ(renamed.content->text, "new");
  EXPECT_EQ(renamed.id, spec.id);
  EXPECT_EQ(renamed.data, spec.data);
  EXPECT_EQ(spec.copyWith({}), spec);
  const auto moved = spec.copyWithLayout({.x = 5, .smallScreenY = 2});
  EXPECT_EQ(moved.layout.x, 5);
  // The small-screen fields are merged one by one. X keeps its 0 and height its 3 from the source,
  // while y, absent before, becomes 2.
  EXPECT_EQ(moved.layout.smallScreenX, 0);
  EXPECT_EQ(moved.layout.smallScreenY, 2);
  EXPECT_EQ(moved.layout.smallScreenHeight, 3);
  EXPECT_EQ(moved.layout.width, 8);
  EXPECT_TRUE(moved.layout.hideHeader);
}

TEST(VadavuvWidgetSpecV2, DefaultDimensionsByView) {
  using D = VadavuvWidgetDimensions;
  // All four numbers are compared at once, so changing any of them for one of these views fails
  // here.
  EXPECT_EQ(VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::statCard), (D{2, 2, 1, 1}));  // two rows: a one-row tile hides its title
  EXPECT_EQ(VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::readiness), (D{3, 3, 2, 2}));
  EXPECT_EQ(VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::chart), (D{8, 4, 4, 4}));
  EXPECT_EQ(VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::progressBar), (D{6, 2, 1, 1}));
  EXPECT_EQ(VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::markdown), (D{4, 2, 2, 2}));
}


// Built in memory without recursion, as a peer's parsed arguments would arrive.
Json nestedLists(std::size_t depth) {
  // The innermost list counts as the first level and the loop adds the others, so a depth of 3
  // gives [[[]]]. A depth of 0 still gives one empty list.
  Json value = Json::array();
  for (std::size_t i = 1; i < depth; ++i) {
    Json outer = Json::array();
    // Moving passes the nested value on without walking through it. A copy in each round would
    // visit all the levels built so far, and the work would grow with the square of the depth.
    outer.push_back(std::move(value));
    value = std::move(outer);
  }
  return value;
}

Json nestedChildren(std::size_t depth) {
  // A depth of n gives n objects in a single chain, with the key leaf on the innermost. Each step
  // outward adds an object and a list, so the JSON nests about twice as deep as the tree of
  // variables.
  Json child = Json::object();
  child["key"] = "leaf";
  for (std::size_t i = 1; i < depth; ++i) {
    Json parent = Json::object();
    parent["key"] = "k";
    parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
    child = std::move(parent);
  }
  return child;
}

// Hostile documents are refused with the limit named before any reader copies, compares or
// recurses into them (each of these overflowed the stack); documents within the limit read.
TEST(VadavuvWidgetSpecV2, DocumentsNestedDeeperThanTheLimitAreRefusedBeforeReading) {
  constexpr std::size_t kHostile = 100'000;
  // The helpers take the nested value by value and move it into place, so that preparing a case
  // does not walk the deep structure before the reader under test sees it.
  const auto variableWith = [](const char* key, Json value) {
    Json map = Json::object();
    map["key"] = "v";
    map[key] = std::move(value);
    return map;
  };
  const auto filterWith = [](Json values) {
    Json map = Json::object();
    map["metric"] = "training.type";
    map["comparison"] = "=";
    map["values"] = std::move(values);
    return map;
  };
  const auto selectionWith = [](const char* key, Json value) {
    Json map = Json::object();
    map["type"] = "entitySelection";
    map[key] = std::move(value);
    return map;
  };
  const auto widgetWithData = [](Json data) {
    Json map = Json::object();
    map["version"] = 2;
    map["data"] = std::move(data);
    return map;
  };
  struct Case {
    const char* name;
    // Stored as a function so that building the document and reading it both happen inside the try
    // block of the loop, where the exception is expected.
    std::function<void()> read;
    const char* what;
  };
  // The last column is the name that must appear in the message, and it shows where the depth is
  // checked. A filter checks its values field and an entity selection its own fields, while a
  // variable and a widget are checked as a whole: the same deep options are reported as options
  // when the data is read alone, but as widget inside a full document.
  const Case cases[] = {
      {"variable children", [&] { VadavuvVariable::fromMap(nestedChildren(kHostile)); }, "variable"},
      {"filter values", [&] { VadavuvFilter::fromMap(filterWith(nestedLists(kHostile))); }, "values"},
      {"entity ids", [&] { WidgetData::fromMap(selectionWith("entityIds", Json::array({nestedLists(kHostile)}))); },
       "entityIds"},
      {"options", [&] {
         Json options = Json::object();
         options["deep"] = nestedLists(kHostile);
         WidgetData::fromMap(selectionWith("options", std::move(options)));
       }, "options"},
      {"enum field", [&] { VadavuvVariable::fromMap(variableWith("calculationType", nestedLists(kHostile))); },
       "variable"},
      {"widget document", [&] { VadavuvWidgetSpecV2::fromMap(widgetWithData(selectionWith("options", [] {
         Json options = Json::object();
         options["deep"] = nestedLists(kHostile);
         return options;
       }()))); }, "widget"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.name << " was read";
    } catch (const JsonTypeError& e) {
      // The message names both the part and the limit of 64 levels, so the whole text has to
      // change together with the limit.
      EXPECT_EQ(std::string(e.what()), std::string("\"") + c.what + "\": nested deeper than 64 levels") << c.name;
    }
  }
  // An enum field met directly is lenient: a list matches no member and gives the default.
  EXPECT_EQ(readEnum(variableWith("calculationType", nestedLists(kHostile)), "calculationType", CalculationType::max),
            CalculationType::max);
  // Within the limit nothing changes.
  EXPECT_EQ(VadavuvVariable::fromMap(nestedChildren(30)).flattenTree().size(), 30u);
  // Sixty lists nest inside one another, but the outermost holds a single element, so the filter
  // has one value.
  EXPECT_EQ(VadavuvFilter::fromMap(filterWith(nestedLists(60))).values.size(), 1u);
}

}  // namespace
}  // namespace vadavuv::ui
