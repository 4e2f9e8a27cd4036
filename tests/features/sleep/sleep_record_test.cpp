/*
 * Holds the Sleep record to its contract in memory, without any database. The tests that need a
 * whole night take one from recordNight() and change only what they examine, so a new default
 * there reaches several of them. A record goes out through toMap() or toMapDomainPrefixed(), and
 * only the prefixed form is read back here, by fromDomainPrefixedMap(), which throws SleepMapError
 * naming the offending key. The remaining tests pin equality with its hash, the provider key and
 * label rules, and the text forms of durations, days and enums.
 */
#include "features/sleep/model/sleep.h"
#include "features/sleep/model/sleep_map_readers.h"

#include "core/query_row.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::sleep {
namespace {

// The night starts on the 4th but belongs to the 5th, so a test can tell the provider's day from
// the start's day. The clock fields must agree with the times: 23:10 is 23 * 60 + 10 = 1390
// minutes, or 83400 seconds, and 07:00 is 420 minutes, or 25200 seconds.
Sleep recordNight() {
  Sleep s;
  s.integration = QStringLiteral("oura");
  s.id = QStringLiteral("night-1");
  s.type = QStringLiteral("long_sleep");
  s.date = localTime(2024, 3, 5);
  s.startTime = localTime(2024, 3, 4, 23, 10);
  s.endTime = localTime(2024, 3, 5, 7, 0);
  s.startTimeFromMidnightMinutes = 1390;
  s.startTimeFromMidnightSeconds = 83400;
  s.endTimeFromMidnightMinutes = 420;
  s.endTimeFromMidnightSeconds = 25200;
  s.startTimeFromMidnightHours = 23;
  s.endTimeFromMidnightHours = 7;
  s.duration = 27000;
  s.hrAvg = 52;
  s.hrMax = 61;
  s.hrMin = 47;
  s.hrvAvg = 60;
  s.hrvMax = 90;
  s.remDuration = 5400;
  s.breathingAvg = 14.5;
  s.sleepScore = 81;
  s.weekday = QStringLiteral("Tuesday");
  s.weekdayNumber = 2;
  s.hrSamples = {{localTime(2024, 3, 4, 23, 15), 55}, {localTime(2024, 3, 5, 1, 0), 48}};
  s.hypnogram = {{localTime(2024, 3, 4, 23, 10), SleepPhase::light}, {localTime(2024, 3, 4, 23, 40), SleepPhase::deep}};
  return s;
}

TEST(SleepRecord, PlainMapHasEveryKeyInOrderWithMillisecondsAndOrdinals) {
  Sleep s = recordNight();
  // With this text set and no device record, a null device_id below shows that the map does not
  // fall back to the text.
  s.deviceId = QStringLiteral("ring-7");
  const Json m = s.toMap();
  // The count includes unset fields, which stay in the map as null. The map keeps insertion order,
  // so the first and last keys pin the order of writing too.
  EXPECT_EQ(m.size(), 57u);
  EXPECT_EQ(m.begin().key(), "data");
  EXPECT_EQ((--m.end()).key(), "end_time_from_midnight_hours");
  EXPECT_EQ(m["date"], localTime(2024, 3, 5).toMSecsSinceEpoch());
  EXPECT_EQ(m["hr_samples"]["2024-03-04T23:15:00.000"], 55);
  // Phases go out as numbers, and deep is 1. Sample keys are local times with milliseconds and no
  // zone.
  EXPECT_EQ(m["hypnogram"]["2024-03-04T23:40:00.000"], 1);
  EXPECT_TRUE(m["device_id"].is_null()) << "the device record's id, not the provider's device text";
  EXPECT_EQ(m["provider_key"], "integration:oura");
  EXPECT_EQ(m["provider_label"], "Oura");
  EXPECT_FALSE(m.contains("calendar_date"));
  EXPECT_FALSE(m.contains("domainType"));
  EXPECT_EQ(Json::parse(s.toJson().toStdString()), m);

  s.hypnogram.clear();
  // Indexing a missing key here would yield null, so equality with an empty object rules out both
  // a dropped key and a null.
  EXPECT_EQ(s.toMap()["hypnogram"], Json::object());
}

TEST(SleepRecord, DomainPrefixedMapNamesTheProviderDayAndLetsExtrasOverrideAllButIt) {
  Sleep s = recordNight();
  // Extras gain the "sleep." prefix and overwrite the record's own values: duration 27000 becomes
  // 5. The "x" for calendar_date must lose.
  s.integrationData = Json{{"duration", 5}, {"calendar_date", "x"}, {"rem_sleep_percentage", 20.5}};
  const Json m = s.toMapDomainPrefixed();
  EXPECT_EQ(m.begin().key(), "domainType");
  EXPECT_EQ(m["domainType"], "sleep");
  EXPECT_EQ(m["sleep.duration"], 5);
  EXPECT_EQ(m["sleep.rem_sleep_percentage"], 20.5);
  EXPECT_FALSE(m.contains("sleep.integration_data"));
  // Start on the 4th, provider day the 5th: the day is the provider's.
  EXPECT_EQ(m["sleep.calendar_date"], "2024-03-05");
  // The extras name calendar_date before rem_sleep_percentage. Finding it last shows that the day
  // is written after all extras, not merely corrected in place.
  EXPECT_EQ((--m.end()).key(), "sleep.calendar_date");
  const Json& hr = m["sleep.hr_samples"];
  ASSERT_EQ(hr.size(), 2u);
  EXPECT_EQ(core::dateTimeOf(hr[0]["time"])->toQDateTime(), localTime(2024, 3, 4, 23, 15));
  // In this form a series is a list in time order, and each entry holds its time and its value
  // under the prefixed name.
  EXPECT_EQ(hr[0]["sleep.hr_samples"], 55);
}

TEST(SleepRecord, DomainPrefixedMapReadsBack) {
  Sleep s = recordNight();
  training::Device device;
  device.id = 7;
  s.device = device;
  const Sleep back = Sleep::fromDomainPrefixedMap(s.toMapDomainPrefixed());
  EXPECT_EQ(back.deviceId, QStringLiteral("7"));
  ASSERT_TRUE(back.device);
  EXPECT_EQ(back.device->id, 7);
  // The computed key comes back as an override, so the reader keeps the provider key that was
  // written.
  EXPECT_EQ(back.providerKeyOverride, QStringLiteral("integration:oura"));
  EXPECT_EQ(back.hypnogram, s.hypnogram);
  EXPECT_EQ(back.hrSamples, s.hrSamples);
  EXPECT_EQ(back.startTime, s.startTime);
  EXPECT_EQ(back.weekday, s.weekday);
  // Every compared field but the source record and the device text survives.
  Sleep expected = s;
  expected.data = back.data;
  // The override differs between the two records as well, but needs no copying because equality
  // does not look at it.
  expected.deviceId = back.deviceId;
  EXPECT_EQ(back, expected);
}

TEST(SleepRecord, DomainPrefixedReaderRefusesMissingTimesAndWrongKinds) {
  const Json full = recordNight().toMapDomainPrefixed();
  struct Case {
    const char* key;
    Json value;  // null: removed
  };
  // Three required keys are removed, then values of the wrong kind are put in: text for a number,
  // a number for text, text that is no date, and an object where the series must be a list.
  const Case cases[] = {
      {"sleep.date", nullptr},
      {"sleep.start_time", nullptr},
      {"sleep.start_time_from_midnight_minutes", nullptr},
      {"sleep.hr_average", "52"},
      {"sleep.id", 5},
      {"sleep.date", "not a date"},
      {"sleep.device_id", "7"},
      {"sleep.hr_samples", Json{{"2024-03-05T01:00:00", 50}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Each case starts from the complete map, so the changed key is the only possible cause of the
    // error.
    Json m = full;
    if (c.value.is_null()) {
      m.erase(c.key);
    } else {
      m[c.key] = c.value;
    }
    try {
      Sleep::fromDomainPrefixedMap(m);
      ADD_FAILURE() << "read";
    } catch (const SleepMapError& e) {
      EXPECT_EQ(e.key(), QString::fromLatin1(c.key));
    }
  }
}

TEST(SleepRecord, EqualityIgnoresExtrasStressAndOverrides) {
  const Sleep a = recordNight();
  Sleep b = a;
  b.stressSamples = {{localTime(2024, 3, 5, 1, 0), 20}};
  b.providerKeyOverride = QStringLiteral("x");
  b.integrationData = Json{{"a", 1}};
  EXPECT_EQ(a, b);
  // Equal records must hash alike, so a field that equality ignores must stay out of the hash as
  // well.
  EXPECT_EQ(a.hash(), b.hash());
  Sleep c = a;
  c.hypnogram[localTime(2024, 3, 5, 2, 0)] = SleepPhase::rem;
  EXPECT_NE(a, c);
  Sleep d = a;
  d.totalTimeInBed = 1;
  EXPECT_NE(a, d);
}

TEST(SleepRecord, ProviderKeysAndLabels) {
  struct Case {
    const char* integration;
    std::optional<QString> sourceId, sourceName;
    const char* key;
    const char* label;
  };
  // For Apple Health a nonblank source id decides the key, while the trimmed name is preferred for
  // the label. A blank id gives way to the name, whose runs of other characters become one
  // underscore with none left at the end. "!!!" leaves nothing for the key but stays whole as the
  // label.
  const Case cases[] = {
      {"polar", {}, {}, "integration:polar", "Polar"},
      {"!!!", {}, {}, "integration:", "!!!"},
      {"apple_health", {}, {}, "apple_health:unknown", "Apple Health / Unknown Source"},
      {"apple_health", QStringLiteral("  "), QStringLiteral("Apple Watch (Series 8)"),
       "apple_health:Apple_Watch_Series_8", "Apple Health / Apple Watch (Series 8)"},
      {"apple_health", QStringLiteral("ABC-1"), QStringLiteral(" Watch "), "apple_health:ABC-1", "Apple Health / Watch"},
      {"apple_health", QStringLiteral("ABC-1"), QStringLiteral(""), "apple_health:ABC-1", "Apple Health / ABC-1"},
      {"my_source", {}, {}, "integration:my_source", "My Source"},
      {"", {}, {}, "integration:unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.integration);
    const QString integration = QString::fromLatin1(c.integration);
    EXPECT_EQ(buildSleepProviderKey(integration, c.sourceId, c.sourceName), QString::fromLatin1(c.key));
    EXPECT_EQ(buildSleepProviderLabel(integration, c.sourceId, c.sourceName), QString::fromUtf8(c.label));
  }
  Sleep apple = recordNight();
  apple.integration = QStringLiteral("apple_health");
  EXPECT_EQ(apple.providerKey(), QStringLiteral("apple_health:unknown"));
  EXPECT_EQ(apple.providerLabel(), QStringLiteral("Apple Health / Unknown Source"));
}

TEST(SleepRecord, ReadableDurationsAndCalendarDates) {
  // Fractions are cut, so 59.9 shows 59 seconds, and hours run past 24 instead of wrapping: 360000
  // / 3600 = 100. A negative value has one hour digit after its sign, and NaN gives a bare "0".
  const std::pair<double, const char*> durations[] = {
      {3661, "01:01:01"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {59.9, "00:00:59"},
      {std::nan(""), "0"}, {-5, "-0:00:05"}, {0, "00:00:00"},
  };
  for (const auto& [seconds, text] : durations) EXPECT_EQ(sleepDurationInReadableFormat(seconds), QString::fromLatin1(text)) << seconds;
  // The year is padded to four digits and the time of day is dropped.
  EXPECT_EQ(sleepCalendarDateString(localTime(987, 1, 2, 13, 0)), QStringLiteral("0987-01-02"));
  EXPECT_EQ(toString(SleepPhase::rem), QStringLiteral("SleepPhase.rem"));
  EXPECT_EQ(toString(SleepMetricValueType::intType), QStringLiteral("SleepMetricValueType.intType"));
}

}  // namespace
}  // namespace vadavuv::sleep
