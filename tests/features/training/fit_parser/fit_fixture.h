/*
 * Lets a test describe a FIT file as chained calls, each taking field number and value pairs, and
 * get its encoded bytes. The helpers below wrap literals as codec values, and the namespaces give
 * field numbers, which have meaning only within their own message type.
 */
#pragma once

#include "vadavuv_fit_codec/src/value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training::testing {

using FitFields = std::vector<std::pair<int, fit::Value>>;

// Small FIT files for tests, written with the codec's own encoder.
class FitFixture {
 public:
  FitFixture& fileId(FitFields fields);
  FitFixture& session(FitFields fields);
  FitFixture& lap(FitFields fields);
  FitFixture& record(FitFields fields);
  // Any other profile message, built through its class for the global number.
  FitFixture& message(std::uint16_t globalId, FitFields fields);
  // Encodes the messages in call order; with none added, the builder gets no message.
  std::vector<std::uint8_t> bytes() const;

 private:
  enum class Kind { fileId, session, lap, record, other };
  struct Entry {
    Kind kind;
    // Read only for Kind::other, where it selects the message class.
    std::uint16_t globalId = 0;
    FitFields fields;
  };
  std::vector<Entry> messages_;
};

// Unix milliseconds of a UTC ISO text ("2024-03-10T10:00:00Z").
std::int64_t utcMs(const char* iso);
// The parameter type widens int literals, so i(4) holds a 64-bit integer, while r(60) holds a
// double.
inline fit::Value i(std::int64_t v) { return fit::Value{v}; }
inline fit::Value r(double v) { return fit::Value{v}; }
// Copies the text into a std::string, so v must not be null.
inline fit::Value s(const char* v) { return fit::Value{std::string(v)}; }

// Field numbers used by the tests.
namespace fid {
inline constexpr int type = 0, manufacturer = 1, product = 2, serialNumber = 3, timeCreated = 4, productName = 8;
}
namespace ses {
inline constexpr int startTime = 2, sport = 5, totalElapsedTime = 7, totalDistance = 9, totalCalories = 11,
                     avgSpeed = 14, maxSpeed = 15, avgHeartRate = 16, maxHeartRate = 17, totalAscent = 22,
                     totalTrainingEffect = 24, sportProfileName = 110, enhancedAvgSpeed = 124,
                     enhancedMaxSpeed = 125;
}
namespace lapf {
// Numbers differ from the session's even for like-named fields: 14 is maxSpeed here but avgSpeed
// in ses.
inline constexpr int startTime = 2, totalElapsedTime = 7, totalDistance = 9, totalCalories = 11, avgSpeed = 13,
                     maxSpeed = 14, avgHeartRate = 15, maxHeartRate = 16, lapTrigger = 24, sport = 25;
}
namespace rec {
inline constexpr int timestamp = 253, positionLat = 0, positionLong = 1, altitude = 2, heartRate = 3, cadence = 4,
                     distance = 5, speed = 6, power = 7, leftTorqueEffectiveness = 43, enhancedSpeed = 73,
                     stanceTimeBalance = 84, stepLength = 85;
}

}  // namespace vadavuv::training::testing
