// The metric query tool on stored sessions, template updates, and the tools that only pass a
// service on (dashboards, readiness), through the registry.
#include "assistant_tools_fixture.h"

#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "features/planning/model/training_session_template.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/model/session_model.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant_tools::testing {
namespace {

using planning::TrainingSessionTemplate;
using planning::WorkoutType;

// Runs the assistant's tools by name through the fixture's `call` and `ok`, and compares whole
// error texts and result JSON. In the query tests, sessions saved into the fixture's database are
// read back by a metric engine that `useEngine` puts into the shared `services_`. The registered
// tools see that object as it stands when they are called, so a test can first provoke the "not
// available" answer and then supply the service. The template test works the same way on the
// fixture's template repository, reading it directly to see what a tool call stored.
class MetricQueryToolTest : public AssistantToolsTest {
 protected:
  // Each run lasts exactly one hour, with end time and duration agreeing, so runs differ only in
  // id, provider, start and distance. `start` keeps its own time spec: local time when none is
  // given, UTC when the caller asks for it.
  void saveRun(const QString& id, const QString& integration, const QDateTime& start, double meters) {
    training::TrainingSession s;
    s.id = id;
    s.type = QStringLiteral("running");
    s.integration = integration;
    s.startTime = DateTime::fromQDateTime(start);
    s.endTime = DateTime::fromQDateTime(start.addSecs(3600));
    s.date = s.startTime;
    s.duration = seconds(3600);
    s.totalDistance = meters;
    training::saveTrainingSession(*db_, services())(s, {});
  }
  // The engine gets the training reader alone, over the same `db_` that `saveRun` writes to.
  // Sessions may therefore be saved before or after this call, and the tests do both.
  void useEngine() {
    auto engine = std::make_shared<core::VadavuvMetricQuery>(
        std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*db_, services())}, nullptr);
    services_->metricQuery = engine;
  }
};

TEST_F(MetricQueryToolTest, QueriesReadTheRangeAndProviderAskedAndRefuseWhatDoesNotRead) {
  const Json january = {{"start", "2025-01-01T00:00:00"}, {"end", "2025-01-31T23:59:59"}};
  // This must come before `useEngine`: the query is valid, so the error can only be about the
  // missing engine.
  EXPECT_EQ(call("vadavuv_query", Json{{"metrics", {"training.distance"}}, {"dateRange", january}}).error,
            QString("Error executing tool vadavuv_query: The metric query engine is not available"));
  useEngine();
  // The three runs separate the filters. "a" and "b" share the week of Monday 6 January but not
  // the provider; "c" shares the provider of "a" but lies outside January.
  saveRun("a", "polar", QDateTime(QDate(2025, 1, 6), QTime(7, 0)), 5000.0);
  saveRun("b", "garmin", QDateTime(QDate(2025, 1, 8), QTime(7, 0)), 8000.0);
  saveRun("c", "polar", QDateTime(QDate(2025, 3, 20), QTime(7, 0)), 10000.0);

  struct Case {
    const char* name;
    Json arguments;
    const char* error;  // after "Error executing tool vadavuv_query: "; empty: answers
  };
  // Each case spoils one argument and keeps the others valid, so its message can only be about
  // that one. A wrong JSON type is answered with the bare text, such as "limit" given as "5"; a
  // value of the right type that is not accepted gets the "Invalid argument(s): " prefix.
  const std::vector<Case> refused = {
      {"no metrics", Json{{"metrics", Json::array()}, {"dateRange", january}},
       "Invalid argument(s): Metrics list cannot be empty (provide `metrics` or legacy `variables`)"},
      {"a metric that is no text", Json{{"metrics", {5}}, {"dateRange", january}}, "\"metrics\" must hold texts"},
      {"no range", Json{{"metrics", {"training.distance"}}},
       "Invalid argument(s): Date range must have either a predefined \"type\" or both \"start\" and \"end\" fields"},
      {"a date that does not read", Json{{"metrics", {"training.distance"}}, {"dateRange", {{"start", "yesterday"}, {"end", "2025-01-31"}}}},
       "Invalid argument(s): Invalid date format. Use ISO8601 format (e.g., \"2025-01-01T00:00:00Z\")"},
      {"an end before the start", Json{{"metrics", {"training.distance"}}, {"dateRange", {{"start", "2025-02-01"}, {"end", "2025-01-01"}}}},
       "Invalid argument(s): End date cannot be before start date"},
      {"a direction", Json{{"metrics", {"training.distance"}}, {"dateRange", january}, {"orderDirection", "up"}},
       "Invalid argument(s): Invalid orderDirection: up. Supported: asc, desc"},
      {"a roll-up type", Json{{"metrics", {"training.distance"}}, {"dateRange", january}, {"rollup", {{"type", "median"}}}},
       "Invalid argument(s): Invalid rollup type: median. Supported types: avg, min, max, sum, count"},
      {"a roll-up timeframe", Json{{"metrics", {"training.distance"}}, {"dateRange", january}, {"rollupTimeframe", "fortnight"}},
       "Invalid argument(s): Invalid rollup timeframe: fortnight. Supported timeframes: record, second, fiveSecond, min, fiveMin, hour, day, week, month, year"},
      {"a limit in a text", Json{{"metrics", {"training.distance"}}, {"dateRange", january}, {"limit", "5"}}, "\"limit\" must be an integer"},
      {"a range that is no map", Json{{"metrics", {"training.distance"}}, {"dateRange", "January"}}, "\"dateRange\" must be a map"},
  };
  for (const auto& c : refused) {
    const auto r = call("vadavuv_query", c.arguments);
    EXPECT_EQ(r.error, QStringLiteral("Error executing tool vadavuv_query: ") + c.error) << c.name;
    // The check asked before a call is put to the user refuses it in the same words.
    const assistant::ToolCall asked{QStringLiteral("vadavuv_query"), c.arguments, std::nullopt};
    // `argumentError` gives the reason without running the tool. It has to go through
    // `toolResultOf` before it can be compared, because that is where it becomes the full error
    // text of a result.
    const auto refusal = mcp_->argumentError(asked);
    ASSERT_TRUE(refusal) << c.name << ": the check lets through what the tool refuses";
    EXPECT_EQ(assistant::toolResultOf(asked, assistant::ToolReply::error(*refusal)).error, r.error) << c.name;
  }
  // The counterpart of the table: a valid query gets no refusal, so a check that refused
  // everything would fail here.
  EXPECT_FALSE(mcp_->argumentError({QStringLiteral("vadavuv_query"), Json{{"metrics", {"training.distance"}}, {"dateRange", january}}, std::nullopt}));

  // Each row keeps its times, the metrics asked and what names it; nothing else.
  const Json rows = ok("vadavuv_query", Json{{"metrics", {"training.distance"}}, {"dateRange", january}, {"orderBy", "training.distance"},
                                             {"orderDirection", "desc"}});
  // Run "c" of 20 March falls outside the range, which leaves "b" with 8000 before "a" with 5000.
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  EXPECT_EQ(rows[0]["training.distance"], 8000.0);
  EXPECT_EQ(rows[1]["training.distance"], 5000.0);
  // The JSON library compares numbers by value, so 8000 would equal 8000.0 above; the number type
  // has to be checked on its own.
  EXPECT_TRUE(rows[0]["training.distance"].is_number_float()) << "a real stays a real";
  for (const auto& row : rows)
    for (auto it = row.begin(); it != row.end(); ++it) {
      // Lower-casing lets one test for "time" or "date" match keys in either camel case or snake
      // case.
      const QString key = QString::fromStdString(it.key()).toLower();
      EXPECT_TRUE(key.contains("time") || key.contains("date") || key == "training.distance" || key == "id" || key == "source" || key == "type")
          << it.key();
    }

  // A provider in the metric's name keeps to its rows (newest first unless ordered).
  const Json polar = ok("vadavuv_query", Json{{"metrics", {"polar.training.distance"}}, {"dateRange", {{"start", "2025-01-01"}, {"end", "2025-12-31"}}}});
  // Over the whole year the provider prefix keeps "c" (20 March) and "a" (6 January) and drops the
  // garmin run "b". The prefix only filters: the rows carry the plain key "training.distance".
  ASSERT_EQ(polar.size(), 2u) << polar.dump();
  EXPECT_EQ(polar[0]["training.distance"], 10000.0);
  EXPECT_EQ(polar[1]["training.distance"], 5000.0);

  // Two metrics over more than 60 days come weekly, averaged; asked for records, as they are.
  const Json year = {{"start", "2025-01-01"}, {"end", "2025-12-31"}};
  const Json weekly = ok("vadavuv_query", Json{{"metrics", {"training.distance", "training.duration"}}, {"dateRange", year}});
  // The timeframe "record" switches the weekly default off, so all three runs come back singly
  // even though a roll-up type is given.
  const Json records = ok("vadavuv_query", Json{{"metrics", {"training.distance", "training.duration"}}, {"dateRange", year},
                                                {"rollupType", "avg"}, {"rollupTimeframe", "record"}});
  ASSERT_EQ(records.size(), 3u) << records.dump();
  ASSERT_EQ(weekly.size(), 2u) << weekly.dump();
  // Newest week first. The March week holds only "c", so its average is 10000; the January week
  // gives (5000 + 8000) / 2 = 6500.
  EXPECT_EQ(weekly[0]["training.distance"], 10000.0) << weekly.dump();
  EXPECT_EQ(weekly[1]["training.distance"], 6500.0) << "the week of the 6th and the 8th: " << weekly.dump();
}

// The engine's date-times reach the backend, the chat, the code and the card as ISO-8601 text
// naming the moment stored, never as the engine's binary values.
TEST_F(MetricQueryToolTest, DateTimesOfTheRowsAreIsoTextForTheCallAndForTheCode) {
  // Fixed in UTC so that the expected moment does not depend on the time zone of the machine.
  // Mid-month keeps it inside January in any zone, and the 15 seconds show that the text is not
  // cut to minutes.
  const QDateTime start(QDate(2025, 1, 14), QTime(6, 30, 15), Qt::UTC);
  saveRun("r1", "polar", start, 5000);
  useEngine();
  const Json january = {{"start", "2025-01-01"}, {"end", "2025-01-31"}};
  const Json rows = ok("vadavuv_query", Json{{"metrics", {"training.distance"}}, {"dateRange", january}});
  ASSERT_EQ(rows.size(), 1u) << rows.dump();
  // Counts the time fields found; without it the loop would pass on a row that has none.
  int times = 0;
  for (auto it = rows[0].begin(); it != rows[0].end(); ++it) {
    EXPECT_FALSE(it->is_binary()) << it.key();
    if (!QString::fromStdString(it.key()).contains("time")) continue;
    ++times;
    ASSERT_TRUE(it->is_string()) << it.key() << ": " << it->dump();
    const auto at = core::parseIsoDateTime(QString::fromStdString(it->get<std::string>()));
    ASSERT_TRUE(at) << it->dump();
    // Other time fields only have to parse. The start is compared as milliseconds since the epoch,
    // so the text may be written in any offset as long as it names the same moment.
    if (it.key() == "training.start_time") {
      EXPECT_EQ(at->toQDateTime().toMSecsSinceEpoch(), start.toMSecsSinceEpoch()) << it->dump();
    }
  }
  EXPECT_GE(times, 1) << rows.dump();
  // The code reads the same text.
  const auto run = call("run_code", Json{{"code", R"(
function main()
  local rows = vadavuv_query({metrics = {"training.distance"}, dateRange = {start = "2025-01-01", ["end"] = "2025-01-31"}})
  return {kind = type(rows[1]["training.start_time"]), text = rows[1]["training.start_time"]}
end
)"}});
  // What `main` returns sits under "result" inside the tool's own result. The script has to write
  // the range's key as ["end"], because `end` is a keyword in Lua.
  ASSERT_FALSE(run.error) << run.error->toStdString();
  EXPECT_EQ(run.result["result"]["kind"], "string") << run.result.dump();
  EXPECT_EQ(run.result["result"]["text"], rows[0]["training.start_time"]);
}

TEST_F(AssistantToolsTest, TemplateUpdatesChangeWhatIsGivenAndNameWhatIsRefused) {
  // Stored through the repository, not through a tool, so the test depends on the update tool
  // alone.
  templates_->saveTemplate(TrainingSessionTemplate("tpl", "Tempo", WorkoutType::run, QDateTime(QDate(2025, 1, 1), QTime(8, 0))));
  // A length of 2.5 minutes is stored as 2.5 * 60 = 150 seconds, which the read-back below
  // expects.
  const Json step = {{"intensityClass", "active"}, {"name", "Run"}, {"type", "step"}, {"length", {{"unit", "minute"}, {"value", 2.5}}}};
  const Json updated = ok("update_training_template", Json{{"templateId", " tpl "}, {"title", " Long tempo "}, {"workoutType", "BIKE"},
                                                           {"structure", {step}}, {"structureDisplayUnit", "mile"}, {"distancePlanned", 12000}});
  // Comparing the dumped text fixes the order of the keys as well as the values. The id is found
  // in spite of its blanks but echoed as it was sent, while the title comes back trimmed and the
  // workout type in lower case.
  EXPECT_EQ(updated.dump(),
            R"({"success":true,"templateId":" tpl ","title":"Long tempo","workoutType":"bike","structureSteps":1,"action":"updated","message":"Training template \"Long tempo\" updated successfully"})");
  const auto stored = templates_->getTemplates();
  // Still one template: the update replaced the stored one and added none.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].structure[0].toMap()["length"]["value"], 150);
  EXPECT_EQ(stored[0].structureDisplayUnit, "mile");
  EXPECT_EQ(stored[0].distancePlanned, 12000.0);

  struct Case {
    Json arguments;
    const char* error;
  };
  // These errors are compared whole and carry no "Error executing tool" prefix, unlike those of
  // the query tool. Apart from the first two, which fail on the id, each case names an existing
  // template, so the refusal comes from the other argument.
  const std::vector<Case> cases = {
      {Json{{"title", "x"}}, "templateId is required"},
      {Json{{"templateId", "nope"}}, "Template not found: nope"},
      {Json{{"templateId", "tpl"}, {"workoutType", "swimrun"}},
       "Invalid workoutType: swimrun. Valid types: swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other"},
      {Json{{"templateId", "tpl"}, {"structure", Json::array()}}, "Structure cannot be empty when provided"},
      {Json{{"templateId", "tpl"}, {"structure", "steps"}}, "\"structure\" must be a list"},
      {Json{{"templateId", "tpl"}, {"structureDisplayUnit", "furlong"}}, "Invalid structureDisplayUnit: furlong. Valid units: meter, mile, kilometer, yard"},
      {Json{{"templateId", "tpl"}, {"distancePlanned", "far"}}, "\"distancePlanned\" must be a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("update_training_template", c.arguments).error, QString(c.error)) << c.arguments.dump();
  EXPECT_EQ(templates_->getTemplates()[0].title, "Long tempo") << "a refused update changes nothing";
}

TEST_F(AssistantToolsTest, ToolsThatPassAServiceOnSayWhenItIsMissing) {
  struct Case {
    const char* tool;
    const char* error;  // empty: the answer is the result text
    const char* result;
  };
  // None of these services is set at this point. Readiness reports that as an ordinary result
  // text, the others as an error, so a case fills either `error` or `result`.
  const std::vector<Case> missing = {
      {"create_or_update_dashboard_widget", "Failed to access dashboard controller: the dashboards are not loaded", ""},
      {"get_readiness", "", "Error retrieving readiness score: Readiness is not available"},
      {"get_training_session_by_id", "Training sessions are not available", ""},
      {"get_users_metrics", "Error executing tool get_users_metrics: The metric catalogue is not available", ""},
      {"open_daily_activity", "No window is open to show it in", ""},
  };
  for (const auto& c : missing) {
    // Opening a day is given a date; the other tools share one argument object, and each still
    // names its missing service.
    const Json arguments = QString(c.tool) == "open_daily_activity" ? Json{{"date", "2025-01-05"}} : Json{{"sessionId", "s"}};
    const auto r = call(c.tool, arguments);
    if (*c.error) {
      EXPECT_EQ(r.error, QString(c.error)) << c.tool;
    } else {
      EXPECT_EQ(r.result, c.result) << c.tool;
    }
  }
  Json seen;
  // Setting the callback after the refused call above is enough; the tool needs no new
  // registration.
  services_->dashboardWidget = [&seen](const Json& arguments) {
    seen = arguments;
    return Json{{"success", true}, {"widgetId", "w"}};
  };
  EXPECT_EQ(ok("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"version", 2}}}}), (Json{{"success", true}, {"widgetId", "w"}}));
  // The arguments arrive unchanged, with the "vadavuv_widget" wrapper still around the widget.
  EXPECT_EQ(seen, (Json{{"vadavuv_widget", {{"version", 2}}}}));
  ASSERT_TRUE(mcp_->getTool("create_or_update_dashboard_widget")) << "the dashboard's panel takes the tool out of the registry";
}

}  // namespace
}  // namespace vadavuv::assistant_tools::testing
