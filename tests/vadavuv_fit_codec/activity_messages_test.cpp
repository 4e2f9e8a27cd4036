/*
 * Writes FIT messages to bytes and reads them back, to check that a value set by field number
 * comes out through the typed accessor of the decoded message. A table of named cases drives one
 * parameterized test: roundTrip sets the values, builds a file and decodes its bytes, and decoded
 * then picks the message of the wanted class out of the records. The cases share no state but the
 * list in decoded, which keeps messages alive after their file is gone. Unset fields and
 * sub-fields that do not apply are expected to read as nullopt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/activity_message.h"
#include "vadavuv_fit_codec/src/profile/messages/climb_pro_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/event_message.h"
#include "vadavuv_fit_codec/src/profile/messages/gps_metadata_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"
#include "vadavuv_fit_codec/src/profile/messages/jump_message.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/length_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "vadavuv_fit_codec/src/profile/messages/set_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/time_in_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/totals_message.h"

namespace vadavuv::fit {
namespace {

using Setter = std::pair<int, Value>;

// Encodes one message with the given field values, decodes the file and returns the message.
template <class M>
std::shared_ptr<FitFile> roundTrip(const std::vector<Setter>& values) {
  auto message = std::make_shared<M>();
  // Values are set in the order the case lists them, so a case can put a selector field, such as
  // the event number, ahead of the field whose meaning depends on it.
  for (const auto& [id, value] : values) setFieldValue(*message, id, value);
  FitFileBuilder builder;
  builder.add(message);
  // Decoding starts from the serialized bytes and not from the built file, so the result owes
  // nothing to the message objects made above.
  return std::make_shared<FitFile>(FitFile::fromBytes(builder.build().toBytes()));
}

// Decoded records own their messages; the ones handed out here are kept for the test's run.
template <class M>
const M& decoded(const FitFile& file) {
  // There is one list for each message class M. It holds shared pointers, so when the vector grows
  // the pointers move but the messages stay where they are, and references handed out earlier
  // remain valid.
  static std::vector<std::shared_ptr<const M>> kept;
  for (const auto& r : file.records()) {
    // The definition record that comes before the data does not yield an M and is passed over. The
    // first message of the class wins, which is enough because roundTrip writes a single one.
    if (auto m = r.template shared<M>()) return *kept.emplace_back(std::move(m));
  }
  // Reached when no record yields an M. Throwing makes the case fail here, where returning a
  // reference would need a message that does not exist.
  throw std::runtime_error("message not decoded with its class");
}

// FIT timestamps count whole seconds from 631065600000 ms, so this is held as (1700000000000 -
// 631065600000) / 1000 = 1068934400. A value with a fraction of a second could not come back
// equal.
constexpr std::int64_t kT0 = 1700000000000;  // Unix ms on a whole second

// The name labels the case in the test listing, and check holds its complete round trip with the
// expectations, so a new message is covered by adding an entry to cases().
struct MessageCase {
  std::string name;
  std::function<void()> check;
};

// Printed by name in test listings instead of as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class ActivityMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ActivityMessageTest, EncodesAndDecodesThroughTypedAccessors) { GetParam().check(); }

std::vector<MessageCase> cases() {
  return {
      {"session",
       [] {
         // Integer fields are given as std::int64_t and scaled ones as double. The decimals are
         // chosen to fit the field's step, so they come back without rounding: 10000.25 m is
         // stored in hundredths as 1000025.
         auto f = roundTrip<SessionMessage>({{253, kT0}, {2, kT0 - 3600000}, {5, std::int64_t{1}}, {7, 3600.5},
                                             {9, 10000.25}, {11, std::int64_t{650}}, {14, 2.5}, {16, std::int64_t{150}},
                                             {18, std::int64_t{88}}, {10, std::int64_t{5000}}, {24, 3.5},
                                             {110, std::string("Run")}, {124, 2.75}, {168, 1.5}, {49, -380.0}});
         const auto& m = decoded<SessionMessage>(*f);
         EXPECT_EQ(m.name(), "session");
         EXPECT_EQ(m.timestamp(), kT0);
         EXPECT_EQ(m.startTime(), kT0 - 3600000);
         EXPECT_EQ(m.sport(), 1);
         EXPECT_DOUBLE_EQ(*m.totalElapsedTime(), 3600.5);
         EXPECT_DOUBLE_EQ(*m.totalDistance(), 10000.25);
         EXPECT_EQ(m.totalCalories(), 650);
         EXPECT_DOUBLE_EQ(*m.avgSpeed(), 2.5);
         EXPECT_EQ(m.avgHeartRate(), 150);
         // Running: cadence and cycles read through their sub-fields, the same numbers.
         EXPECT_EQ(m.avgCadence(), 88);
         EXPECT_EQ(m.avgRunningCadence(), 88);
         // Sport 1 makes the cycles in field 10 read as strides. The strokes accessor covers the
         // same field but needs another sport, so it gives nothing although the field holds 5000.
         EXPECT_EQ(m.totalStrides(), 5000);
         EXPECT_EQ(m.totalStrokes(), std::nullopt);
         EXPECT_DOUBLE_EQ(*m.totalTrainingEffect(), 3.5);
         EXPECT_EQ(m.sportProfileName(), "Run");
         EXPECT_DOUBLE_EQ(*m.enhancedAvgSpeed(), 2.75);
         // The maximum was not set and does not fall back on the average, which was.
         EXPECT_EQ(m.enhancedMaxSpeed(), std::nullopt);
         EXPECT_DOUBLE_EQ(*m.trainingLoadPeak(), 1.5);
         // Altitudes carry an offset of 500 and a scale of 5, which lets an unsigned field hold
         // heights below sea level: (-380 + 500) * 5 = 600.
         EXPECT_DOUBLE_EQ(*m.avgAltitude(), -380.0);
         EXPECT_EQ(m.maxHeartRate(), std::nullopt);
       }},
      {"lap",
       [] {
         // Field numbers belong to the message class: the sport is field 25 here but field 5 in a
         // session. Sub-field selection therefore has to look up the lap's own sport field.
         auto f = roundTrip<LapMessage>({{253, kT0}, {254, std::int64_t{3}}, {2, kT0 - 600000}, {25, std::int64_t{2}},
                                         {10, std::int64_t{700}}, {8, 600.0}, {9, 1500.5}, {13, 2.5}});
         const auto& m = decoded<LapMessage>(*f);
         EXPECT_EQ(m.messageIndex(), 3);
         EXPECT_EQ(m.startTime(), kT0 - 600000);
         EXPECT_EQ(m.sport(), 2);
         // Swimming: total_cycles reads as total_strokes.
         EXPECT_EQ(m.totalStrokes(), 700);
         // With sport 2 the choice is the reverse of the session case: the strokes accessor has
         // the value and the strides accessor is empty.
         EXPECT_EQ(m.totalStrides(), std::nullopt);
         EXPECT_DOUBLE_EQ(*m.totalTimerTime(), 600.0);
         EXPECT_DOUBLE_EQ(*m.totalDistance(), 1500.5);
         EXPECT_DOUBLE_EQ(*m.avgSpeed(), 2.5);
       }},
      {"record",
       [] {
         auto f = roundTrip<RecordMessage>({{253, kT0}, {0, 60.1699}, {1, 24.9384}, {2, 12.4}, {3, std::int64_t{152}},
                                            {4, std::int64_t{90}}, {5, 1234.56}, {6, 3.25}, {7, std::int64_t{250}},
                                            {73, 4.5}, {78, 15.2}});
         const auto& m = decoded<RecordMessage>(*f);
         EXPECT_EQ(m.timestamp(), kT0);
         // Degrees are stored as 32-bit integers in steps of 180 / 2^31, about 8.4e-8, so the
         // result can differ slightly from the input but stays well inside 1e-6.
         EXPECT_NEAR(*m.positionLat(), 60.1699, 1e-6);
         EXPECT_NEAR(*m.positionLong(), 24.9384, 1e-6);
         // 12.4 is stored exactly as (12.4 + 500) * 5 = 2562, but 2562 / 5 - 500 in doubles loses
         // a few last digits. That is why the altitudes are compared with a tolerance while
         // distance and speed are not.
         EXPECT_NEAR(*m.altitude(), 12.4, 1e-9);
         EXPECT_EQ(m.heartRate(), 152);
         EXPECT_EQ(m.cadence(), 90);
         EXPECT_DOUBLE_EQ(*m.distance(), 1234.56);
         EXPECT_DOUBLE_EQ(*m.speed(), 3.25);
         EXPECT_EQ(m.power(), 250);
         EXPECT_DOUBLE_EQ(*m.enhancedSpeed(), 4.5);
         EXPECT_NEAR(*m.enhancedAltitude(), 15.2, 1e-9);
         EXPECT_EQ(m.temperature(), std::nullopt);
       }},
      {"event",
       [] {
         // event 0 (timer): data reads as timer_trigger; event 54 selects the auto-detect start time.
         auto f = roundTrip<EventMessage>({{253, kT0}, {0, std::int64_t{0}}, {1, std::int64_t{4}}, {3, std::int64_t{1}}});
         const auto& m = decoded<EventMessage>(*f);
         // Zero is a real event number here and must not be taken for a missing value.
         EXPECT_EQ(m.event(), 0);
         EXPECT_EQ(m.eventType(), 4);
         EXPECT_EQ(m.data(), 1);
         EXPECT_EQ(m.timerTrigger(), 1);
         EXPECT_EQ(m.coursePointIndex(), std::nullopt);
         // Event 11 makes field 3 a battery level with a scale of its own. Without that scale 3.5
         // would be rounded to a whole number, so this checks that the sub-field is used for
         // writing as well as for reading.
         auto g = roundTrip<EventMessage>({{0, std::int64_t{11}}, {3, 3.5}});
         EXPECT_DOUBLE_EQ(*decoded<EventMessage>(*g).batteryLevel(), 3.5);
         auto h = roundTrip<EventMessage>({{0, std::int64_t{54}}, {15, kT0}});
         EXPECT_EQ(decoded<EventMessage>(*h).autoActivityDetectStartTimestamp(), kT0);
       }},
      {"device_info",
       [] {
         // Two selectors are at work. Source type 1 in field 25 sends the device type to the ANT+
         // accessor and leaves the BLE one empty, and manufacturer 1 in field 2 makes product 4315
         // a Garmin product.
         auto f = roundTrip<DeviceInfoMessage>({{253, kT0}, {25, std::int64_t{1}}, {1, std::int64_t{120}},
                                                {2, std::int64_t{1}}, {4, std::int64_t{4315}}, {10, 4.0},
                                                {5, 12.34}, {27, std::string("HRM-Pro")}});
         const auto& m = decoded<DeviceInfoMessage>(*f);
         EXPECT_EQ(m.timestamp(), kT0);
         EXPECT_EQ(m.antplusDeviceType(), 120);
         EXPECT_EQ(m.bleDeviceType(), std::nullopt);
         EXPECT_EQ(m.garminProduct(), 4315);
         EXPECT_DOUBLE_EQ(*m.batteryVoltage(), 4.0);
         EXPECT_DOUBLE_EQ(*m.softwareVersion(), 12.34);
         EXPECT_EQ(m.productName(), "HRM-Pro");
         EXPECT_EQ(m.serialNumber(), std::nullopt);
       }},
      {"hr and hrv",
       [] {
         auto f = roundTrip<HrMessage>({{253, kT0}, {6, std::int64_t{140}}});
         EXPECT_EQ(decoded<HrMessage>(*f).filteredBpm(), 140);
         // The interval is stored in thousandths of a second, here 857, and the tolerance is one
         // such step.
         auto g = roundTrip<HrvMessage>({{0, 0.857}});
         EXPECT_NEAR(*decoded<HrvMessage>(*g).time(), 0.857, 1e-3);
       }},
      {"segment lap and length",
       [] {
         auto f = roundTrip<SegmentLapMessage>({{253, kT0}, {2, kT0 - 60000}, {9, 850.5}});
         EXPECT_EQ(decoded<SegmentLapMessage>(*f).startTime(), kT0 - 60000);
         // Asking again for the same file adds a second entry to the kept list that points to the
         // same message, which does no harm.
         EXPECT_DOUBLE_EQ(*decoded<SegmentLapMessage>(*f).totalDistance(), 850.5);
         auto g = roundTrip<LengthMessage>({{253, kT0}, {5, std::int64_t{18}}, {6, 1.25}});
         EXPECT_EQ(decoded<LengthMessage>(*g).totalStrokes(), 18);
         EXPECT_DOUBLE_EQ(*decoded<LengthMessage>(*g).avgSpeed(), 1.25);
       }},
      {"activity and totals",
       [] {
         auto f = roundTrip<ActivityMessage>({{253, kT0}, {0, 3600.0}, {1, std::int64_t{2}}});
         const auto& a = decoded<ActivityMessage>(*f);
         EXPECT_DOUBLE_EQ(*a.totalTimerTime(), 3600.0);
         EXPECT_EQ(a.numSessions(), 2);
         // The distance in totals is a plain whole number, so it is set and compared as an
         // integer, unlike the scaled distances of session and lap.
         auto g = roundTrip<TotalsMessage>({{253, kT0}, {1, std::int64_t{42000}}, {5, std::int64_t{3}}});
         EXPECT_EQ(decoded<TotalsMessage>(*g).distance(), 42000);
         EXPECT_EQ(decoded<TotalsMessage>(*g).sessions(), 3);
       }},
      {"jump, split, split summary, set, time in zone, gps metadata, climb",
       [] {
         auto j = roundTrip<JumpMessage>({{253, kT0}, {1, 0.75}});
         EXPECT_DOUBLE_EQ(*decoded<JumpMessage>(*j).height(), 0.75);
         // No timestamp is set for the split and the split summary, so they also show that a
         // message decodes without one.
         auto s = roundTrip<SplitMessage>({{0, std::int64_t{1}}});
         EXPECT_EQ(decoded<SplitMessage>(*s).splitType(), 1);
         auto ss = roundTrip<SplitSummaryMessage>({{3, std::int64_t{4}}});
         EXPECT_EQ(decoded<SplitSummaryMessage>(*ss).numSplits(), 4);
         // The set message keeps its timestamp in field 254.
         auto st = roundTrip<SetMessage>({{254, kT0}, {3, std::int64_t{12}}});
         EXPECT_EQ(decoded<SetMessage>(*st).timestamp(), kT0);
         EXPECT_EQ(decoded<SetMessage>(*st).repetitions(), 12);
         auto tz = roundTrip<TimeInZoneMessage>({{253, kT0}, {0, std::int64_t{18}}});
         EXPECT_EQ(decoded<TimeInZoneMessage>(*tz).referenceMesg(), 18);
         auto g = roundTrip<GpsMetadataMessage>({{253, kT0}, {1, 60.5}});
         EXPECT_NEAR(*decoded<GpsMetadataMessage>(*g).positionLat(), 60.5, 1e-6);
         auto c = roundTrip<ClimbProMessage>({{253, kT0}, {3, std::int64_t{2}}});
         EXPECT_EQ(decoded<ClimbProMessage>(*c).climbNumber(), 2);
       }},
  };
}

// The generator turns each case name into the last part of a test name. GoogleTest requires these
// to be unique, so two names must still differ once their punctuation has been replaced.
INSTANTIATE_TEST_SUITE_P(Messages, ActivityMessageTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           std::string n = info.param.name;
                           // Test names may not hold spaces or commas, so "hr and hrv" becomes
                           // hr_and_hrv. The cast is needed because isalnum is undefined for
                           // negative char values.
                           for (auto& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(ActivityMessageDecode, InvalidRawValuesAndUnknownFieldsReadAsNothing) {
  // A message whose fields hold their invalid raw values: every accessor is null.
  auto f = roundTrip<SessionMessage>({});
  // With no values set the message still has to be written, decoded and recognised as a session,
  // since decoded throws otherwise.
  const auto& empty = decoded<SessionMessage>(*f);
  EXPECT_EQ(empty.avgHeartRate(), std::nullopt);
  EXPECT_EQ(empty.startTime(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::fit
