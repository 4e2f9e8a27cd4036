/*
 * Checks how planning records are read from JSON maps and written back as compact JSON. Templates
 * and planned sessions go through fromMap and then toJson, and the result is compared as text, so
 * key order, number format and the choice between null and a left-out key all count. Separate
 * tests feed in values of the wrong type and expect an exception. The rest cover copying and
 * equality, text forms, settings, session links and the heap that a long template holds. The tests
 * share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include "features/planning/model/planning_settings.h"
#include "features/planning/model/planning_types.h"
#include "support/live_heap.h"
#include "utils/json.h"

#include <functional>
#include <memory>

namespace vadavuv::planning {
namespace {

// The refusal tests call this inside EXPECT_ANY_THROW, so their inputs have to be well-formed JSON
// for the exception to come from fromMap and not from parsing.
Json parsed(const char* text) { return Json::parse(text); }

// Holds bare pointers, which GoogleTest copies and reads later when the tests run, so they should
// point at string literals or other static storage.
struct RoundTripCase {
  const char* label;
  const char* input;
  const char* written;  // the compact JSON written back
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. It makes a failing case show its label instead of raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.label; }

// A TEST_P runs for every case given to its fixture, so templates and planned sessions need a
// fixture each although both use RoundTripCase.
class TemplateRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TemplateRoundTripTest, WritesBackByteForByte) {
  const auto& c = GetParam();
  EXPECT_EQ(TrainingSessionTemplate::fromMap(parsed(c.input)).toJson(), c.written);
}

// Shared by the first two cases below. Absent plan values appear as null and absent lists as [],
// while garminWorkoutId, fileVersion and updatedAt get no key at all.
constexpr const char* kBareTemplate =
    R"({"id":"","title":"","description":null,"workoutType":"other","totalTimePlanned":null,"distancePlanned":null,)"
    R"("tssPlanned":null,"ifPlanned":null,"caloriesPlanned":null,"energyPlanned":null,"elevationGainPlanned":null,)"
    R"("structure":[],"structureDisplayUnit":"meter","tagIds":[],"createdDate":1700000000000,"modifiedDate":null,)"
    R"("integration":null})";

// In the last case the step enums ignore case, unlike workoutType: WARMUP becomes warmUp. Missing
// numbers get defaults that depend on their place: 0.0 for a length or a power target, 1.0 for a
// repeat condition, and none for the cadence target, which writes just its rpm unit. The second
// step shows the other defaults: the number 7 as intensityClass reads as active, a length without
// a unit is in seconds, and the type is step. An empty nested list is written as [], whereas a
// step without one has no steps key.
INSTANTIATE_TEST_SUITE_P(
    Edges, TemplateRoundTripTest,
    ::testing::Values(
        RoundTripCase{"only createdDate gives every key but the Garmin id and versions", R"({"createdDate":1700000000000})",
                      kBareTemplate},
        RoundTripCase{"workoutType is matched with its case, so Run is other",
                      R"({"createdDate":1700000000000,"workoutType":"Run"})", kBareTemplate},
        RoundTripCase{"whole reals keep their fraction, tags read from the old key",
                      R"({"id":"t1","title":"Tempo","workoutType":"run","totalTimePlanned":1,"distancePlanned":10000,)"
                      R"("tags":["a","b"],"createdDate":1700000000000,"garminWorkoutId":"4711",)"
                      R"("fileVersion":"2","updatedAt":"2024-03-01T10:00:00.000"})",
                      R"({"id":"t1","title":"Tempo","description":null,"workoutType":"run","totalTimePlanned":1.0,)"
                      R"("distancePlanned":10000.0,"tssPlanned":null,"ifPlanned":null,"caloriesPlanned":null,)"
                      R"("energyPlanned":null,"elevationGainPlanned":null,"structure":[],"structureDisplayUnit":"meter",)"
                      R"("tagIds":["a","b"],"createdDate":1700000000000,"modifiedDate":null,"garminWorkoutId":"4711",)"
                      R"("integration":null,"fileVersion":"2","updatedAt":"2024-03-01T10:00:00.000"})"},
        RoundTripCase{"step keys: snake-case aliases, caseless enums, missing values, empty nested list",
                      R"({"createdDate":1,"structure":[{"intensityClass":"WARMUP","length":{"unit":"METER"},)"
                      R"("type":"Repetition","intensity_target":{"unit":"power","minValue":200},)"
                      R"("cadence_target":{},"open_duration":true,"steps":[],"repeat_condition":{"type":"time"}},)"
                      R"({"name":"x","length":{"value":300},"intensityClass":7}]})",
                      R"({"id":"","title":"","description":null,"workoutType":"other","totalTimePlanned":null,)"
                      R"("distancePlanned":null,"tssPlanned":null,"ifPlanned":null,"caloriesPlanned":null,)"
                      R"("energyPlanned":null,"elevationGainPlanned":null,"structure":[{"intensityClass":"warmUp",)"
                      R"("name":"","length":{"unit":"meter","value":0.0},"type":"repetition",)"
                      R"("intensityTarget":{"unit":"power","value":0.0,"minValue":200.0},"cadenceTarget":{"unit":"rpm"},)"
                      R"("openDuration":true,"steps":[],"repeatCondition":{"type":"time","value":1.0}},)"
                      R"({"intensityClass":"active","name":"x","length":{"unit":"second","value":300.0},"type":"step"}],)"
                      R"("structureDisplayUnit":"meter","tagIds":[],"createdDate":1,"modifiedDate":null,"integration":null})"}));

TEST(TemplateRecordTest, RefusesValuesOfTheWrongType) {
  // createdDate is required and must be an integer, so even 3600.0 is refused. A step must have a
  // length, as {"name":"a"} fails without one. Optional keys may be absent, but a present value of
  // the wrong type throws instead of falling back to a default.
  for (const char* text : {R"({})", R"({"createdDate":3600.0})", R"({"createdDate":"1"})", R"({"createdDate":1,"title":5})",
                           R"({"createdDate":1,"tagIds":[1]})", R"({"createdDate":1,"structure":[1]})",
                           R"({"createdDate":1,"structure":{}})", R"({"createdDate":1,"structure":[{"name":"a"}]})",
                           R"({"createdDate":1,"integration":{"externalId":"x"}})",
                           R"({"createdDate":1,"updatedAt":"yesterday"})"}) {
    // Any exception type passes. The streamed text tells which input of the loop failed.
    EXPECT_ANY_THROW(TrainingSessionTemplate::fromMap(parsed(text))) << text;
  }
}

TEST(TemplateRecordTest, CopiesKeepEveryFieldAndEqualityLooksAtIdTitleAndSport) {
  auto t = TrainingSessionTemplate::fromMap(
      parsed(R"({"id":"a","title":"A","createdDate":1,"modifiedDate":2,"garminWorkoutId":"9","fileVersion":"3"})"));
  auto copy = t;
  copy.title = QStringLiteral("B");
  // Changing the title must leave the copied dates, Garmin id and version as they were read.
  EXPECT_EQ(copy.modifiedDate, QDateTime::fromMSecsSinceEpoch(2));
  EXPECT_EQ(copy.garminWorkoutId, QStringLiteral("9"));
  EXPECT_EQ(copy.fileVersion(), QStringLiteral("3"));
  auto other = t;
  other.description = QStringLiteral("different");
  // A different description leaves two templates equal, while a different title does not.
  EXPECT_TRUE(other == t);
  EXPECT_FALSE(copy == t);
  EXPECT_EQ(t.toString(), QStringLiteral("TrainingSessionTemplate(id: a, title: A, workoutType: WorkoutType.other, structure: 0 steps)"));
}

TEST(WorkoutStepTextTest, IntensityTargetTextShowsEveryValue) {
  // The values are unit, value, minimum and maximum, in that order. The missing maximum prints as
  // null here, although toJson leaves its key out.
  const IntensityTarget t{IntensityUnit::power, 250, 200, std::nullopt};
  EXPECT_EQ(t.toString(), QStringLiteral("IntensityTarget(unit: IntensityUnit.power, value: 250.0, minValue: 200.0, maxValue: null)"));
  // The extra parentheses keep the comma inside the braces from splitting the macro argument in
  // two.
  EXPECT_EQ((Length{LengthUnit::second, 90.5}.toString()), "Length(unit: LengthUnit.second, value: 90.5)");
}

// The store keeps every template it has read: a phase of a long template must stay small, the
// parts it lacks (targets, a nested list, a repeat condition) taking a pointer each.
TEST(WorkoutStepSizeTest, APlainStepOfALongTemplateKeepsUnderAHundredBytes) {
  EXPECT_LE(sizeof(WorkoutStep), 96u);
  // With this many steps, the fixed cost of the template itself adds almost nothing to the
  // average.
  constexpr int kSteps = 20000;
  Json steps = Json::array();
  // All steps carry the same 33-character name. As UTF-16 that is 66 bytes, so a separate copy for
  // each step would not fit the limit beside a step of 96 bytes.
  for (int i = 0; i < kSteps; ++i)
    steps.push_back(Json{{"length", {{"unit", "second"}, {"value", 600}}}, {"name", "an easy run between the hard ones"}});
  const Json map{{"createdDate", 1}, {"title", "Long"}, {"workoutType", "run"}, {"structure", std::move(steps)}};
  // Measured once the input map exists, so the difference counts what the template holds and not
  // the JSON it came from.
  const std::int64_t before = test::liveHeapBytes();
  // Placed on the heap so that the template object is counted too, and kept alive while the
  // difference is taken. Spare capacity left in the step list would also count.
  const auto kept = std::make_unique<TrainingSessionTemplate>(TrainingSessionTemplate::fromMap(map));
  const std::int64_t held = test::liveHeapBytes() - before;
  ASSERT_EQ(kept->structure.size(), static_cast<std::size_t>(kSteps));
  // The division drops the remainder, so the total must stay below 2,000,000 bytes: 1,999,999
  // gives 99 and passes, 2,000,000 gives 100 and fails.
  EXPECT_LT(held / kSteps, 100) << held << " bytes held for " << kSteps << " steps";
}

TEST(WorkoutStepSizeTest, ACopyOwnsItsTargetsAndNestedSteps) {
  // The block fills every optional part of a step: a repeat condition and a nested list on the
  // outside, both targets on the inner step.
  const auto original = TrainingSessionTemplate::fromMap(parsed(
      R"({"createdDate":1,"structure":[{"name":"block","length":{"unit":"repetition","value":3},"type":"repetition",)"
      R"("repeatCondition":{"type":"stepCount","value":3,"unit":"repetitions"},"steps":[{"name":"hard",)"
      R"("length":{"unit":"second","value":60},"intensityTarget":{"unit":"power","value":300},)"
      R"("cadenceTarget":{"unit":"rpm","minValue":90}}]}]})"));
  // Taken before the copy is edited, so comparing the full text later reveals a change in any
  // written part of the original.
  const std::string written = original.toJson();
  auto copy = original;
  WorkoutStep& hard = copy.structure[0].steps->front();
  hard.name = QStringLiteral("easy");
  hard.intensityTarget->value = 150;
  hard.cadenceTarget = std::nullopt;
  copy.structure[0].repeatCondition->value = 5;
  copy.structure[0].steps->push_back(WorkoutStep{});
  EXPECT_EQ(original.toJson(), written);
  // An assertion, because the next lines dereference the list and must not run if it is absent.
  ASSERT_TRUE(original.structure[0].steps.has_value());
  EXPECT_EQ(original.structure[0].steps->size(), 1u);
  EXPECT_TRUE(original.structure[0].steps->front().cadenceTarget.has_value());
  EXPECT_EQ(copy.structure[0].steps->size(), 2u);
  EXPECT_FALSE(hard.cadenceTarget.has_value());
  // Assigned back, the copy writes what the original wrote.
  copy = original;
  // Assignment has to replace the nested parts as well: two inner steps go back to one, the repeat
  // value from 5 to 3 and the power from 150 to 300.
  EXPECT_EQ(copy.toJson(), written);
}

class PlannedRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PlannedRoundTripTest, WritesBackByteForByte) {
  const auto& c = GetParam();
  EXPECT_EQ(PlannedTrainingSession::fromMap(parsed(c.input)).toJson(), c.written);
}

// Unlike garminWorkoutId in a template, an absent garminScheduleId is written as null. createdAt
// is still left out when it was not given.
constexpr const char* kBarePlanned =
    R"({"id":"","templateId":"","scheduledDate":1710000000000,"status":"scheduled","notes":null,"completedDate":null,)"
    R"("createdDate":1700000000000,"modifiedDate":null,"garminScheduleId":null,"integration":null,"tagIds":[]})";

// An unmatched status such as Completed falls back to scheduled instead of throwing. The full case
// shows that createdDate, in milliseconds, and createdAt, as ISO text, are separate values, and
// that an integration keeps its null members.
INSTANTIATE_TEST_SUITE_P(
    Edges, PlannedRoundTripTest,
    ::testing::Values(
        RoundTripCase{"scheduled and created dates alone", R"({"scheduledDate":1710000000000,"createdDate":1700000000000})",
                      kBarePlanned},
        RoundTripCase{"status matched with its case", R"({"scheduledDate":1710000000000,"createdDate":1700000000000,"status":"Completed"})",
                      kBarePlanned},
        RoundTripCase{"every field", R"({"id":"p","templateId":"t","scheduledDate":5,"status":"completed","notes":"n",)"
                                     R"("completedDate":6,"createdDate":4,"modifiedDate":7,"garminScheduleId":"88",)"
                                     R"("integration":{"source":"intervals","externalId":"e1","lastSynced":null,)"
                                     R"("lastModifiedBySource":null},"tagIds":["x"],"createdAt":"2024-01-02T03:04:05.006"})",
                      R"({"id":"p","templateId":"t","scheduledDate":5,"status":"completed","notes":"n","completedDate":6,)"
                      R"("createdDate":4,"modifiedDate":7,"garminScheduleId":"88","integration":{"source":"intervals",)"
                      R"("externalId":"e1","lastSynced":null,"lastModifiedBySource":null},"tagIds":["x"],)"
                      R"("createdAt":"2024-01-02T03:04:05.006"})"}));

TEST(PlannedRecordTest, RefusesValuesOfTheWrongType) {
  // Both scheduledDate and createdDate are required integers. The Garmin id must be text, so the
  // number 12 is refused.
  for (const char* text : {R"({"createdDate":1})", R"({"scheduledDate":1})", R"({"scheduledDate":1.5,"createdDate":1})",
                           R"({"scheduledDate":1,"createdDate":1,"notes":3})",
                           R"({"scheduledDate":1,"createdDate":1,"completedDate":"x"})",
                           R"({"scheduledDate":1,"createdDate":1,"tagIds":"a"})",
                           R"({"scheduledDate":1,"createdDate":1,"garminScheduleId":12})"}) {
    EXPECT_ANY_THROW(PlannedTrainingSession::fromMap(parsed(text))) << text;
  }
}

TEST(PlannedRecordTest, EqualityIgnoresNotesAndCopiesKeepTheCompletedDate) {
  auto a = PlannedTrainingSession::fromMap(parsed(R"({"id":"p","templateId":"t","scheduledDate":5,"createdDate":4,"completedDate":9})"));
  auto b = a;
  b.notes = QStringLiteral("other");
  // The status is left out of equality as well, and setting it to skipped does not clear the
  // completed date.
  b.status = PlannedSessionStatus::skipped;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(b.completedDate(), QDateTime::fromMSecsSinceEpoch(9));
}

TEST(PlanningSettingsRecordTest, ReadsSwitchesAndRefusesWrongTypes) {
  // The intervals value is looked at just for inputs that parse, so it has no effect where fails
  // is true.
  struct Case {
    const char* text;
    bool fails;
    bool intervals;
  };
  for (const Case& c : {Case{"{}", false, false}, Case{R"({"intervalsPlannedSessionSyncEnabled":true})", false, true},
                        Case{R"({"garminExportEnabled":"true"})", true, false},
                        Case{R"({"updatedAt":"not a time"})", true, false}}) {
    if (c.fails) {
      EXPECT_ANY_THROW(PlanningSettings::fromMap(parsed(c.text))) << c.text;
      // Skips the parse below, which would throw outside any expectation and fail the whole test.
      continue;
    }
    const auto s = PlanningSettings::fromMap(parsed(c.text));
    EXPECT_EQ(s.intervalsPlannedSessionSyncEnabled, c.intervals) << c.text;
    EXPECT_FALSE(s.garminExportEnabled);
    // A missing timestamp reads as no value, while text that is not a time throws.
    EXPECT_FALSE(s.updatedAt);
  }
  EXPECT_EQ(PlanningSettings::getGarminExportPath(QStringLiteral("/a")), "/a/GarminPlannedWorkoutFitFiles");
  // The separator is added without looking at the end of the base path, so a trailing slash gives
  // two in a row.
  EXPECT_EQ(PlanningSettings::getGarminExportPath(QStringLiteral("/a/")), "/a//GarminPlannedWorkoutFitFiles");
}

TEST(SessionLinkRecordTest, MapFormNamesTheTypeAndMilliseconds) {
  // The empty last value is the notes, which are written as null and not left out.
  const SessionLink link{QStringLiteral("l"), QStringLiteral("p"), QStringLiteral("s"), SessionLinkType::automatic,
                         QDateTime::fromMSecsSinceEpoch(1234), std::nullopt};
  EXPECT_EQ(link.toJson(),
            R"({"id":"l","plannedSessionId":"p","trainingSessionId":"s","linkType":"automatic","createdDate":1234,"notes":null})");
}

}  // namespace
}  // namespace vadavuv::planning
