/*
 * Checks how the assistant's tool calls and their results are put into words and drawn. The first
 * tests call the text helpers and the query summary widget directly with JSON arguments. The card
 * tests build an AgentMessage holding a pending call or a tool result, give it to an
 * AgentMessageWidget, click controls found by object name, and read back the widgets that are then
 * visible. The last test places a tooltip chip near a window's edges and checks where its card
 * opens and how it closes. Dates are passed in where the expected text depends on the current day.
 */
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/assistant/screens/query_parameter_visualizer.h"
#include "support/event_driving.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "vadavuv_ui_library/tags/metric_chip.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace. The macros open that namespace when Qt is built inside one and expand to nothing
// otherwise. Without this overload a failed comparison would not print the string as plain text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace vadavuv::assistant {
namespace {

using namespace query_summary;

TEST(QuerySummary, MetricNamesFiltersAndRollupsReadAsWords) {
  // Underscores become spaces one for one, so "a__b" keeps two spaces. A capital inside a word
  // starts a new one, while a run of capitals stays one word and is lowered after its first
  // letter: "HRV" gives "Hrv".
  const std::vector<std::pair<QString, QString>> names = {
      {"avg_heart_rate", "Avg Heart Rate"}, {"sleepScore", "Sleep Score"}, {"HRV", "Hrv"}, {"a__b", "A  B"}, {"", ""}};
  for (const auto& [in, out] : names) EXPECT_EQ(formatMetricName(in), out) << in.toStdString();

  // The part before the dot is dropped, "dataField" stands in for "metric", and the values are
  // joined with commas. A filter without values still ends in the space after its sign, and a
  // comparison with no symbol of its own, such as "~", is printed as given.
  const std::vector<std::pair<Json, QString>> filters = {
      {Json{{"metric", "sleep.total_sleep_duration"}, {"comparison", ">="}, {"values", {7}}}, "Total Sleep Duration ≥ 7"},
      {Json{{"dataField", "sportType"}, {"comparison", "in"}, {"values", {"run", "ride"}}}, "Sport Type in run, ride"},
      {Json{{"metric", "hr"}, {"comparison", "!="}, {"values", {1.5}}}, "Hr ≠ 1.5"},
      {Json{{"metric", "hr"}, {"comparison", "=="}}, "Hr = "},
      {Json{{"metric", "hr"}, {"comparison", "~"}, {"values", {1}}}, "Hr ~ 1"},
  };
  for (const auto& [filter, text] : filters) EXPECT_EQ(formatFilter(filter), text) << filter.dump();

  // One row feeds both helpers: present is what hasRollup must say, text what formatRollup must
  // write. They are checked apart because formatRollup gives a default text even when there is no
  // rollup.
  struct Rollup {
    Json args;
    bool present;
    QString text;
  };
  // The timeframe comes first, then the kind, with Daily and Average as defaults. A nested
  // "rollup" object wins even when empty: the third row ignores its flat "sum", counts as no
  // rollup and reads "Daily Average". Known words match in capitals too, and unknown ones pass
  // through as written.
  const std::vector<Rollup> rollups = {
      {Json{{"rollupTimeframe", "WEEK"}}, true, "Weekly Average"},
      {Json{{"rollup", {{"type", "MAX"}, {"timeframe", "5min"}}}}, true, "Per 5 Minutes Maximum"},
      {Json{{"rollup", Json::object()}, {"rollupType", "sum"}}, false, "Daily Average"},
      {Json{{"rollupType", "median"}, {"rollupTimeframe", "fortnight"}}, true, "fortnight median"},
  };
  for (const auto& r : rollups) {
    EXPECT_EQ(hasRollup(r.args), r.present) << r.args.dump();
    EXPECT_EQ(formatRollup(r.args), r.text) << r.args.dump();
  }
}

TEST(QuerySummary, DateRangesNameThePresetWithItsDatesAndLength) {
  // A fixed noon on 15 May 2024 makes the preset ranges below come out the same on whatever day
  // the test runs.
  const QDateTime now(QDate(2024, 5, 15), QTime(12, 0));
  // The length is the distance between the dates, not a count of both end days: 1 to 30 April
  // gives 29. This bare preset name is also printed as it came, while the prefixed one in the next
  // check gets its display name and ends at now, 14 days after 1 May.
  EXPECT_EQ(formatDateRange(Json{{"type", "previousCalendarMonth"}}, now), "previousCalendarMonth (2024-04-01 - 2024-04-30, 29 days)");
  EXPECT_EQ(formatDateRange(Json{{"type", "VadavuvTimeRangeQuickSelection.currentCalendarMonth"}}, now),
            "Current Month (2024-05-01 - 2024-05-15, 14 days)");
  // An unknown preset falls back to the last 28 days. Only the two ends of the text are checked,
  // which leaves the exact dates and length open.
  const QString unknown = formatDateRange(Json{{"type", "someday"}}, now);
  EXPECT_TRUE(unknown.startsWith("Last 28 Days (")) << unknown.toStdString();
  EXPECT_TRUE(unknown.endsWith(" days)")) << unknown.toStdString();
  // Hours do not add a day: 7 days and 6 hours read as 7 days.
  EXPECT_EQ(formatDateRange(Json{{"start", "2024-05-01T00:00:00"}, {"end", "2024-05-08T06:00:00"}}, now), "2024-05-01 - 2024-05-08 (7 days)");
  // When either date is missing or cannot be read, the argument is shown as its raw keys and
  // values, so the user still sees what was asked for.
  EXPECT_EQ(formatDateRange(Json{{"start", "not a date"}, {"end", "2024-05-08"}}, now), "{start: not a date, end: 2024-05-08}");
  EXPECT_EQ(formatDateRange(Json{{"start", "2024-05-01"}}, now), "{start: 2024-05-01}");
}

TEST(QuerySummary, SectionsStandInTheirOrderOnlyWhenGiven) {
  struct Case {
    const char* name;
    Json args;
    QStringList sections;
  };
  // Being given is not the same as being non-zero: a limit of 0 and a false flag still get their
  // sections. An empty metrics list keeps its heading while an empty filter list has none. The
  // last row passes values of the wrong type, which must draw their sections and not throw.
  const std::vector<Case> cases = {
      {"none", Json::object(), {}},
      {"every key, shuffled",
       Json{{"limit", 0}, {"performDateCombining", false}, {"rollupType", "max"}, {"filters", {{{"metric", "a"}, {"comparison", ">"}, {"values", {1}}}}},
            {"dateRange", {{"type", "allTime"}}}, {"variables", {"training.distance"}}},
       {"Metrics", "Date Range: ", "Filters", "Aggregation: ", "Limit: ", "Date Combining: "}},
      {"empty metrics and filters", Json{{"variables", Json::array()}, {"filters", Json::array()}}, {"Metrics"}},
      {"odd types still draw", Json{{"variables", "x"}, {"filters", {3}}, {"dateRange", 5}, {"performDateCombining", "yes"}},
       {"Metrics", "Date Range: ", "Filters", "Date Combining: "}},
  };
  for (const auto& c : cases) {
    VadavuvQueryParameterVisualizerWidget view(c.args, nullptr, QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
    QStringList shown;
    // findChildren returns the titles in the order the children stand under their parents, so
    // comparing the lists checks the order of the sections as well as their presence.
    for (auto* title : view.findChildren<QLabel*>(QStringLiteral("querySectionTitle"))) shown << title->text();
    EXPECT_EQ(shown, c.sections) << c.name;
  }
  // The same two edge values, now checked for their wording: zero is a real limit and false a real
  // setting, so neither may read as absent.
  VadavuvQueryParameterVisualizerWidget view(Json{{"limit", 0}, {"performDateCombining", false}});
  QStringList texts;
  for (auto* l : view.findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains("0 results"));
  EXPECT_TRUE(texts.contains("Disabled"));
  // The metrics as the call names them, one chip of its domain's colour each.
  VadavuvQueryParameterVisualizerWidget metrics(Json{{"variables", {"training.distance", "sleep.score"}}});
  const auto chips = metrics.findChildren<ui::VadavuvMetricChip*>();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_EQ(chips[0]->metric(), "training.distance");
  EXPECT_EQ(chips[1]->metric(), "sleep.score");
  // The two metrics come from different domains, training and sleep, so their chips must differ in
  // colour.
  EXPECT_NE(chips[0]->color(), chips[1]->color());
  // The metrics the tool reads: "metrics", and "variables" only without them.
  struct MetricsCase {
    Json args;
    QStringList shown;
  };
  // In the second row both keys are given and only "metrics" shows. In the third "metrics" is
  // present but null, which counts as absent, so "variables" is read.
  const std::vector<MetricsCase> metricCases = {
      {Json{{"metrics", {"sleep.score"}}}, {"sleep.score"}},
      {Json{{"metrics", {"sleep.score"}}, {"variables", {"training.distance"}}}, {"sleep.score"}},
      {Json{{"metrics", nullptr}, {"variables", {"training.distance"}}}, {"training.distance"}},
  };
  for (const auto& c : metricCases) {
    VadavuvQueryParameterVisualizerWidget summary(c.args);
    QStringList names;
    for (auto* chip : summary.findChildren<ui::VadavuvMetricChip*>()) names << chip->metric();
    EXPECT_EQ(names, c.shown) << c.args.dump();
  }
  // This check is case-sensitive, unlike the naming of tools on the approval card, where
  // "Vadavuv_Query_TOOL" is recognised too.
  EXPECT_TRUE(isVadavuvQueryTool("vadavuv_query_tool"));
  EXPECT_FALSE(isVadavuvQueryTool("Vadavuv_Query_Tool"));
}

TEST(ToolCards, AQueryCallAwaitingApprovalShowsItsSummaryOrItsJson) {
  AgentMessageActions actions;
  AgentMessage m = AgentMessage::assistant();
  m.id = "m1";
  m.status = AgentMessageStatus::pendingApproval;
  PendingToolCall call;
  call.id = "c1";
  call.toolName = "vadavuv_query";
  call.arguments = Json{{"variables", {"training.distance"}}, {"limit", 5}};
  m.pendingToolCalls.push_back(call);
  AgentMessageWidget view(m, &actions);
  view.resize(600, 800);
  view.show();
  // Several widgets can carry the same object name while only some are visible, so hidden ones are
  // passed over; with more than one visible, the last is clicked. Events are processed twice so
  // that work queued during the first round also gets its turn before the checks.
  auto press = [&](const char* name) {
    QWidget* w = nullptr;
    for (auto* c : view.findChildren<QWidget*>(name)) {
      if (c->isVisibleTo(&view)) w = c;
    }
    if (!w) return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::processPendingEvents();
    test::processPendingEvents();
    return true;
  };
  auto visible = [&](const char* name) {
    for (auto* c : view.findChildren<QWidget*>(name)) {
      if (c->isVisibleTo(&view)) return true;
    }
    return false;
  };
  // Opening the details shows the readable summary first. The parameters button then swaps it for
  // the JSON, so exactly one of the two is visible at each step.
  ASSERT_TRUE(press("agentChatApprovalDetails"));
  EXPECT_TRUE(visible("agentChatQuerySummary"));
  EXPECT_FALSE(visible("agentChatArgumentsJson"));
  ASSERT_TRUE(press("agentChatParametersView"));
  EXPECT_FALSE(visible("agentChatQuerySummary"));
  EXPECT_TRUE(visible("agentChatArgumentsJson"));
}

// What a card under test shows, and a press on its visible button of that name.
struct CardView {
  // The widget is given the address of this member, so it is declared before view: members are
  // destroyed in reverse order, and the widget goes first.
  AgentMessageActions actions;
  std::unique_ptr<AgentMessageWidget> view;
  explicit CardView(const AgentMessage& m) : view(std::make_unique<AgentMessageWidget>(m, &actions)) {
    view->resize(600, 800);
    view->show();
    test::processPendingEvents();
  }
  // Returns the first visible child of that type and name, or null. Asking for a type also tells
  // apart two widgets that share an object name, as the plain and the laid-out result boxes do.
  template <typename T = QWidget>
  T* visible(const char* name) const {
    for (auto* c : view->findChildren<T*>(name)) {
      if (c->isVisibleTo(view.get())) return c;
    }
    return nullptr;
  }
  // False means no such widget was visible and nothing was clicked. A press can change what the
  // card holds, so look widgets up again afterwards instead of keeping earlier pointers.
  bool press(const char* name) {
    QWidget* w = visible(name);
    if (!w) return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::processPendingEvents();
    test::processPendingEvents();
    return true;
  }
};

// A waiting call's card names its tool: the "_tool" forms by their own name in the language in
// effect, whatever the case; any other name as itself in capitals, in both languages.
TEST(ToolCards, AWaitingCallIsNamedByItsToolInBothLanguages) {
  // The first seven rows are the known "_tool" names, one of them in mixed case. From
  // "vadavuv_query" on, the fallback applies: underscores become spaces and letters capitals, but
  // a dot stays, so "mcp.run_code" reads "MCP.RUN CODE".
  const struct {
    const char* tool;
    QString english, finnish;
  } cases[] = {
      {"vadavuv_query_tool", "Vadavuv Data Query", "Vadavuv-tietokysely"},
      {"Vadavuv_Query_TOOL", "Vadavuv Data Query", "Vadavuv-tietokysely"},
      {"get_users_sport_types_tool", "Get Sport Types", "Lajien haku"},
      {"sqlite_query_tool", "Database Query", "Tietokantakysely"},
      {"show_widget_tool", "Show Widget", "Widgetin näyttö"},
      {"create_training_template_tool", "Create Training Template", "Harjoituspohjan luonti"},
      {"schedule_training_session_tool", "Schedule Training Session", "Harjoituksen ajoitus"},
      {"vadavuv_query", "VADAVUV QUERY", "VADAVUV QUERY"},
      {"create_training_template", "CREATE TRAINING TEMPLATE", "CREATE TRAINING TEMPLATE"},
      {"sqlite_query", "SQLITE QUERY", "SQLITE QUERY"},
      {"get_users_tags", "GET USERS TAGS", "GET USERS TAGS"},
      {"mcp.run_code", "MCP.RUN CODE", "MCP.RUN CODE"},
  };
  for (const char* language : {"en", "fi"}) {
    // Set before the card is built, so that its texts are made in this language.
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(language));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(language) + " " + c.tool);
      AgentMessage m = AgentMessage::assistant();
      m.id = "m1";
      m.status = AgentMessageStatus::pendingApproval;
      PendingToolCall call;
      call.id = "c1";
      call.toolName = c.tool;
      m.pendingToolCalls.push_back(call);
      CardView card(m);
      auto* name = card.visible<QLabel>("agentChatApprovalName");
      ASSERT_TRUE(name);
      // Wrapping language in a QString compares the text; comparing two plain C strings with ==
      // would compare their addresses.
      EXPECT_EQ(name->text(), QString(language) == "fi" ? c.finnish : c.english);
    }
  }
  // The locale is set through a static call and would carry over into later tests, which expect
  // English texts.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
}

// The program the code tool is asked to run reads as its lines, on the approval card and on the
// result card alike; its other arguments stay JSON; on request the whole is JSON.
TEST(ToolCards, AProgramForTheCodeToolShowsAsItsLines) {
  // Three line breaks make four lines, which is the block count expected below: a QPlainTextEdit
  // keeps one block per line.
  const QString program = "function main()\n  local rows = sqlite_query({sql = \"SELECT 1\"})\n  return #rows\nend";
  const Json arguments{{"code", program.toStdString()}, {"note", "weekly"}};
  AgentMessage waiting = AgentMessage::assistant();
  waiting.id = "m1";
  waiting.status = AgentMessageStatus::pendingApproval;
  PendingToolCall call;
  call.id = "c1";
  call.toolName = "run_code";
  call.arguments = arguments;
  waiting.pendingToolCalls.push_back(call);
  CardView approval(waiting);
  ASSERT_TRUE(approval.press("agentChatApprovalDetails"));
  auto* code = approval.visible<QPlainTextEdit>("agentChatCodeArgument");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->toPlainText(), program);
  EXPECT_EQ(code->document()->blockCount(), 4);
  auto* rest = approval.visible<ui::components::JsonHighlightedWidget>("agentChatArgumentsJson");
  ASSERT_TRUE(rest);
  // The program has left the JSON box, so it is not shown twice. After the switch the code box is
  // gone and the JSON holds the "code" key again.
  EXPECT_FALSE(rest->shownText().contains("code")) << rest->shownText().toStdString();
  ASSERT_TRUE(approval.press("agentChatParametersView"));
  EXPECT_FALSE(approval.visible("agentChatCodeArgument"));
  ASSERT_TRUE(approval.visible<ui::components::JsonHighlightedWidget>("agentChatArgumentsJson"));
  EXPECT_TRUE(approval.visible<ui::components::JsonHighlightedWidget>("agentChatArgumentsJson")->shownText().contains("\"code\""));

  AgentMessage done = AgentMessage::assistant();
  done.id = "m2";
  done.status = AgentMessageStatus::completed;
  AgentToolResult result;
  result.toolName = "run_code";
  result.success = true;
  result.arguments = arguments;
  result.result = Json{{"success", true}, {"result", 1}};
  done.toolResults.push_back(result);
  CardView card(done);
  ASSERT_TRUE(card.press("agentChatToolResultDetails"));
  code = card.visible<QPlainTextEdit>("agentChatCodeArgument");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->toPlainText(), program);
}

// Direction controls in what the assistant asks to run are shown as their codes: an override
// does not turn the text after it around.
TEST(ToolCards, DirectionControlsInArgumentsAndResultsShowAsTheirCodes) {
  // U+202E forces right-to-left order until U+202C, so drawn raw "txt.exe" would read "exe.txt".
  // U+2067 and U+2069 open and close a right-to-left isolate. Both pairs are here because each of
  // the four characters must be replaced.
  const QString trick = QString("rm ") + QChar(0x202E) + "txt.exe" + QChar(0x202C) + " " + QChar(0x2067) + "x" + QChar(0x2069);
  const QString shown = "rm <U+202E>txt.exe<U+202C> <U+2067>x<U+2069>";
  AgentMessage waiting = AgentMessage::assistant();
  waiting.id = "m1";
  waiting.status = AgentMessageStatus::pendingApproval;
  PendingToolCall call;
  call.id = "c1";
  call.toolName = "create_tag";
  call.arguments = Json{{"name", trick.toStdString()}};
  waiting.pendingToolCalls.push_back(call);
  CardView approval(waiting);
  ASSERT_TRUE(approval.press("agentChatApprovalDetails"));
  auto* json = approval.visible<ui::components::JsonHighlightedWidget>("agentChatArgumentsJson");
  ASSERT_TRUE(json);
  // The JSON box also holds the key and quotes, hence contains here; the plain result box further
  // down must equal the text exactly. The next check makes sure the raw override is not left
  // beside its code.
  EXPECT_TRUE(json->shownText().contains(shown)) << json->shownText().toStdString();
  EXPECT_FALSE(json->shownText().contains(QChar(0x202E)));

  AgentMessage done = AgentMessage::assistant();
  done.id = "m2";
  done.status = AgentMessageStatus::completed;
  AgentToolResult result;
  result.toolName = "create_tag";
  result.success = true;
  result.result = Json(trick.toStdString());
  done.toolResults.push_back(result);
  CardView card(done);
  ASSERT_TRUE(card.press("agentChatToolResultDetails"));
  auto* box = card.visible<QPlainTextEdit>("agentChatToolResultJson");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->toPlainText(), shown);
}

// A result of half a megabyte: the card lays out its first part only, says how much more there
// is, and "Show all" lays the whole out on a worker.
TEST(ToolCards, AHalfMegabyteResultShowsItsFirstPartAndShowAllTheWhole) {
  QString big;
  // Adds short records until the text reaches 524,288 characters. The closing "END" occurs once,
  // at the very end, so a text that lost its tail cannot pass for the whole.
  for (int i = 0; big.size() < 512 * 1024; ++i) big += QStringLiteral("{\"day\":%1,\"km\":%2},").arg(i).arg(i % 17);
  big += "END";
  AgentMessage done = AgentMessage::assistant();
  done.id = "m1";
  done.status = AgentMessageStatus::completed;
  AgentToolResult result;
  result.toolName = "sqlite_query";
  result.success = true;
  result.result = Json(big.toStdString());
  done.toolResults.push_back(result);
  CardView card(done);
  ASSERT_TRUE(card.press("agentChatToolResultDetails"));
  auto* box = card.visible<QPlainTextEdit>("agentChatToolResultJson");
  ASSERT_TRUE(box);
  // The limit is an upper bound, so a shorter cut is allowed as long as what is shown is an
  // unchanged beginning of the result. The notice must then give the exact number of characters
  // left out, grouped as formatGrouped writes it.
  EXPECT_LE(box->toPlainText().size(), kShownTextLimit);
  EXPECT_TRUE(big.startsWith(box->toPlainText()));
  auto* notice = card.visible<QLabel>("agentChatResultHiddenNotice");
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->text().contains(l10n::formatGrouped(big.size() - box->toPlainText().size()))) << notice->text().toStdString();
  ASSERT_TRUE(card.press("agentChatShowWholeResult"));
  ui::LaidOutDocumentView* whole = nullptr;
  // The layout is finished on a worker, so the view is polled for and not expected right after the
  // press. It takes over the object name of the plain box, and its type is what shows that the
  // change has happened.
  ASSERT_TRUE(test::pumpUntil([&] { return (whole = card.visible<ui::LaidOutDocumentView>("agentChatToolResultJson")) != nullptr; }));
  EXPECT_EQ(whole->document()->toPlainText(), big);
  // The whole text is in the document, but the view itself stays at most 600 pixels high and does
  // not stretch the card to the length of the result.
  EXPECT_LE(whole->height(), 600);
  EXPECT_FALSE(card.visible("agentChatResultHiddenNotice"));
}

// Each variant copies the accepted result and changes one thing: the success flag, the widget
// type, or the result being plain text and not an object. The text case also checks that a result
// without fields is refused and does not throw.
TEST(ToolCards, OnlyASuccessfulTemplateWidgetCallGetsAPreview) {
  AgentToolResult r;
  r.toolName = "create_or_update_dashboard_widget";
  r.success = true;
  r.result = Json{{"widget_id", "w9"}, {"widget_type", "trainingSessionTemplate"}};
  EXPECT_TRUE(isTemplatePreviewResult(r));
  AgentToolResult failed = r;
  failed.success = false;
  EXPECT_FALSE(isTemplatePreviewResult(failed));
  AgentToolResult other = r;
  other.result = Json{{"widget_id", "w9"}, {"widget_type", "graph"}};
  EXPECT_FALSE(isTemplatePreviewResult(other));
  AgentToolResult text = r;
  text.result = "done";
  EXPECT_FALSE(isTemplatePreviewResult(text));

  // The preview's map goes through fromMap, so this also checks that its keys and values are ones
  // the widget spec can read.
  const auto spec = ui::VadavuvWidgetSpecV2::fromMap(templatePreviewSpec("w9", "Training Template", QDateTime(QDate(2024, 5, 15), QTime(12, 0))));
  EXPECT_EQ(spec.id, "w9");
  EXPECT_EQ(spec.title, "Training Template");
  EXPECT_EQ(spec.layout.width, 4);
  EXPECT_EQ(spec.layout.height, 3);
  EXPECT_EQ(spec.view(), ui::WidgetView::trainingSessionTemplate);
  ASSERT_TRUE(spec.data.entitySelection());
  EXPECT_EQ(spec.data.entitySelection()->source, "templates");

  AgentMessageActions actions;
  AgentMessage m = AgentMessage::assistant();
  m.id = "m2";
  m.status = AgentMessageStatus::completed;
  m.toolResults.push_back(r);
  m.toolResults.push_back(failed);
  AgentMessageWidget view(m, &actions);
  // The message holds the accepted result and the failed one: both get a result card, but only the
  // first gets a preview.
  EXPECT_EQ(view.findChildren<QWidget*>("agentChatTemplatePreview").size(), 1);
  EXPECT_EQ(view.findChildren<QWidget*>("agentChatToolResult").size(), 2);
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

TEST(DataInfoChips, ATapTogglesTheCardWhichStaysInsideTheWindow) {
  struct Case {
    int width;
    int chipY;
    bool compact;
    bool above;
  };
  // The window is 600 high. A chip at 20 has room beneath it; at 560 only 40 pixels are left, so
  // the card must open above. The 500 wide window takes the compact form, which is closed by a tap
  // outside the card.
  for (const Case& c : std::vector<Case>{{1000, 20, false, false}, {1000, 560, false, true}, {500, 20, true, false}}) {
    QWidget window;
    window.resize(c.width, 600);
    auto* chip = new DataInfoTooltipChip(DataInfoTooltipChip::Kind::integrations, {"garmin", "oura"}, &window);
    // Placed 60 pixels from the right edge, where a card wider than that would run out of the
    // window if it simply started at the chip. The checks below ask for a margin of 8 pixels on
    // both sides.
    chip->move(c.width - 60, c.chipY);
    window.show();
    EXPECT_EQ(chip->text(), "2 integrations");
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(chip->isShowing()) << c.width;
    QWidget* card = chip->card();
    // The card's position is mapped to the window because its parent need not be the window, while
    // the chip is a direct child and its geometry is already in window coordinates.
    const QRect cardBox(card->mapTo(&window, QPoint(0, 0)), card->size());
    if (c.above) {
      EXPECT_LE(cardBox.bottom(), chip->geometry().top()) << c.width << " " << c.chipY;
    } else {
      EXPECT_GE(cardBox.top(), chip->geometry().bottom()) << c.width << " " << c.chipY;
    }
    EXPECT_LE(card->geometry().right(), c.width - 8);
    EXPECT_GE(card->geometry().left(), 8);
    QStringList texts;
    for (auto* l : card->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Integrations (2)"));
    EXPECT_TRUE(texts.contains("GARMIN"));
    if (c.compact) {
      // A tap beside the card closes it.
      auto* cover = window.findChild<QWidget*>("agentChatInfoCover");
      ASSERT_TRUE(cover);
      // The point (5, 5) falls within the 8 pixel margin that the card keeps at its left, so the
      // tap meets the cover and not the card.
      QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(5, 5));
      test::processPendingEvents();
    } else {
      QTest::mouseClick(chip, Qt::LeftButton);
    }
    EXPECT_FALSE(chip->isShowing()) << c.width;
  }
  QWidget window;
  // The chip is on the stack and has a parent, so it must be declared after the window: it is then
  // destroyed first and takes itself off the window's children. In the other order the window
  // would delete it. With nothing to list, showCard leaves it closed.
  DataInfoTooltipChip empty(DataInfoTooltipChip::Kind::sportTypes, {}, &window);
  empty.showCard();
  EXPECT_FALSE(empty.isShowing());
}

}  // namespace
}  // namespace vadavuv::assistant
