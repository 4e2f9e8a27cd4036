// Tags, templates and planned sessions through the registry, on a temporary store and folder.
#include "assistant_tools_fixture.h"

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant_tools::testing {
namespace {

using planning::TrainingSessionTemplate;
using planning::WorkoutType;

// The three stored tags differ in their custom name: none, "A" and an empty one. An empty custom
// name counts as none, so tag c is listed under its type name. The order ignores case, which puts
// "A" before "b".
TEST_F(AssistantToolsTest, TagsAreCreatedListedByNameAndTakenByName) {
  storeTag("b", "b");
  storeTag("a", "x", QString("A"));
  storeTag("c", "c", QString(""));
  const Json created = ok("create_tag", Json{{"name", "  Long Run! "}});
  EXPECT_EQ(created, (Json{{"success", true}, {"tagId", "id-1"}, {"name", "Long Run!"}, {"message", "Tag \"Long Run!\" created successfully"}}));
  // The type code is derived from the trimmed name: "Long Run!" is put in lower case, and the
  // blank and the exclamation mark each become an underscore, giving long_run_.
  EXPECT_EQ(rows("SELECT count(*) FROM abstract_tags WHERE tag_type_code = 'long_run_' AND color = '#808080' AND integration = 'manual'"), 1);
  // Names are compared without regard to case, and the error quotes the stored spelling, not the
  // one sent.
  EXPECT_EQ(call("create_tag", Json{{"name", "long run!"}}).error,
            QString("Invalid argument(s): A tag with the name \"Long Run!\" already exists"));
  EXPECT_EQ(call("create_tag", Json{{"name", " "}}).error, QString("Invalid argument(s): name is required and cannot be empty"));
  EXPECT_EQ(ok("get_users_tags", Json::object()),
            Json::parse(R"([{"id":"a","name":"A"},{"id":"b","name":"b"},{"id":"c","name":"c"},{"id":"id-1","name":"Long Run!"}])"));
}

TEST_F(AssistantToolsTest, AssigningPlacesEachItemOnceOnTheDayItWritesAndReportsWhatItDid) {
  storeTag("t", "easy");
  // This session has no end and the next one lasts 1,800 seconds; the missing end is what the
  // one-hour rule checked below needs.
  storeSession("s1", QDateTime(QDate(2025, 1, 14), QTime(7, 0)), std::nullopt);
  storeSession("s2", QDateTime(QDate(2025, 1, 14), QTime(9, 0)), 1800);
  struct Case {
    const char* name;
    Json arguments;
    bool success;
    const char* message;  // or the whole-call error, as the registry passes it on
  };
  // The cases share one store and build on each other, so their order matters: the second skips
  // two because the first placed that day. 2025-01-16T01:00+02:00 is still the 15th in UTC, yet
  // the day as written, the 16th, is tagged. In the call with the unknown session 404 the answer
  // is a failure, but s1 and s2 are tagged all the same, as the next case and the row counts show.
  const std::vector<Case> cases = {
      {"a day", Json{{"tagId", "t"}, {"dates", {"2025-01-15"}}}, true, "1 tag assigned"},
      {"the same day again, and twice in one call", Json{{"tagId", "t"}, {"dates", {"2025-01-15", "2025-01-15T08:00"}}}, true, "2 skipped"},
      {"a day written with an offset is that day", Json{{"tagId", "t"}, {"dates", {"2025-01-16T01:00:00+02:00", "2025-01-16"}}}, true,
       "1 tag assigned, 1 skipped"},
      {"a date that does not read", Json{{"tagId", "t"}, {"dates", {"15.1.2025"}}}, false, ""},
      {"sessions, one listed twice, one unknown", Json{{"tagId", "t"}, {"sessionIds", {"s1", "s1", "s2", 404}}}, false, ""},
      {"a tagged session again", Json{{"tagId", "t"}, {"sessionIds", {"s2"}}}, true, "1 skipped"},
      {"templates need not exist", Json{{"tagId", "t"}, {"templateIds", {"tpl", "tpl"}}}, true, "1 tag assigned, 1 skipped"},
      {"mixed lists", Json{{"tagId", "t"}, {"dates", {"2025-01-15"}}, {"sessionIds", {"s1"}}}, false,
       "Invalid argument(s): Cannot mix dates, sessionIds, templateIds, and plannedSessionIds in the same call. Use only one type."},
      {"no list", Json{{"tagId", "t"}, {"dates", Json::array()}}, false,
       "Invalid argument(s): At least one of dates, sessionIds, templateIds, or plannedSessionIds must be provided (non-empty list)"},
      {"a tag id with blanks", Json{{"tagId", " t "}, {"dates", {"2025-01-15"}}}, false,
       "Invalid argument(s): AbstractTag with ID \" t \" not found. Available tags: t (easy)"},
  };
  for (const auto& c : cases) {
    const auto r = call("assign_tag", c.arguments);
    EXPECT_EQ(r.success(), c.success) << c.name;
    // An expected failure with an empty message is checked only for having failed; a message that
    // is given has to match in full.
    if (c.success) {
      EXPECT_EQ(r.result, (Json{{"success", true}, {"message", c.message}})) << c.name;
    } else if (*c.message) {
      EXPECT_EQ(r.error, QString(c.message)) << c.name;
    }
  }
  // Days: the 15th and the 16th, each once, spanning their local day.
  EXPECT_EQ(rows("SELECT count(*) FROM tags WHERE session_id IS NULL"), 2);
  const qint64 day15 = QDateTime(QDate(2025, 1, 15), QTime(0, 0)).toSecsSinceEpoch();
  // 86399 is 24 * 3600 - 1, so the day runs from local midnight to 23:59:59 and does not touch the
  // next one.
  EXPECT_EQ(rows("SELECT count(*) FROM tags WHERE session_id IS NULL AND start_day = ? AND end_day = ?", {day15, day15 + 86399}), 1);
  // Sessions: one row each; without an end the tag lasts an hour.
  EXPECT_EQ(rows("SELECT count(*) FROM tags WHERE session_id = 's1'"), 1);
  const qint64 s1 = QDateTime(QDate(2025, 1, 14), QTime(7, 0)).toSecsSinceEpoch();
  EXPECT_EQ(rows("SELECT end_time - start_time FROM tags WHERE session_id = 's1'"), 3600);
  // For a session the start_day column holds the start of the session itself, 07:00, and not the
  // midnight used for a tagged day.
  EXPECT_EQ(rows("SELECT start_day FROM tags WHERE session_id = 's1'"), s1);
  EXPECT_EQ(rows("SELECT count(*) FROM tags WHERE session_id = 's2'"), 1);
  // The row id is made of the template id and the tag id, tpl and t. Assigning the same pair twice
  // can therefore be recognised by its id, and one row remains.
  EXPECT_EQ(rows("SELECT count(*) FROM template_tags WHERE id = 'tpl_t'"), 1);
}

TEST_F(AssistantToolsTest, UntaggingTakesEveryPlacementOfTheDayOrSessionAndCountsWhatWasNotThere) {
  storeTag("t", "easy");
  storeSession("s1", QDateTime(QDate(2025, 1, 15), QTime(7, 0)), 600);
  ok("assign_tag", Json{{"tagId", "t"}, {"sessionIds", {"s1"}}});
  ok("assign_tag", Json{{"tagId", "t"}, {"dates", {"2025-01-16"}}});
  ok("assign_tag", Json{{"tagId", "t"}, {"templateIds", {"tpl"}}});
  planning::PlannedTrainingSession p("p1", "tpl", QDateTime(QDate(2025, 1, 20), QTime(9, 0)), QDateTime::currentDateTime());
  // The tag is put on the planned session directly, not through assign_tag, so this part tests the
  // removal alone.
  p.tagIds = {"t"};
  planned_->savePlannedSession(p);
  struct Case {
    Json arguments;
    bool success;
    const char* message;
  };
  // The first case names only days, yet it removes the tag on session s1, because that session
  // takes place on the 15th; the 17th has nothing and is counted as not found. The last case fails
  // because of the unknown id, but p1 still loses its tag, which the final check on the planned
  // session confirms.
  const std::vector<Case> cases = {
      {Json{{"tagId", "t"}, {"dates", {"2025-01-15", "2025-01-17"}}}, true, "1 tag removed, 1 not found"},
      {Json{{"tagId", "t"}, {"dates", {"2025-01-16T00:30:00Z"}}}, true, "1 tag removed"},
      {Json{{"tagId", "t"}, {"templateIds", {"tpl", "other"}}}, true, "1 tag removed, 1 not found"},
      {Json{{"tagId", "t"}, {"plannedSessionIds", {"p1", "p1", "nope"}}}, false, ""},
  };
  for (const auto& c : cases) {
    const auto r = call("untag", c.arguments);
    EXPECT_EQ(r.success(), c.success) << c.arguments.dump();
    if (c.success) {
      EXPECT_EQ(r.result["message"], c.message) << c.arguments.dump();
    }
  }
  EXPECT_EQ(rows("SELECT count(*) FROM tags"), 0);
  EXPECT_EQ(rows("SELECT count(*) FROM template_tags"), 0);
  EXPECT_TRUE(planned_->getPlannedSessions().front().tagIds.empty());
}

// Builds one step the way the assistant sends it, with its length in minutes. The tools store
// lengths in seconds, so tests compare against sixty times this value.
Json runStep(double minutes) {
  return Json{{"intensityClass", "active"}, {"name", "Run"}, {"type", "step"}, {"length", {{"unit", "Minute"}, {"value", minutes}}}};
}

TEST_F(AssistantToolsTest, TemplatesAreCreatedWithMinutesInSecondsOrPreviewedAndTheirFaultsNamed) {
  const Json created = ok("create_training_template",
                          Json{{"title", " Tempo "}, {"workoutType", "RUN"}, {"structure", {runStep(7.5)}}, {"tagIds", {"t"}}});
  EXPECT_EQ(created["templateId"], "id-1");
  EXPECT_EQ(created["workoutType"], "run");
  EXPECT_EQ(created["structureSteps"], 1);
  EXPECT_EQ(created["action"], "created");
  const auto stored = templates_->getTemplates();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].title, "Tempo");
  // 7.5 minutes become 450 seconds. The fraction has to survive until after the multiplication;
  // cut to 7 minutes first, it would give 420.
  EXPECT_EQ(stored[0].structure[0].toMap()["length"]["value"], 450);

  std::vector<QString> previews;
  // In editor mode the template goes to this callback and is not saved: the reply has no
  // templateId, and the number of stored templates stays at 1.
  services_->templatePreview = [&](const TrainingSessionTemplate& t) { previews.push_back(t.title); };
  EXPECT_EQ(ok("create_training_template", Json{{"title", "Draft"}, {"workoutType", "bike"}, {"structure", {runStep(1)}}, {"editor_mode", true}}),
            (Json{{"success", true}, {"editor_mode", true}, {"template_title", "Draft"}, {"action", "previewed"}}));
  EXPECT_EQ(previews, std::vector<QString>{"Draft"});
  EXPECT_EQ(templates_->getTemplates().size(), 1u);

  struct Case {
    Json arguments;
    const char* error;
  };
  // The workout type is read without regard to case, as "RUN" showed above, but blanks around it
  // are not removed, so " run " is refused and quoted with its blanks. The display unit is
  // stricter: "Meter" is refused where "meter" is listed as valid.
  const std::vector<Case> cases = {
      {Json{{"workoutType", "run"}, {"structure", {runStep(1)}}}, "Title is required and cannot be empty"},
      {Json{{"title", "T"}, {"workoutType", " run "}, {"structure", {runStep(1)}}},
       "Invalid workoutType:  run . Valid types: swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other"},
      {Json{{"title", "T"}, {"workoutType", "run"}, {"structure", Json::array()}}, "Structure is required and cannot be empty"},
      {Json{{"title", "T"}, {"workoutType", "run"}, {"structure", {runStep(1)}}, {"structureDisplayUnit", "Meter"}},
       "Invalid structureDisplayUnit: Meter. Valid units: meter, mile, kilometer, yard"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("create_training_template", c.arguments).error, QString(c.error)) << c.arguments.dump();

  const Json listed = ok("list_training_templates", Json::object());
  EXPECT_EQ(listed["count"], 1);
  EXPECT_EQ(listed["templates"][0]["tagIds"], Json::array({"t"}));
  const Json deleted = call("delete_training_template", Json{{"templateIds", {"id-1", "", 5, " missing "}}}).toJson();
  // One bad entry makes the whole answer a failure, yet the valid id in the same list is still
  // deleted. A caller can't read this failure as "nothing changed".
  EXPECT_EQ(deleted["success"], false);
  EXPECT_TRUE(templates_->getTemplates().empty());
}

// The assistant writes minutes in more than one way; each is a length of minutes, at any depth,
// never the same number of seconds.
TEST_F(AssistantToolsTest, TemplateLengthsInMinutesBecomeSecondsHoweverTheUnitIsWritten) {
  struct Case {
    const char* unit;
    double value;
    int seconds;
  };
  // The two units of seconds are there to catch a conversion applied too widely: 90 seconds must
  // stay 90 and not become 5,400.
  const std::vector<Case> cases = {{"Minute", 7.5, 450}, {"minutes", 5, 300}, {"MIN", 2, 120}, {"mins", 1, 60},
                                   {"second", 90, 90}, {"seconds", 45, 45}};
  for (const auto& c : cases) {
    Json step = runStep(0);
    step["length"] = Json{{"unit", c.unit}, {"value", c.value}};
    // The same step is also placed inside a repetition, whose own length is a count of 2 and not a
    // time. The conversion has to go down into "steps" to reach it.
    const Json repeat{{"intensityClass", "active"}, {"name", "Reps"}, {"type", "repetition"},
                      {"length", {{"unit", "repetition"}, {"value", 2}}}, {"steps", {step}}};
    const Json created =
        ok("create_training_template", Json{{"title", c.unit}, {"workoutType", "run"}, {"structure", {step, repeat}}});
    const auto stored = templates_->getTemplates();
    // The templates of earlier cases remain in the store, so the one just made is looked up by the
    // id in the reply and not by its position.
    const auto it = std::find_if(stored.begin(), stored.end(), [&](const auto& t) { return t.id.toStdString() == created["templateId"].get<std::string>(); });
    ASSERT_NE(it, stored.end()) << c.unit;
    const Json top = it->structure[0].toMap();
    EXPECT_EQ(top["length"]["value"], c.seconds) << c.unit;
    EXPECT_EQ(top["length"]["unit"], "second") << c.unit;
    EXPECT_EQ(it->structure[1].toMap()["steps"][0]["length"]["value"], c.seconds) << c.unit << " inside a repetition";
  }
}

TEST_F(AssistantToolsTest, SchedulingSavesEachDateAndNeverCallsAFailedSaveASuccess) {
  templates_->saveTemplate(TrainingSessionTemplate("tpl", "Tempo", WorkoutType::run, QDateTime::currentDateTime()));
  const Json one = ok("schedule_training_session", Json{{"templateId", "tpl"}, {"scheduledDate", "2025-01-15T09:00:00Z"}, {"notes", " easy "}});
  // The answer repeats the notes as sent, with their blanks, while the stored session holds them
  // trimmed, as the check on "easy" below shows.
  EXPECT_EQ(one, (Json{{"success", true}, {"sessionId", "id-1"}, {"templateId", "tpl"}, {"scheduledDate", "2025-01-15T09:00:00.000Z"},
                       {"status", "scheduled"}, {"notes", " easy "}}));
  const Json two = ok("schedule_training_session", Json{{"templateId", "tpl"}, {"scheduledDates", {"2025-01-16", "2025-01-17T07:00"}}, {"status", "SKIPPED"}});
  EXPECT_EQ(two["sessionsCreated"], 2);
  // A time sent without a zone is given back without one. The single date above was sent with Z
  // and keeps it, so neither is shifted into the other's zone.
  EXPECT_EQ(two["sessions"][1]["scheduledDate"], "2025-01-17T07:00:00.000");
  ASSERT_EQ(planned_->getPlannedSessions().size(), 3u);
  EXPECT_EQ(planned_->getPlannedSessions()[0].notes, QString("easy"));

  struct Case {
    Json arguments;
    const char* error;
  };
  const std::vector<Case> cases = {
      {Json{{"templateId", "tpl"}}, "Invalid argument(s): Either scheduledDate or scheduledDates must be provided"},
      {Json{{"templateId", "tpl"}, {"scheduledDate", "next Tuesday"}},
       "Invalid argument(s): Invalid scheduledDate format. Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")"},
      {Json{{"templateId", "nope"}, {"scheduledDate", "2025-01-15"}},
       "Invalid argument(s): Template with ID \"nope\" not found. Available templates: { id: \"tpl\", name: \"Tempo\" }"},
      {Json{{"templateId", "tpl"}, {"scheduledDate", "2025-01-15"}, {"status", "done"}},
       "Invalid argument(s): Invalid status: done. Valid statuses: scheduled, completed, skipped, rescheduled"},
  };
  for (const auto& c : cases) EXPECT_EQ(call("schedule_training_session", c.arguments).error, QString(c.error)) << c.arguments.dump();

  // A folder that cannot be written: nothing is saved, and the answer says so.
  auto unwritable = std::make_shared<planning::FilePlannedTrainingSessionRepository>(QString());
  services_->plannedSessions = unwritable;
  // Checking the template is switched off, so the unknown id "x" does not end the call early and
  // the saving itself is reached.
  const auto failed = call("schedule_training_session", Json{{"templateId", "x"}, {"validateTemplate", false}, {"scheduledDates", {"2025-02-01", "2025-02-02"}}});
  ASSERT_TRUE(failed.error);
  // The error lists both dates that could not be saved, written as midnight since they were sent
  // without a time.
  EXPECT_TRUE(failed.error->startsWith("Could not save the sessions for 2025-02-01T00:00:00.000, 2025-02-02T00:00:00.000")) << failed.error->toStdString();
}

TEST_F(AssistantToolsTest, PlannedSessionsAreListedSortedFilteredUpdatedAndDeleted) {
  templates_->saveTemplate(TrainingSessionTemplate("tpl", "Tempo", WorkoutType::run, QDateTime::currentDateTime()));
  const char* statuses[] = {"skipped", "scheduled", "completed", "rescheduled"};
  // The number in the text is filled in with 0 to 3, which gives 10 to 13 March at 09:00, and the
  // sessions get the ids id-1 to id-4. Later steps rely on this: id-1 is the skipped one of the
  // 10th, id-2 the one of the 11th.
  for (int i = 0; i < 4; ++i)
    ok("schedule_training_session", Json{{"templateId", "tpl"}, {"scheduledDate", QString("2025-03-1%1T09:00").arg(i).toStdString()}, {"status", statuses[i]}});
  const Json byStatus = ok("list_scheduled_sessions", Json{{"sortBy", "status"}});
  std::vector<std::string> order;
  for (const auto& s : byStatus["sessions"]) order.push_back(s["status"]);
  EXPECT_EQ(order, (std::vector<std::string>{"completed", "rescheduled", "scheduled", "skipped"}));
  const Json filtered = ok("list_scheduled_sessions", Json{{"statusFilter", "Completed"}});
  // The counts cover only the sessions that pass the filter, not all four. The filter ignores
  // case, and the answer repeats it as it was sent.
  EXPECT_EQ(filtered["statusCounts"], (Json{{"completed", 1}}));
  EXPECT_EQ(filtered["statusFilter"], "Completed");
  EXPECT_EQ(call("list_scheduled_sessions", Json{{"sortBy", "date"}}).error,
            QString("Invalid argument(s): Invalid sortBy value. Valid options: scheduledDate, createdDate, status"));
  const Json day = ok("get_planned_sessions", Json{{"startDate", "2025-03-10"}});
  EXPECT_EQ(day["count"], 1);
  EXPECT_EQ(day["sessions"][0]["name"], "Tempo");
  // With only a start date given, the range is that single day, so just the session of the 10th is
  // found.
  EXPECT_EQ(day["dateRange"]["startDate"], day["dateRange"]["endDate"]);

  const Json updated = ok("update_planned_session", Json{{"sessionId", "id-1"}, {"status", "COMPLETED"}, {"scheduledDate", "2025-03-20T10:00"}});
  EXPECT_EQ(updated["status"], "completed");
  EXPECT_EQ(call("update_planned_session", Json{{"sessionId", "zz"}}).error, QString("Planned session not found: zz"));
  const Json deleted = ok("delete_planned_session", Json{{"sessionId", "id-2"}});
  EXPECT_EQ(deleted["message"], "Planned training session for 2025-03-11 09:00:00 deleted successfully");
  // Giving both forms of id is refused before either is looked up: neither "a" nor "b" exists, and
  // the error is about the arguments.
  EXPECT_EQ(call("delete_planned_session", Json{{"sessionId", "a"}, {"sessionIds", {"b"}}}).error,
            QString("Invalid argument(s): Provide either sessionId or sessionIds, not both"));
  // Four were scheduled and one deleted. The update changed its session in place and added no new
  // one, and the refused delete removed nothing.
  EXPECT_EQ(planned_->getPlannedSessions().size(), 3u);
}

}  // namespace
}  // namespace vadavuv::assistant_tools::testing
