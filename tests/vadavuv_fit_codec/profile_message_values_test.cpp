/*
 * Checks the values that come out of decoded messages, from raw bytes to scaled numbers, times,
 * strings, arrays and typed getters. Most tests describe a message as a list of fields with their
 * bytes; oneRecordFile turns that into a file of one definition and one data record, and decodeOne
 * hands back the message of the second. A large table drives the generic getFieldValue path, and
 * the separate tests cover getters with rules of their own, arrays, fields outside a message's
 * table and definitions repeated under one local type. The last suite feeds definitions whose size
 * does not fit their base type and compares the error text. Field bytes are little-endian
 * throughout, matching the architecture byte of the definitions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "support/fit_bytes.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/beat_intervals_message.h"
#include "vadavuv_fit_codec/src/profile/messages/blood_pressure_message.h"
#include "vadavuv_fit_codec/src/profile/messages/course_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/developer_data_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/goal_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_value_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_heart_rate_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_wrist_temperature_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/memo_glob_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_message.h"
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_assessment_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_clip_message.h"
#include "vadavuv_fit_codec/src/profile/messages/weather_alert_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"

namespace vadavuv::fit {
namespace {

using testing::Bytes;
using testing::FitBytes;

// Base-type bytes of a definition entry.
constexpr int kBtEnum = 0x00, kBtSint8 = 0x01, kBtUint8 = 0x02, kBtSint16 = 0x83, kBtUint16 = 0x84, kBtSint32 = 0x85,
              kBtUint32 = 0x86, kBtString = 0x07, kBtFloat32 = 0x88, kBtUint8z = 0x0A, kBtUint32z = 0x8C, kBtByte = 0x0D;

// Emits the lowest byte first by shifting the value right eight bits per step and keeping the low
// byte. With width 4, 1000000000 (0x3B9ACA00) becomes 00 CA 9A 3B. Higher bytes beyond the width
// are dropped silently. The width must not exceed 8, since shifting a 64-bit value by 64 bits is
// undefined.
Bytes littleEndianBytes(std::uint64_t v, int width) {
  Bytes out;
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}
// Takes an unsigned byte, so negative sint8 values are given in two's complement: 0xFB stands for
// -5 and 0xF6 for -10.
Bytes raw8(std::uint8_t v) { return littleEndianBytes(v, 1); }
// The wide signed parameter lets callers pass both -250 and 65535. The cast wraps modulo 65536, so
// -250 becomes 0xFF06 and is written as 06 FF.
Bytes raw16(std::int64_t v) { return littleEndianBytes(static_cast<std::uint16_t>(v), 2); }
// Same wrapping for four bytes. 0xFFFFFFFF arrives as a positive 64-bit number and keeps all its
// bits.
Bytes raw32(std::int64_t v) { return littleEndianBytes(static_cast<std::uint32_t>(v), 4); }
// Adds no terminating zero. Cases that want a well-formed string append raw8(0) themselves, which
// leaves room for the case that checks an unterminated one.
Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Concatenates in argument order. It builds array fields from several raw values and strings from
// their text and terminator. The result is a new buffer, so a caller may pass a buffer in and
// assign the result back to it.
Bytes joinBytes(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One field of a definition with its data bytes; the definition's size is the bytes' length.
struct FieldBytes {
  // Field number within the message. It is written as a single byte, as are the size and the base
  // type.
  int id;
  // One of the kBt constants. It is stored apart from the bytes, so a case can declare a type that
  // its data does not fit.
  int baseType;
  // Raw data, already in file order. The length may be several times the type's width, which makes
  // the field an array.
  Bytes bytes;
};

// A file of one definition (local 0, little-endian) and one data record.
Bytes oneRecordFile(int globalId, const std::vector<FieldBytes>& fields) {
  // Lays the file out as definition, then data. Both loops must walk the fields in the same order,
  // because the data record holds bare bytes and the decoder can tell where a field ends only from
  // the sizes in the definition.
  FitBytes b;
  // Header 0x40, reserved byte, architecture 0, message number low byte first, then the field
  // count. Count and sizes are single bytes in the format, so a case must stay below 256 for both.
  b.add({0x40, 0, 0, globalId & 0xFF, globalId >> 8, static_cast<int>(fields.size())});
  // An entry is three bytes: field number, size in bytes, base type. Two uint8 values for field 27
  // give 27, 2, 0x02.
  for (const FieldBytes& f : fields) b.add({f.id, static_cast<int>(f.bytes.size()), f.baseType});
  // Data record of local type 0, the type defined just above.
  b.add({0x00});
  for (const FieldBytes& f : fields) b.addBytes(f.bytes);
  return b.finish();
}

// Kept so that the message outlives the decoded file's temporary record.
std::shared_ptr<const DataMessage> decodeOne(int globalId, const std::vector<FieldBytes>& fields) {
  // The file object dies when this function returns; the shared pointer keeps the message itself
  // alive.
  const FitFile file = FitFile::fromBytesIgnoringCrc(oneRecordFile(globalId, fields));
  // Record 0 is the definition, record 1 the data. at() throws if the file yielded fewer records,
  // which fails the calling test instead of reading out of range.
  return file.records().at(1).shared<DataMessage>();
}

// One row of the value table: what goes into the file, which field is read back and what it must
// give.
struct ValueCase {
  // Becomes the test's name after cleaning, so it must differ from the others in more than
  // punctuation.
  const char* label;
  int globalId;
  // May hold more than the field under test: sub-fields depend on the value of another field,
  // which then has to be in the same message.
  std::vector<FieldBytes> fields;
  // Names the field to read, since the list above may also carry the ones that select a sub-field.
  int readField;
  // Both the number and the kind of value count. An integer is expected where no scale applies, a
  // double where one does, and kNoValue where the raw value is the type's invalid marker.
  Value expected;
};

// Shows a failing case by its label rather than as raw memory. It has to stay in the namespace of
// ValueCase to be found.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.label; }

// Stateless fixture; each ValueCase becomes a test of its own, so one wrong scale does not hide
// the others.
class FitProfileValueTest : public ::testing::TestWithParam<ValueCase> {};

// The field's value as a reader gets it: scaled, through the valid sub-field, null when invalid.
TEST_P(FitProfileValueTest, DecodesAsTheProfileSays) {
  const ValueCase& c = GetParam();
  // Goes through the complete decoder, not through a field class alone, so the profile's tables
  // are part of what is tested.
  const auto message = decodeOne(c.globalId, c.fields);
  ASSERT_NE(message, nullptr);
  // Reads by field number, without any typed getter. For weight, raw 7250 gives 72.5, and 65534
  // still gives 655.34, while 65535 is the invalid value of uint16 and gives no value.
  const Value got = message->getFieldValue(c.readField);
  // Doubles need a tolerance and other kinds need an exact match, so the expected value decides
  // which comparison applies.
  if (isReal(c.expected)) {
    // std::get<double> below throws on a variant that holds something else. Stopping here instead
    // reports the value that was actually decoded.
    ASSERT_TRUE(isReal(got)) << describe(got);
    // The tolerance absorbs rounding in results such as 32767 / 65535 or 2000 / 28.57143, yet is
    // far smaller than one raw step of the fields in the table.
    EXPECT_NEAR(std::get<double>(got), std::get<double>(c.expected), 1e-9);
  } else {
    // Comparing the printed forms gives a readable failure for integers, strings and missing
    // values alike.
    EXPECT_EQ(describe(got), describe(c.expected));
    // Equal text need not mean equal type, so the variant's index is compared as well.
    EXPECT_EQ(got.index(), c.expected.index()) << describe(got);
  }
}

// A default-constructed Value stands for a missing or invalid field.
const Value kNoValue{};
// The parameter type pins the integer alternative of Value; a bare literal would leave that choice
// to overload resolution.
Value iv(std::int64_t v) { return Value{v}; }
// Pins the double alternative, so rv(1000.0) and iv(1000) are different expectations.
Value rv(double v) { return Value{v}; }

// Times count from the FIT epoch and are read in Unix milliseconds: (1000000000 + 631065600) *
// 1000 = 1631065600000, and raw 0 gives 631065600000. Local timestamps stay raw. Monitoring cycles
// of 2000 read as the integer 2000 when field 5 is 6, but as 2000 / 2 = 1000.0 when it is 2 or
// absent. In workout_step, field 4 with 60000 gives 60.0 when field 1 is 7; adding field 3 with 0
// selects another sub-field first, and the result is the integer 60000.
INSTANTIATE_TEST_SUITE_P(
    ProfileValues, FitProfileValueTest,
    ::testing::ValuesIn(std::vector<ValueCase>{
        // monitoring: date_time in ms, invalid, scales and the cycles sub-fields.
        {"monitoring timestamp", 55, {{253, kBtUint32, raw32(1000000000)}}, 253, iv(1631065600000)},
        {"monitoring timestamp invalid", 55, {{253, kBtUint32, raw32(0xFFFFFFFF)}}, 253, kNoValue},
        {"monitoring heart rate invalid", 55, {{27, kBtUint8, raw8(255)}}, 27, kNoValue},
        {"monitoring heart rate zero", 55, {{27, kBtUint8, raw8(0)}}, 27, iv(0)},
        {"monitoring distance", 55, {{2, kBtUint32, raw32(12345)}}, 2, rv(123.45)},
        {"monitoring active time", 55, {{4, kBtUint32, raw32(3600000)}}, 4, rv(3600.0)},
        {"monitoring intensity", 55, {{28, kBtUint8, raw8(35)}}, 28, rv(3.5)},
        {"monitoring temperature", 55, {{12, kBtSint16, raw16(-250)}}, 12, rv(-2.5)},
        {"monitoring cycles as steps", 55, {{5, kBtEnum, raw8(6)}, {3, kBtUint32, raw32(2000)}}, 3, iv(2000)},
        {"monitoring cycles as strokes", 55, {{5, kBtEnum, raw8(2)}, {3, kBtUint32, raw32(2000)}}, 3, rv(1000.0)},
        {"monitoring cycles without activity type", 55, {{3, kBtUint32, raw32(2000)}}, 3, rv(1000.0)},
        {"monitoring heart rate array reads the first", 55, {{27, kBtUint8, joinBytes({raw8(61), raw8(62)})}}, 27, iv(61)},
        {"monitoring_info cycles to distance", 103, {{3, kBtUint16, raw16(5000)}}, 3, rv(1.0)},
        {"monitoring_info local timestamp is raw", 103, {{0, kBtUint32, raw32(1000)}}, 0, iv(1000)},
        // body metrics
        {"weight", 30, {{0, kBtUint16, raw16(7250)}}, 0, rv(72.5)},
        {"weight invalid", 30, {{0, kBtUint16, raw16(65535)}}, 0, kNoValue},
        {"weight just below invalid", 30, {{0, kBtUint16, raw16(65534)}}, 0, rv(655.34)},
        {"basal met", 30, {{7, kBtUint16, raw16(6000)}}, 7, rv(1500.0)},
        {"bmi", 30, {{13, kBtUint16, raw16(231)}}, 13, rv(23.1)},
        {"percent fat", 30, {{1, kBtUint16, raw16(1875)}}, 1, rv(18.75)},
        {"metabolic age unscaled", 30, {{10, kBtUint8, raw8(35)}}, 10, iv(35)},
        {"physique rating invalid", 30, {{8, kBtUint8, raw8(255)}}, 8, kNoValue},
        {"systolic pressure", 51, {{0, kBtUint16, raw16(120)}}, 0, iv(120)},
        // sleep, stress, respiration, VO2max
        {"sleep score invalid", 346, {{6, kBtUint8, raw8(255)}}, 6, kNoValue},
        {"average stress during sleep", 346, {{15, kBtUint16, raw16(2550)}}, 15, rv(25.5)},
        {"respiration rate", 297, {{0, kBtSint16, raw16(1450)}}, 0, rv(14.5)},
        {"respiration rate negative", 297, {{0, kBtSint16, raw16(-1)}}, 0, rv(-0.01)},
        {"respiration rate invalid", 297, {{0, kBtSint16, raw16(32767)}}, 0, kNoValue},
        {"vo2 max", 229, {{2, kBtUint16, raw16(523)}}, 2, rv(52.3)},
        {"stress level time", 227, {{1, kBtUint32, raw32(1000000000)}}, 1, iv(1631065600000)},
        {"stress level value signed", 227, {{0, kBtSint16, raw16(-1)}}, 0, iv(-1)},
        // HRV and skin temperature
        {"hrv value", 371, {{0, kBtUint16, raw16(5120)}}, 0, rv(40.0)},
        {"hrv status summary average", 370, {{1, kBtUint16, raw16(6400)}}, 1, rv(50.0)},
        {"skin temp local timestamp is raw", 398, {{0, kBtUint32, raw32(1000000000)}}, 0, iv(1000000000)},
        {"skin temp float", 398, {{4, kBtFloat32, littleEndianBytes(0x3FC00000, 4)}}, 4, rv(1.5)},
        // health-sensor aggregates
        {"hsa gyro scale as written", 376, {{2, kBtSint16, raw16(2000)}}, 2, rv(2000 / 28.57143)},
        {"hsa accel", 302, {{2, kBtSint16, raw16(-1024)}}, 2, rv(-1000.0)},
        {"hsa respiration", 307, {{1, kBtSint16, raw16(1450)}}, 1, rv(14.5)},
        {"hsa body battery level", 314, {{1, kBtSint8, raw8(0xFB)}}, 1, iv(-5)},
        {"hsa body battery level invalid", 314, {{1, kBtSint8, raw8(127)}}, 1, kNoValue},
        // chrono-shot, video
        {"shot speed", 388, {{0, kBtUint32, raw32(850000)}}, 0, rv(850.0)},
        {"grain weight", 387, {{5, kBtUint32, raw32(1245)}}, 5, rv(124.5)},
        {"standard deviation", 387, {{6, kBtUint32, raw32(1234)}}, 6, rv(1.234)},
        {"projectile type invalid", 387, {{4, kBtEnum, raw8(255)}}, 4, kNoValue},
        {"video clip start", 187, {{1, kBtUint32, raw32(1000000000)}}, 1, iv(1631065600000)},
        {"video clip start raw", 187, {{6, kBtUint32, raw32(1500)}}, 6, iv(1500)},
        {"video url", 184, {{0, kBtString, joinBytes({textBytes("abc"), raw8(0)})}}, 0, Value{std::string("abc")}},
        {"video url without terminator", 184, {{0, kBtString, textBytes("abc")}}, 0, kNoValue},
        // raw sensors, calibration sub-fields
        {"gyro calibration factor", 167, {{0, kBtEnum, raw8(1)}, {1, kBtUint32, raw32(5000)}}, 1, iv(5000)},
        {"orientation matrix one", 167, {{5, kBtSint32, raw32(65535)}}, 5, rv(1.0)},
        {"orientation matrix half", 167, {{5, kBtSint32, raw32(32767)}}, 5, rv(0.49999237048905165)},
        {"time above threshold", 289, {{4, kBtUint16, raw16(50)}}, 4, rv(2.0)},
        {"calibrated gyro float unchanged", 164, {{5, kBtFloat32, littleEndianBytes(0x40200000, 4)}}, 5, rv(2.5)},
        // attitude, OBD-II
        {"pitch", 178, {{2, kBtSint16, raw16(16384)}}, 2, rv(1.570796078378736)},
        {"turn rate", 178, {{6, kBtSint16, raw16(-512)}}, 6, rv(-0.5)},
        {"accel normal", 178, {{5, kBtSint16, raw16(981)}}, 5, rv(9.81)},
        {"track invalid", 178, {{9, kBtUint16, raw16(65535)}}, 9, kNoValue},
        {"obdii start timestamp epoch", 174, {{6, kBtUint32, raw32(0)}}, 6, iv(631065600000)},
        // workout family
        {"workout pool length", 26, {{14, kBtUint16, raw16(2500)}}, 14, rv(25.0)},
        {"workout capabilities zero invalid", 26, {{5, kBtUint32z, raw32(0)}}, 5, kNoValue},
        {"exercise weight", 27, {{12, kBtUint16, raw16(7550)}}, 12, rv(75.5)},
        {"step duration time", 27, {{1, kBtEnum, raw8(0)}, {2, kBtUint32, raw32(300000)}}, 2, rv(300.0)},
        {"step target through repeat time", 27, {{1, kBtEnum, raw8(7)}, {4, kBtUint32, raw32(60000)}}, 4, rv(60.0)},
        {"step target speed zone hides repeat time",
         27,
         {{1, kBtEnum, raw8(7)}, {3, kBtEnum, raw8(0)}, {4, kBtUint32, raw32(60000)}},
         4,
         iv(60000)},
        {"step secondary custom low without sub-field",
         27,
         {{19, kBtEnum, raw8(12)}, {21, kBtUint32, raw32(3000)}},
         21,
         iv(3000)},
        {"schedule serial zero invalid", 28, {{2, kBtUint32z, raw32(0)}}, 2, kNoValue},
        {"schedule completed invalid", 28, {{4, kBtUint8, raw8(255)}}, 4, kNoValue},
        {"schedule scheduled time raw", 28, {{6, kBtUint32, raw32(1000)}}, 6, iv(1000)},
        {"workout session pool length", 158, {{0, kBtEnum, raw8(5)}, {4, kBtUint16, raw16(2500)}}, 4, rv(25.0)},
        // settings, zones, courses, weather
        {"user profile weight", 3, {{4, kBtUint16, raw16(725)}}, 4, rv(72.5)},
        {"device settings clock time", 2, {{39, kBtUint32, raw32(0)}}, 39, iv(631065600000)},
        {"device settings time zone offset", 2, {{5, kBtSint8, raw8(8)}}, 5, rv(2.0)},
        {"hr zone name", 8, {{2, kBtString, joinBytes({textBytes("Z2"), raw8(0)})}}, 2, Value{std::string("Z2")}},
        {"course point position", 32, {{2, kBtSint32, raw32(0x40000000)}}, 2, rv(90.0)},
        {"weather wind speed", 128, {{4, kBtUint16, raw16(3500)}}, 4, rv(3.5)},
        // developer data
        {"field description offset", 206, {{7, kBtSint8, raw8(0xF6)}}, 7, iv(-10)},
        {"field description offset invalid", 206, {{7, kBtSint8, raw8(127)}}, 7, kNoValue},
        {"field description scale invalid", 206, {{6, kBtUint8, raw8(255)}}, 6, kNoValue},
        {"field description scale", 206, {{6, kBtUint8, raw8(10)}}, 6, iv(10)},
        {"memo glob data zero invalid", 145, {{4, kBtUint8z, raw8(0)}}, 4, kNoValue},
        {"dive alarm id invalid", 262, {{6, kBtUint32, raw32(0xFFFFFFFF)}}, 6, kNoValue},
        {"dive alarm depth", 262, {{0, kBtUint32, raw32(12500)}}, 0, rv(12.5)},
        {"slave device garmin product", 106, {{0, kBtUint16, raw16(1)}, {1, kBtUint16, raw16(4315)}}, 1, iv(4315)},
    }),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
      // GoogleTest allows only letters, digits and underscores in the name, while the labels
      // contain spaces.
      std::string name;
      // Replaces other characters one for one: "weight just below invalid" becomes
      // weight_just_below_invalid. The cast is required because std::isalnum is undefined for
      // negative values, which a plain char can have.
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// The typed getters read the same fields; the ones with a rule of their own are checked here.
TEST(FitProfileGetters, MonitoringStepsOnlyForWalkingAndRunning) {
  // Activity type 6 selects the steps sub-field, where 2000 raw cycles mean 2000 steps. The heart
  // rate is added to check a plain getter on the same message.
  const auto walking = decodeOne(55, {{5, kBtEnum, raw8(6)}, {3, kBtUint32, raw32(2000)}, {27, kBtUint8, raw8(70)}});
  // The downcast is unchecked. It relies on number 55 decoding to MonitoringMessage, so the number
  // and the class must be changed together.
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*walking).steps(), 2000);
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*walking).heartRate(), 70);
  // With type 2 the same raw value reads as 1000.0 through getFieldValue, but steps() has to stay
  // empty and not pass that number off as steps.
  const auto cycling = decodeOne(55, {{5, kBtEnum, raw8(2)}, {3, kBtUint32, raw32(2000)}});
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*cycling).steps(), std::nullopt);
  // 255 is the invalid value of an enum, so the activity type is present in the file and yet
  // unknown.
  const auto unknown = decodeOne(55, {{5, kBtEnum, raw8(255)}, {3, kBtUint32, raw32(2000)}});
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*unknown).steps(), std::nullopt);
  // Without any activity type steps() is empty too. The message has no field 253 either, which
  // leaves timestamp() empty instead of zero.
  const auto none = decodeOne(55, {{3, kBtUint32, raw32(2000)}});
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*none).steps(), std::nullopt);
  EXPECT_EQ(static_cast<const MonitoringMessage&>(*none).timestamp(), std::nullopt);
}

// value() returns the whole array, unlike getFieldValue, which gives the first element. The raw
// values are divided by 1000, so 36500 becomes 36.5.
TEST(FitProfileGetters, WristTemperatureValueListsEveryStoredValue) {
  // Six bytes of uint16 make three values. The last one is the type's invalid marker, put there on
  // purpose.
  const auto m = decodeOne(409, {{1, kBtUint16, joinBytes({raw16(36500), raw16(36250), raw16(65535)})}});
  const auto values = static_cast<const HsaWristTemperatureDataMessage&>(*m).value();
  ASSERT_TRUE(values.has_value());
  // Guards the indexing below; a shorter list would otherwise be read past its end.
  ASSERT_EQ(values->size(), 3u);
  EXPECT_DOUBLE_EQ((*values)[0], 36.5);
  EXPECT_DOUBLE_EQ((*values)[1], 36.25);
  // The invalid marker is kept and scaled like its neighbours, giving 65.535. Code that uses this
  // list has to expect such an entry.
  EXPECT_DOUBLE_EQ((*values)[2], 65.535);
  // Only field 0 is written, so the array is missing altogether. That yields an empty optional,
  // not an empty vector.
  const auto missing = decodeOne(409, {{0, kBtUint16, raw16(60)}});
  EXPECT_EQ(static_cast<const HsaWristTemperatureDataMessage&>(*missing).value(), std::nullopt);
}

TEST(FitProfileGetters, NamedGettersOfTheWellnessAndSettingsMessages) {
  // The three fields cover a normal score, a scaled value and a zero. Zero is a real score here
  // and must not be confused with a missing one.
  const auto sleep = decodeOne(346, {{6, kBtUint8, raw8(82)}, {15, kBtUint16, raw16(2550)}, {0, kBtUint8, raw8(0)}});
  const auto& assessment = static_cast<const SleepAssessmentMessage&>(*sleep);
  EXPECT_EQ(assessment.overallSleepScore(), 82);
  EXPECT_EQ(assessment.combinedAwakeScore(), 0);
  // Raw 2550 divided by 100. The optional is dereferenced because the comparison needs a plain
  // double.
  EXPECT_DOUBLE_EQ(*assessment.averageStressDuringSleep(), 25.5);
  // This field is not in the definition, so its getter reports nothing.
  EXPECT_EQ(assessment.sleepRestlessnessScore(), std::nullopt);

  // Status 0 is a valid enum value; a getter that treated zero as absent would fail here.
  const auto bp = decodeOne(51, {{8, kBtEnum, raw8(0)}});
  EXPECT_EQ(static_cast<const BloodPressureMessage&>(*bp).status(), 0);
  // The typed getters apply the same conversions as the table: seconds since the FIT epoch to Unix
  // milliseconds, and 6400 / 128 = 50.0.
  const auto hrv = decodeOne(371, {{253, kBtUint32, raw32(1000000000)}, {0, kBtUint16, raw16(6400)}});
  EXPECT_EQ(static_cast<const HrvValueMessage&>(*hrv).timestamp(), 1631065600000);
  EXPECT_DOUBLE_EQ(*static_cast<const HrvValueMessage&>(*hrv).value(), 50.0);
  // The message has some other field but no status, so an otherwise valid message still gives an
  // empty status.
  const auto hsaHr = decodeOne(308, {{0, kBtUint16, raw16(1)}});
  EXPECT_EQ(static_cast<const HsaHeartRateDataMessage&>(*hsaHr).status(), std::nullopt);

  // course_point keeps its time in its own field 1; a 253 in the definition is not one of its fields.
  const auto point = decodeOne(32, {{1, kBtUint32, raw32(0)}, {5, kBtEnum, raw8(8)}});
  // Raw 0 is a valid time, the FIT epoch itself, and reads as 631065600000 rather than as missing.
  EXPECT_EQ(static_cast<const CoursePointMessage&>(*point).timestamp(), 631065600000);
  EXPECT_EQ(static_cast<const CoursePointMessage&>(*point).type(), 8);
  // Field 253 holds the timestamp in other messages. Here it must neither feed timestamp() nor
  // show up as a field.
  const auto point253 = decodeOne(32, {{253, kBtUint32, raw32(5)}});
  EXPECT_EQ(static_cast<const CoursePointMessage&>(*point253).timestamp(), std::nullopt);
  EXPECT_EQ(point253->getField(253), nullptr);

  // An invalid type must not affect its neighbour: type() is empty while value() still reads
  // 10000.
  const auto goal = decodeOne(15, {{4, kBtEnum, raw8(255)}, {5, kBtUint32, raw32(10000)}});
  EXPECT_EQ(static_cast<const GoalMessage&>(*goal).type(), std::nullopt);
  EXPECT_EQ(static_cast<const GoalMessage&>(*goal).value(), 10000);
  const auto alert = decodeOne(129, {{4, kBtEnum, raw8(3)}});
  EXPECT_EQ(static_cast<const WeatherAlertMessage&>(*alert).type(), 3);
  EXPECT_EQ(static_cast<const WeatherAlertMessage&>(*alert).timestamp(), std::nullopt);
  const auto schedule = decodeOne(28, {{5, kBtEnum, raw8(0)}});
  EXPECT_EQ(static_cast<const ScheduleMessage&>(*schedule).type(), 0);
}

// targetValue and the custom values read as their sub-field decodes them, not cut to integers.
TEST(FitProfileGetters, WorkoutStepTargetsAreNotTruncated) {
  // Target type 0 selects the speed sub-field for both custom values, which divides by 1000: 3500
  // gives 3.5 and 4250 gives 4.25. Cut to integers, they would read 3 and 4.
  const auto speed = decodeOne(27, {{3, kBtEnum, raw8(0)},
                                    {5, kBtUint32, raw32(3500)},
                                    {6, kBtUint32, raw32(4250)},
                                    {7, kBtEnum, raw8(1)},
                                    {8, kBtString, joinBytes({textBytes("Easy"), raw8(0)})}});
  const auto& step = static_cast<const WorkoutStepMessage&>(*speed);
  EXPECT_DOUBLE_EQ(*step.customTargetValueLow(), 3.5);
  EXPECT_DOUBLE_EQ(*step.customTargetValueHigh(), 4.25);
  EXPECT_EQ(step.targetType(), 0);
  EXPECT_EQ(step.intensity(), 1);
  EXPECT_EQ(step.notes(), "Easy");
  // Field 4 is not in this definition. The custom values in fields 5 and 6 do not stand in for it.
  EXPECT_EQ(step.targetValue(), std::nullopt);
  // Here the duration type in field 1 selects the sub-field of field 4. Type 8 divides by 100, so
  // 150 reads as 1.5.
  const auto repeat = decodeOne(27, {{1, kBtEnum, raw8(8)}, {4, kBtUint32, raw32(150)}});
  EXPECT_DOUBLE_EQ(*static_cast<const WorkoutStepMessage&>(*repeat).targetValue(), 1.5);
}

// The number of values is the field's size divided by the width of its base type; the definition
// carries no separate count.
TEST(FitProfileArrays, FieldsHoldOneValuePerBaseTypeWidth) {
  const auto beats = decodeOne(290, {{1, kBtUint16, joinBytes({raw16(800), raw16(810), raw16(820), raw16(830), raw16(840)})}});
  // Ten bytes of uint16 give five values. The check is fatal because the next line reads index 4.
  ASSERT_EQ(beats->getField(1)->getValues().size(), 5u);
  EXPECT_EQ(describe(beats->getField(1)->getValues()[4]), "840");
  Bytes id;
  // Fills the bytes with 1 to 16, so the first element can be told apart from the others.
  for (int k = 0; k < 16; ++k) id.push_back(static_cast<std::uint8_t>(k + 1));
  const auto developer = decodeOne(207, {{0, kBtByte, id}});
  EXPECT_EQ(developer->getField(0)->getValues().size(), 16u);
  // For an array, getFieldValue returns the first element, which is 1 here.
  EXPECT_EQ(describe(developer->getFieldValue(0)), "1");
  Bytes matrix;
  // Appends four bytes per pass, reaching 36 bytes, which is nine sint32 values.
  for (int k = 0; k < 9; ++k) matrix = joinBytes({matrix, raw32(65535)});
  const auto calibration = decodeOne(167, {{5, kBtSint32, matrix}});
  EXPECT_EQ(calibration->getField(5)->getValues().size(), 9u);
  // Round brackets choose the constructor for a count and a value: twenty bytes of 7. Braces would
  // make two bytes, 20 and 7.
  const auto config = decodeOne(389, {{0, kBtByte, Bytes(20, 7)}});
  EXPECT_EQ(config->getField(0)->getValues().size(), 20u);
}

// A field number that the message's table does not know is left out of the message, but its bytes
// still have to be stepped over, or the fields after it would be read from the wrong place.
TEST(FitProfileUnknownFields, NumbersOutsideTheTableAreSkippedByTheirSize) {
  // The unknown field 13 sits between two known ones. If its two bytes were not skipped, field 14
  // would pick up 999 and read 9.99 instead of 300 / 100 = 3.
  const auto m = decodeOne(55, {{12, kBtSint16, raw16(-250)}, {13, kBtUint16, raw16(999)}, {14, kBtSint16, raw16(300)}});
  EXPECT_EQ(m->getField(13), nullptr);
  EXPECT_EQ(describe(m->getFieldValue(14)), "3");
  // Two unknown fields in a row, eight bytes in all, stand before the known field 6.
  const auto clip = decodeOne(187, {{5, kBtUint32, raw32(1)}, {253, kBtUint32, raw32(2)}, {6, kBtUint32, raw32(1500)}});
  EXPECT_EQ(clip->getField(5), nullptr);
  EXPECT_EQ(clip->getField(253), nullptr);
  EXPECT_EQ(describe(clip->getFieldValue(6)), "1500");
  const auto memo = decodeOne(145, {{0, kBtByte, raw8(1)}, {250, kBtUint32, raw32(2)}});
  // The definition lists field 0 first, yet 250 is at the front, so fields() must not be taken for
  // the definition's entries in their written order.
  EXPECT_EQ(memo->fields().front().id(), 250);
}

// A writer with one local type repeats each definition whenever the message changes; every
// repeat is still a record of its own and the data after it reads with it.
TEST(FitProfileRepeatedDefinitions, AlternatingMessagesUnderOneLocalTypeKeepTheirValues) {
  // Each pass appends four records: definition, data, definition, data. Both definitions use local
  // type 0, so the later one replaces the earlier, and a decoder that kept the old one would read
  // the next data bytes with the wrong fields.
  FitBytes b;
  for (int k = 0; k < 3; ++k) {
    b.add({0x40, 0, 0, 55, 0, 1, 27, 1, kBtUint8});
    // Heart rates 60, 61 and 62 differ per pass, so a value carried over from an earlier record
    // would show.
    b.add({0x00, 60 + k});
    // 0x13, 0x01 is 0x0113, message number 275 with the low byte first. Two entries follow: field
    // 0 of one byte and field 253 of four.
    b.add({0x40, 0, 0, 0x13, 0x01, 2, 0, 1, kBtEnum, 253, 4, kBtUint32});
    b.add({0x00, k + 1}).addBytes(raw32(1000000000 + k));
  }
  const FitFile file = FitFile::fromBytesIgnoringCrc(b.finish());
  // Three passes of four records. The indexing below depends on this count.
  ASSERT_EQ(file.records().size(), 12u);
  for (int k = 0; k < 3; ++k) {
    // Within pass k, index 4k is the first definition, 4k + 1 the monitoring data, 4k + 2 the
    // second definition and 4k + 3 the sleep_level data.
    const auto definition = file.records()[static_cast<std::size_t>(4 * k)];
    ASSERT_NE(definition.definitionMessage(), nullptr);
    EXPECT_EQ(definition.definitionMessage()->globalId(), 55);
    const auto monitoring = file.records()[static_cast<std::size_t>(4 * k + 1)].shared<MonitoringMessage>();
    ASSERT_NE(monitoring, nullptr);
    EXPECT_EQ(monitoring->heartRate(), 60 + k);
    const auto level = file.records()[static_cast<std::size_t>(4 * k + 3)].shared<DataMessage>();
    EXPECT_EQ(level->name(), "sleep_level");
    EXPECT_EQ(describe(level->getFieldValue(0)), std::to_string(k + 1));
    // One raw second per pass is 1000 ms, so the last pass expects 1631065602000.
    EXPECT_EQ(describe(level->getFieldValue(253)), std::to_string(1631065600000 + 1000 * k));
  }
}

// A definition that must be rejected, together with the complete error text.
struct SizeErrorCase {
  const char* label;
  int globalId;
  FieldBytes field;
  // Compared as a whole, so rewording the decoder's message means changing these cases too.
  std::string message;
};

// Prints the label, for the same reason as with ValueCase.
void PrintTo(const SizeErrorCase& c, std::ostream* os) { *os << c.label; }

class FitProfileSizeErrorTest : public ::testing::TestWithParam<SizeErrorCase> {};

// One case per base-type width above a byte; no field of these messages is eight bytes wide.
TEST_P(FitProfileSizeErrorTest, ADefinitionThatSplitsAValueFailsTheFile) {
  const SizeErrorCase& c = GetParam();
  try {
    // The decoded file is dropped, since only the exception matters. The data bytes match the
    // declared size, so that size is the one thing at odds with the type.
    FitFile::fromBytesIgnoringCrc(oneRecordFile(c.globalId, {c.field}));
    // Reached only if decoding succeeds. Without it, a decoder that accepts the bad size would let
    // the test pass without checking anything.
    FAIL() << "decoded";
  } catch (const FitError& e) {
    // Wrapping what() in a string compares the characters, not two pointers. Other exception types
    // are not caught here, and GoogleTest reports them as failures.
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// Three bytes cannot hold whole uint16 values, and two bytes cannot hold one uint32. The test name
// is picked from the global number: 55 gives "two" and any other gives "four", so a further case
// needs this choice extended to keep the names unique.
INSTANTIATE_TEST_SUITE_P(
    Widths, FitProfileSizeErrorTest,
    ::testing::Values(
        SizeErrorCase{"two bytes",
                      55,
                      {1, kBtUint16, Bytes(3, 1)},
                      "Size is not a multiple of type: size: 3, type: BaseType.UINT16"},
        SizeErrorCase{"four bytes",
                      145,
                      {250, kBtUint32, Bytes(2, 1)},
                      "Size is not a multiple of type: size: 2, type: BaseType.UINT32"}),
    [](const ::testing::TestParamInfo<SizeErrorCase>& info) { return info.param.globalId == 55 ? "two" : "four"; });

}  // namespace
}  // namespace vadavuv::fit
