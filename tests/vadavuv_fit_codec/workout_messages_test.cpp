/*
 * Checks how workout step, workout and schedule messages encode what their setters are given, and
 * how a built file decodes. The two parameterized suites run one case's setters on a new message,
 * then compare the stored raw value and the sub-field the field now reads through. Setter order
 * matters: a value is scaled by the sub-field selected when it is set, so the type field goes in
 * before the value. The round-trip test sends messages through the builder to bytes and back, then
 * checks field order and values.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"

namespace vadavuv::fit {
namespace {

// The stored (encoded) first value of a field, as text; "null" when the field has none.
std::string storedRaw(const DataMessage& m, int id) {
  // A field that was never added gives a null pointer and a cleared one stays with size 0; both
  // come out as "null". The value is the encoded one, so 300 seconds shows as "300000".
  const Field* f = m.getField(id);
  return f && f->size() > 0 ? describe(f->encodedValue(0)) : "null";
}

// The sub-field a field reads through now, or "".
std::string readingOf(const DataMessage& m, int id) {
  // The choice depends on the message's other fields, which is why all of them are passed in. It
  // is made at the time of this call, so it can differ from the sub-field that scaled the value
  // when it was stored.
  const Field* f = m.getField(id);
  const SubField* sub = f ? f->getValidSubField(m.fields()) : nullptr;
  return sub ? std::string(sub->name) : std::string();
}

// One row of the table: `set` runs on a new step, then field `field` must hold `raw` as encoded
// text and read through `subField`, where "" means no sub-field applies.
struct StepSetterCase {
  const char* label;
  std::function<void(WorkoutStepMessage&)> set;
  int field;
  std::string raw;
  std::string subField;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const StepSetterCase& c, std::ostream* os) { *os << c.label; }

class WorkoutStepSetterTest : public ::testing::TestWithParam<StepSetterCase> {};

// Each setter scales through the sub-field that the fields set before it select.
TEST_P(WorkoutStepSetterTest, StoresThroughTheSubFieldSetBeforeIt) {
  const StepSetterCase& c = GetParam();
  WorkoutStepMessage step;
  c.set(step);
  // The two checks look at different moments: the raw text shows which scale applied when the
  // value was set, the sub-field name shows what the field means after all setters ran.
  EXPECT_EQ(storedRaw(step, c.field), c.raw);
  EXPECT_EQ(readingOf(step, c.field), c.subField);
}

INSTANTIATE_TEST_SUITE_P(
    SetOrder, WorkoutStepSetterTest,
    ::testing::Values(
        StepSetterCase{"time in seconds to ms",
                       [](WorkoutStepMessage& s) {
                         // Type 0 selects duration_time with scale 1000, so 300 s is stored as 300
                         // * 1000 = 300000.
                         s.setDurationType(0);
                         s.setDurationValue(300);
                       },
                       2, "300000", "duration_time"},
        StepSetterCase{"distance in metres to cm",
                       [](WorkoutStepMessage& s) {
                         // Type 1 selects duration_distance with scale 100: 1000 m becomes 100000
                         // cm.
                         s.setDurationType(1);
                         s.setDurationValue(1000);
                       },
                       2, "100000", "duration_distance"},
        StepSetterCase{"repetitions unchanged",
                       [](WorkoutStepMessage& s) {
                         // Repetitions have no scale, so 12 must stay 12; a scale left over from
                         // time or distance would show here.
                         s.setDurationType(29);
                         s.setDurationValue(12);
                       },
                       2, "12", "duration_reps"},
        StepSetterCase{"repeat until steps",
                       [](WorkoutStepMessage& s) {
                         s.setDurationType(11);
                         s.setDurationValue(4);
                       },
                       2, "4", "duration_step"},
        StepSetterCase{"duration before its type is unscaled",
                       [](WorkoutStepMessage& s) {
                         // With no duration type yet, no sub-field applies and 300 is stored as it
                         // is. Setting the type later does not encode it again, so the field then
                         // reads as duration_time, where a raw 300 means 0.3 s.
                         s.setDurationValue(300);
                         s.setDurationType(0);
                       },
                       2, "300", "duration_time"},
        StepSetterCase{"heart-rate range",
                       [](WorkoutStepMessage& s) {
                         // The target type selects the sub-fields of both the low and the high
                         // value, so it has to come before the pair. Only the high one, field 6,
                         // is compared.
                         s.setTargetType(1);
                         s.setCustomTargetValueLow(120);
                         s.setCustomTargetValueHigh(150);
                       },
                       6, "150", "custom_target_heart_rate_high"},
        StepSetterCase{"speed range in m/s to mm/s",
                       [](WorkoutStepMessage& s) {
                         // Speed has scale 1000, so 3 m/s is stored as 3000.
                         s.setTargetType(0);
                         s.setCustomTargetValueLow(3);
                       },
                       5, "3000", "custom_target_speed_low"},
        StepSetterCase{"power zone",
                       [](WorkoutStepMessage& s) {
                         s.setTargetType(4);
                         s.setTargetValue(3);
                       },
                       4, "3", "target_power_zone"},
        StepSetterCase{"target type without a sub-field",
                       [](WorkoutStepMessage& s) {
                         // No sub-field matches target type 6, so the value goes in unscaled
                         // through the main field and the expected name is empty.
                         s.setTargetType(6);
                         s.setTargetValue(4);
                       },
                       4, "4", ""},
        StepSetterCase{"speed zone goes before repeat steps",
                       [](WorkoutStepMessage& s) {
                         // Both the duration type and the target type select a sub-field of the
                         // target value here, and the first match wins. The raw 5 is the same
                         // either way, so only the name tells them apart.
                         s.setDurationType(6);
                         s.setTargetType(0);
                         s.setTargetValue(5);
                       },
                       4, "5", "target_speed_zone"},
        StepSetterCase{"speed zone hides the scaled repeat time",
                       [](WorkoutStepMessage& s) {
                         // Here the raw value shows the choice too: through repeat_time the 5
                         // would be stored as 5000.
                         s.setDurationType(7);
                         s.setTargetType(0);
                         s.setTargetValue(5);
                       },
                       4, "5", "target_speed_zone"},
        StepSetterCase{"repeat time alone is scaled",
                       [](WorkoutStepMessage& s) {
                         // No target type is set, so the duration type alone decides and 60 s
                         // becomes 60000 ms.
                         s.setDurationType(7);
                         s.setTargetValue(60);
                       },
                       4, "60000", "repeat_time"}),
    [](const ::testing::TestParamInfo<StepSetterCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // distinct, so labels must still differ after the replacement: "speed range in m/s to mm/s"
      // becomes "speed_range_in_m_s_to_mm_s". The cast matters because isalnum is undefined for
      // negative char values.
      std::string name;
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(WorkoutStepMessageBuilt, StartsEmptyAndReadsBackWhatWasSet) {
  WorkoutStepMessage step;
  EXPECT_EQ(step.name(), "workout_step");
  EXPECT_EQ(step.globalId(), 27);
  EXPECT_TRUE(step.fields().empty());
  // An unset field reads as nullopt and not as 0. The difference counts because 0 is a real value:
  // the intensity set to 0 below must read back as 0.
  EXPECT_EQ(step.notes(), std::nullopt);
  EXPECT_EQ(step.messageIndex(), std::nullopt);
  step.setMessageIndex(2);
  step.setTargetType(1);
  step.setCustomTargetValueLow(120);
  step.setCustomTargetValueHigh(150);
  step.setIntensity(0);
  EXPECT_EQ(step.messageIndex(), 2);
  EXPECT_EQ(step.targetType(), 1);
  EXPECT_EQ(step.customTargetValueLow(), 120);
  EXPECT_EQ(step.customTargetValueHigh(), 150);
  EXPECT_EQ(step.intensity(), 0);
  // A speed range reads back in m/s, not truncated.
  WorkoutStepMessage speed;
  speed.setTargetType(0);
  speed.setCustomTargetValueLow(3);
  EXPECT_DOUBLE_EQ(*speed.customTargetValueLow(), 3.0);
  EXPECT_EQ(storedRaw(speed, 5), "3000");
}

TEST(WorkoutStepMessageBuilt, TextsKeepTheirLargestSize) {
  WorkoutStepMessage step;
  step.setNotes("abc");
  // Three letters and the terminating zero byte make 4.
  EXPECT_EQ(step.getField(8)->size(), 4);
  step.setNotes("a");
  // "a" needs only 2 bytes, but the field keeps the 4 it had; the reader stops at the end of the
  // text, so notes() still gives just "a".
  EXPECT_EQ(step.getField(8)->size(), 4);
  EXPECT_EQ(step.notes(), "a");
}

TEST(WorkoutMessageBuilt, OnlyTheSetFieldsHaveASize) {
  WorkoutMessage workout;
  workout.setSport(1);
  workout.setWorkoutName("Run");
  workout.setWorkoutDescription(std::nullopt);
  workout.setNumValidSteps(3);
  // Sizes are in bytes: 1 for the sport, 2 for the step count and 3 + 1 for "Run" with its
  // terminating zero.
  EXPECT_EQ(workout.getField(4)->size(), 1);
  EXPECT_EQ(workout.getField(6)->size(), 2);
  EXPECT_EQ(workout.getField(8)->size(), 4);
  const Field* description = workout.getField(17);
  // Setting nullopt on a message without the field may leave it absent or add it empty; either is
  // accepted.
  EXPECT_TRUE(description == nullptr || description->size() == 0);
  workout.setWorkoutDescription("Hills");
  EXPECT_EQ(workout.getField(17)->size(), 6);
  workout.setWorkoutDescription(std::nullopt);
  // Unlike a shorter text, which keeps the larger size, nullopt brings the size from 6 down to 0.
  // The field itself stays in the message.
  EXPECT_EQ(workout.getField(17)->size(), 0);
  EXPECT_EQ(storedRaw(workout, 17), "null");
}

// The same row layout as StepSetterCase, for setters of a schedule.
struct ScheduleCase {
  const char* label;
  std::function<void(ScheduleMessage&)> set;
  int field;
  std::string raw;
  std::string subField;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.label; }

class ScheduleSetterTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleSetterTest, StoresTheRawValue) {
  const ScheduleCase& c = GetParam();
  ScheduleMessage schedule;
  c.set(schedule);
  EXPECT_EQ(storedRaw(schedule, c.field), c.raw);
  EXPECT_EQ(readingOf(schedule, c.field), c.subField);
}

// Creation times are given in Unix milliseconds and stored as seconds since the FIT epoch,
// 631065600 s after the Unix one: 631065601000 / 1000 - 631065600 = 1. The scheduled time is
// stored as given, with no such conversion. Tests are named by position, case0 onwards, so a row
// put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Setters, ScheduleSetterTest,
    ::testing::Values(ScheduleCase{"garmin product",
                                   [](ScheduleMessage& s) {
                                     // The manufacturer selects the sub-field of the product, so
                                     // it is set first. Product 0 must be stored as "0" and not be
                                     // taken for a missing value.
                                     s.setManufacturer(1);
                                     s.setProduct(0);
                                   },
                                   1, "0", "garmin_product"},
                      ScheduleCase{"favero product",
                                   [](ScheduleMessage& s) {
                                     s.setManufacturer(263);
                                     s.setProduct(0);
                                   },
                                   1, "0", "favero_product"},
                      ScheduleCase{"other maker's product",
                                   [](ScheduleMessage& s) {
                                     // No product sub-field is tied to this manufacturer, so the
                                     // name is empty while the raw value is stored all the same.
                                     s.setManufacturer(2);
                                     s.setProduct(0);
                                   },
                                   1, "0", ""},
                      ScheduleCase{"time created at the FIT epoch",
                                   [](ScheduleMessage& s) { s.setTimeCreated(631065600000); }, 3, "0", ""},
                      ScheduleCase{"time created a second later",
                                   [](ScheduleMessage& s) { s.setTimeCreated(631065601000); }, 3, "1", ""},
                      ScheduleCase{"scheduled time unchanged",
                                   [](ScheduleMessage& s) { s.setScheduledTime(1000000000); }, 6, "1000000000", ""},
                      ScheduleCase{"serial number", [](ScheduleMessage& s) { s.setSerialNumber(1234); }, 2, "1234", ""},
                      ScheduleCase{"type zero", [](ScheduleMessage& s) { s.setType(0); }, 5, "0", ""}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return "case" + std::to_string(info.index); });

TEST(ScheduleMessageBuilt, TypeReadsBackAndStartsEmpty) {
  ScheduleMessage schedule;
  EXPECT_EQ(schedule.type(), std::nullopt);
  schedule.setType(0);
  // A type of 0 still takes its one byte; only an unset type reads as nullopt.
  EXPECT_EQ(schedule.getField(5)->size(), 1);
  EXPECT_EQ(schedule.type(), 0);
}

// The planned-workout export's file: workout, schedule, then the steps, each written with only
// the fields set, in the message's field order.
TEST(WorkoutFileRoundTrip, WorkoutScheduleAndStepsDecodeBack) {
  auto workout = std::make_shared<WorkoutMessage>();
  workout->setSport(1);
  workout->setWorkoutName("Intervals");
  // Keeps field 17 out of the file: the definition below lists only 4, 6 and 8, and the decoded
  // message has no such field.
  workout->setWorkoutDescription(std::nullopt);
  workout->setNumValidSteps(3);
  auto schedule = std::make_shared<ScheduleMessage>();
  schedule->setManufacturer(1);
  schedule->setProduct(4315);
  schedule->setSerialNumber(99);
  // Stored as 1700000000 - 631065600 = 1068934400. Whole seconds are used, so nothing is lost on
  // the way back to milliseconds.
  schedule->setTimeCreated(1700000000000);
  schedule->setType(0);
  schedule->setScheduledTime(1100000000);
  auto warmUp = std::make_shared<WorkoutStepMessage>();
  warmUp->setMessageIndex(0);
  warmUp->setWorkoutStepName("Warm up");
  warmUp->setDurationType(0);
  warmUp->setDurationValue(600);
  // Intensity, field 7, is set before the target fields 3, 5 and 6, yet is written after them: the
  // file's order does not follow the setters' order.
  warmUp->setIntensity(2);
  warmUp->setTargetType(1);
  warmUp->setCustomTargetValueLow(120);
  warmUp->setCustomTargetValueHigh(140);
  warmUp->setNotes("Warm up");
  auto fast = std::make_shared<WorkoutStepMessage>();
  fast->setMessageIndex(1);
  fast->setWorkoutStepName("Fast");
  fast->setDurationType(1);
  // With duration type 1 this is a distance, stored as 40000; the speeds below are stored as 4000
  // and 5000.
  fast->setDurationValue(400);
  fast->setIntensity(0);
  fast->setTargetType(0);
  fast->setCustomTargetValueLow(4);
  fast->setCustomTargetValueHigh(5);
  auto repeat = std::make_shared<WorkoutStepMessage>();
  repeat->setMessageIndex(2);
  repeat->setWorkoutStepName("Repeat");
  repeat->setIntensity(0);
  // This step gets no target type, and it must decode as nullopt: a 0 would mean a speed target.
  repeat->setDurationType(6);
  repeat->setDurationValue(1);

  FitFileBuilder builder;
  // The order of this list is the order in the file, and the checks below pick the decoded
  // messages by that position.
  for (const std::shared_ptr<DataMessage>& m : std::vector<std::shared_ptr<DataMessage>>{workout, schedule, warmUp, fast, repeat})
    builder.add(m);
  // Going through bytes makes sure the checks see what was written and not the objects built
  // above.
  const FitFile file = FitFile::fromBytes(builder.build().toBytes());

  std::vector<std::vector<int>> definitionOrders;
  std::vector<std::shared_ptr<const DataMessage>> messages;
  for (const FitRecord& r : file.records()) {
    // Definitions only describe the layout of the data that follows. Their field ids are kept in
    // file order, and everything else is collected as data messages.
    if (const DefinitionMessage* d = r.definitionMessage()) {
      std::vector<int> ids;
      for (const FieldDefinition& f : d->fieldDefinitions()) ids.push_back(f.id);
      definitionOrders.push_back(ids);
    } else {
      messages.push_back(r.shared<DataMessage>());
    }
  }
  // Must be fatal, since the checks below index messages 0 to 4.
  ASSERT_EQ(messages.size(), 5u);
  // Only the set fields, in list order: 254 first, then ascending (notes only on the warm-up).
  EXPECT_EQ(definitionOrders.front(), (std::vector<int>{4, 6, 8}));
  // Field 4 was never set, so it is missing between 3 and 5.
  EXPECT_EQ(definitionOrders[1], (std::vector<int>{0, 1, 2, 3, 5, 6}));
  // Field 4, the target value, is absent because this step has a custom range in fields 5 and 6
  // instead.
  EXPECT_EQ(definitionOrders[2], (std::vector<int>{254, 0, 1, 2, 3, 5, 6, 7, 8}));

  // The cast gives null unless the decoder made the message's own type and not just a general data
  // message.
  const auto w = std::dynamic_pointer_cast<const fit::WorkoutMessage>(messages[0]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(describe(w->getFieldValue(4)), "1");
  // Texts are described with quotes around them, numbers without.
  EXPECT_EQ(describe(w->getFieldValue(8)), "\"Intervals\"");
  EXPECT_EQ(w->getField(17), nullptr);
  const auto s = std::dynamic_pointer_cast<const fit::ScheduleMessage>(messages[1]);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type(), 0);
  // Unlike storedRaw, getFieldValue undoes the encoding: (1068934400 + 631065600) * 1000 gives the
  // milliseconds set above.
  EXPECT_EQ(describe(s->getFieldValue(3)), "1700000000000");
  EXPECT_EQ(describe(s->getFieldValue(6)), "1100000000");
  EXPECT_EQ(describe(s->getFieldValue(1)), "4315");
  EXPECT_EQ(s->getField(4), nullptr);

  const auto first = std::dynamic_pointer_cast<const fit::WorkoutStepMessage>(messages[2]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->messageIndex(), 0);
  // The raw 600000 comes back as 600 only if the decoded duration type selects duration_time
  // again.
  EXPECT_EQ(describe(first->getFieldValue(2)), "600");
  EXPECT_EQ(first->customTargetValueLow(), 120);
  EXPECT_EQ(first->customTargetValueHigh(), 140);
  EXPECT_EQ(first->intensity(), 2);
  EXPECT_EQ(first->notes(), "Warm up");
  const auto second = std::dynamic_pointer_cast<const fit::WorkoutStepMessage>(messages[3]);
  EXPECT_DOUBLE_EQ(*second->customTargetValueLow(), 4.0);
  EXPECT_DOUBLE_EQ(*second->customTargetValueHigh(), 5.0);
  EXPECT_EQ(describe(second->getFieldValue(2)), "400");
  EXPECT_EQ(second->notes(), std::nullopt);
  const auto third = std::dynamic_pointer_cast<const fit::WorkoutStepMessage>(messages[4]);
  // The repeat step's value has no scale, so 1 is both the stored and the decoded number.
  EXPECT_EQ(describe(third->getFieldValue(2)), "1");
  EXPECT_EQ(third->targetType(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::fit
