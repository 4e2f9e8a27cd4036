// The Intervals.icu readers: streams, activities into sessions, wellness days into their four
// kinds, sport settings into zones.
#include <gtest/gtest.h>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/model/session_model.h"
#include "integrations/intervals/intervals_streams_parser.h"
#include "integrations/intervals/intervals_wellness_sync.h"
#include "integrations/intervals/models/intervals_activity.h"
#include "integrations/intervals/usecases/sync_intervals_zones_use_case.h"

namespace vadavuv::integrations {
namespace {

// Feeds literal JSON to the readers of Intervals.icu answers and compares the app's own types that
// come out, with no server or client between. Streams turn into time-stamped series in one step.
// Activities, wellness days and sport settings take two: fromJson reads the fields, then a mapper
// or parser builds the result. Values of the wrong kind throw std::invalid_argument in the first
// step, while missing ones pass through and the second step decides what they mean.
const DateTime kIntervalsStart = DateTime::utcFromSeconds(1714543200);  // 2024-05-01 06:00 UTC

TEST(IntervalsStreams, EachKindLandsInItsSeriesOneSecondApart) {
  // An item's place in its array is its second after the start. The lists differ in length and
  // hold gaps on purpose.
  const Json streams = Json::parse(R"([
    {"type": "time", "data": [0, 1, 2]},
    {"type": "watts", "data": [200, 210]},
    {"type": "heartrate", "data": [120, null, 122.6]},
    {"type": "velocity_smooth", "data": [2.5]},
    {"type": "Altitude", "data": [10, "x", 12]},
    {"type": "distance", "data": []},
    {"type": "latlng", "data": [60.1, 60.2, null, 60.4], "data2": [24.9, 25.0, 25.1]}
  ])");
  const IntervalsStreamSeries s = parseIntervalsStreams(streams, kIntervalsStart);
  ASSERT_EQ(s.hrSamples.size(), 2u);
  EXPECT_EQ(s.hrSamples.begin()->value, 120);
  // The null at index 1 is dropped but does not close the gap: 122.6 keeps index 2 and is stamped
  // two seconds after the start.
  EXPECT_EQ((s.hrSamples.begin() + 1)->us, kIntervalsStart.plusSeconds(2).microseconds());
  // Heart rates are cut to whole beats, not rounded, so 122.6 gives 122.
  EXPECT_EQ((s.hrSamples.begin() + 1)->value, 122);
  ASSERT_EQ(s.speedSamples.size(), 1u);
  // Speeds arrive in m/s and are kept in km/h: 2.5 * 3.6 = 9.
  EXPECT_DOUBLE_EQ(s.speedSamples.begin()->value, 9.0);
  // The type matches in spite of its capital A. The text at index 1 is passed over, which leaves
  // 10 and 12.
  EXPECT_EQ(s.altitudeSamples.size(), 2u);
  EXPECT_TRUE(s.powerSamples.isEmpty()) << "watts is not a power stream";
  EXPECT_TRUE(s.distanceSamples.isEmpty());
  // Three longitudes limit the four latitudes to indexes 0 to 2, and the null latitude at index 2
  // leaves two positions.
  EXPECT_EQ(s.positionSamples.size(), 2u) << "the shorter array bounds it and a null index is passed over";
  EXPECT_TRUE(s.hrSamples.isUtc());

  // An object without a list of streams gives empty series and no exception, as does the bare text
  // further down.
  const IntervalsStreamSeries none = parseIntervalsStreams(Json::parse(R"({"other": 1})"), kIntervalsStart);
  EXPECT_TRUE(none.hrSamples.isEmpty() && none.positionSamples.isEmpty());
  // The list may also sit inside an object under "stream".
  const IntervalsStreamSeries wrapped =
      parseIntervalsStreams(Json::parse(R"({"stream": [{"type": "power", "data": [1, 2]}]})"), kIntervalsStart);
  EXPECT_EQ(wrapped.powerSamples.size(), 2u);
  EXPECT_TRUE(parseIntervalsStreams(Json("text"), kIntervalsStart).hrSamples.isEmpty());
}

TEST(IntervalsActivities, AnActivityBecomesOneSessionInMetresAtTheAthletesClock) {
  // The doubled Z of start_date must still be read as UTC, because the athlete's offset comes from
  // comparing it with start_date_local.
  const IntervalsActivity a = IntervalsActivity::fromJson(Json::parse(R"({
    "id": "i77", "type": "Ride", "name": "Morning ride", "tags": ["z2", "group"],
    "start_date": "2024-05-01T06:00:00ZZ", "start_date_local": "2024-05-01T09:00:00",
    "elapsed_time": 3600, "distance": 30000.0, "average_speed": 5, "max_speed": 10,
    "steps": 1001, "avg_elevation": 0, "max_elevation": 812, "calories": 650.7,
    "device_name": "Garmin Edge 840", "power_meter": "Stages Gen 3", "perceived_exertion": 6,
    "icu_training_load": 55.5
  })"));
  IntervalsStreamSeries series;
  series.altitudeSamples.insert(DateTime::utcFromSeconds(0), 100.0);
  series.altitudeSamples.insert(DateTime::utcFromSeconds(1), 200.0);
  const training::TrainingSession s = parseIntervalsActivityToTrainingSession(a, &series);
  EXPECT_EQ(s.id, "intervals_i77");
  EXPECT_EQ(s.integration, "intervals");
  EXPECT_EQ(s.type, "cycling");
  // 09:00 on the local clock less 06:00 UTC is 3 h, or 10800 s.
  EXPECT_EQ(s.startTimeUtcOffset, 3 * 3600) << "the offset is kept in seconds";
  EXPECT_EQ(s.startTime.toUtc(), DateTime::utcFromSeconds(1714543200 + 3 * 3600)) << "the wall clock in UTC fields";
  EXPECT_EQ(wholeSeconds(s.duration), 3600);
  EXPECT_DOUBLE_EQ(s.totalDistance, 30000.0);
  // Two steps make a stride and the half is rounded up: 1001 / 2 = 500.5 gives 501.
  EXPECT_EQ(s.stridesTotal, 501);
  EXPECT_DOUBLE_EQ(s.strideLengthAverage, 30000.0 / 501) << "metres per stride, no x1000";
  // 5 m/s is 18 km/h, and the pace in minutes per kilometre follows from it as 60 / 18, about
  // 3.33.
  EXPECT_DOUBLE_EQ(s.speedAvg, 18.0);
  EXPECT_NEAR(s.paceAverage, 60.0 / 18.0, 1e-9);
  // An avg_elevation of 0 counts as absent, so the average comes from the samples: (100 + 200) /
  // 2. The activity's own maximum of 812 does stand, above the samples' 200.
  EXPECT_DOUBLE_EQ(s.altitudeAverage, 150.0);
  EXPECT_DOUBLE_EQ(s.altitudeMax, 812.0);
  // Calories are cut, 650.7 to 650, unlike the strides above.
  EXPECT_EQ(s.caloriesTotal, 650);
  EXPECT_EQ(s.notes, "Morning ride\nTags: z2, group");
  EXPECT_EQ(s.userRpe, "6");
  ASSERT_TRUE(s.device);
  EXPECT_EQ(s.device->manufacturer, "Garmin");
  EXPECT_EQ(s.device->deviceType, "bike_computer");
  // The power meter is listed as a device of the session, apart from the head unit in s.device.
  ASSERT_TRUE(s.sessionDevices && s.sessionDevices->size() == 1);
  EXPECT_EQ(s.sessionDevices->front().device.manufacturer, "Stages");
  EXPECT_FALSE(s.sessionDevices->front().sourceDeviceSerial);
  ASSERT_EQ(s.sessions.size(), 1u);
  ASSERT_EQ(s.sessions[0].laps.size(), 1u);
  const training::Lap& lap = s.sessions[0].laps[0];
  // The lap id is built on the service's bare id, without the intervals_ prefix of the session.
  EXPECT_EQ(lap.id, "i77_lap_1");
  EXPECT_EQ(lap.distanceUnits, "m");
  EXPECT_DOUBLE_EQ(lap.speedAvg, 5.0) << "a lap keeps m/s";
  // The lap's pace stays in minutes per kilometre although its speed is in m/s: 10 m/s is 36 km/h,
  // so 60 / 36.
  EXPECT_NEAR(lap.paceMax, 60.0 / 36.0, 1e-9);
  EXPECT_EQ(lap.altitudeSamples.size(), 2u);
}

TEST(IntervalsActivities, EndsTypesAndUnreadableOnes) {
  struct EndCase {
    const char* json;
    qint64 seconds;
  };
  // The length comes from elapsed_time, or else from end_date (06:00 to 06:30 is 1800 s). With
  // neither, an hour is assumed, as for id 3. A local start alone is enough.
  for (const EndCase& c : {EndCase{R"({"id":"1","start_date":"2024-05-01T06:00:00Z","elapsed_time":3600})", 3600},
                           EndCase{R"({"id":"2","start_date_local":"2024-05-01T06:00:00","elapsed_time":60})", 60},
                           EndCase{R"({"id":"3","start_date":"2024-05-01T06:00:00Z"})", 3600},
                           EndCase{R"({"id":"4","start_date":"2024-05-01T06:00:00Z","end_date":"2024-05-01T06:30:00Z"})",
                                   1800}}) {
    const auto s = parseIntervalsActivityToTrainingSession(IntervalsActivity::fromJson(Json::parse(c.json)), nullptr);
    EXPECT_EQ(wholeSeconds(s.duration), c.seconds) << c.json;
  }
  struct TypeCase {
    std::optional<QString> type;
    const char* mapped;
  };
  // A type outside the table passes through in lower case with its spaces kept, while a missing
  // one becomes a plain workout.
  for (const TypeCase& c : {TypeCase{"VirtualRide", "cycling"}, TypeCase{"Kitesurf", "water_sports"},
                            TypeCase{" Canoeing ", " canoeing "}, TypeCase{"", "workout"},
                            TypeCase{std::nullopt, "workout"}, TypeCase{"Yoga", "strength"}}) {
    EXPECT_EQ(mapIntervalsActivityType(c.type), c.mapped);
  }
  EXPECT_THROW(IntervalsActivity::fromJson(Json::parse(R"({"id":"x","elapsed_time":"long"})")), std::invalid_argument);
  EXPECT_THROW(IntervalsActivity::fromJson(Json::parse(R"({"id":"x","start_date":"yesterday"})")),
               std::invalid_argument);

  // No start date: never stored at the time of the sync.
  const std::vector<IntervalsActivity> list = {IntervalsActivity::fromJson(Json::parse(R"({"id":"n"})")),
                                               IntervalsActivity::fromJson(Json::parse(
                                                   R"({"id":"d","start_date":"2024-05-01T06:00:00Z"})")),
                                               IntervalsActivity::fromJson(Json::parse(
                                                   R"({"id":"d","start_date":"2024-05-02T06:00:00Z"})"))};
  // Two of the three entries share the id d. The first one stays, as the start of 1 May checked at
  // the end shows.
  const auto unique = deduplicateActivities(list);
  ASSERT_EQ(unique.size(), 2u);
  // The activity without a start is left out here, not in the step that removes duplicates, so two
  // activities give one session.
  const auto sessions = parseIntervalsActivitiesToTrainingSessions(unique, {});
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].startTime, DateTime::utcFromSeconds(1714543200));
}

TEST(IntervalsWellnessMapping, EachKindOnlyWithItsOwnFigures) {
  const auto day = [](const char* json) { return IntervalsWellness::fromJson(Json::parse(json)); };
  const IntervalsWellness steps = day(R"({"id":"2024-05-01","steps":8000})");
  EXPECT_FALSE(IntervalsWellnessMapper::extractStressData(steps));
  EXPECT_FALSE(IntervalsWellnessMapper::extractSleepData(steps));
  EXPECT_EQ(IntervalsWellnessMapper::extractActivityMetricsData(steps)->at("steps"), 8000);

  // A rating of the sleep with no other sleep figure is not enough to make a sleep entry.
  EXPECT_FALSE(IntervalsWellnessMapper::extractSleepData(day(R"({"id":"2024-05-01","sleep_quality":2})")));
  const auto stress = IntervalsWellnessMapper::extractStressData(day(R"({"id":"2024-05-01","mood":3,"stress":2})"));
  ASSERT_TRUE(stress);
  // Ratings are kept as text, and a rating the day does not have stays in the map as null.
  EXPECT_EQ(stress->at("mood"), "3");
  EXPECT_TRUE(stress->at("fatigue").is_null());
  EXPECT_EQ(IntervalsWellnessMapper::extractSensingData(day(R"({"id":"2024-05-01","restingHR":48})"))->at("rhr"), 48);
  EXPECT_THROW(day(R"({"id":"2024-05-01","steps":"many"})"), std::invalid_argument);
}

TEST(IntervalsZones, SportSettingsReplaceTheirZonesInOrder) {
  athlete::AthleteSettings current = athlete::AthleteSettings::defaultSettings();
  const auto entries = [](const char* json) {
    std::vector<IntervalsSportSettings> out;
    for (const Json& e : Json::parse(json)) out.push_back(IntervalsSportSettings::fromJson(e));
    return out;
  };
  // An entry without types applies too. Neighbouring bounds form a zone, so four bounds give
  // three: 120 to 140, 140 to 160 and 160 to 180. Zones beyond the list of names are called by
  // their number, counted from 1.
  const auto all = SyncIntervalsZonesUseCase::applySportSettings(
      current, entries(R"([{"hr_zones":[120,140,160,180],"hr_zone_names":["Easy"],"max_hr":190,
                           "power_zones":[100,200],"pace_zones":[4.0,5.0]}])"));
  ASSERT_EQ(all.heartRateZones.size(), 3u);
  EXPECT_EQ(all.heartRateZones[0].name, "Easy");
  EXPECT_EQ(all.heartRateZones[2].name, "Zone 3");
  EXPECT_EQ(all.heartRateZones[1].lowerBound, 140);
  EXPECT_EQ(all.maxHeartRate, 190);
  ASSERT_EQ(all.powerZones.size(), 1u);
  EXPECT_EQ(all.paceZones.size(), 1u);

  // Entries are taken in order, and the first that can supply a kind of zone settles it. Run gives
  // two pace zones from three bounds, Ride gives the one heart-rate zone from 100 to 110, and Swim
  // comes too late for either its zones or its maximum.
  const auto layered = SyncIntervalsZonesUseCase::applySportSettings(
      current, entries(R"([{"types":["Run"],"hr_zones":[150],"pace_zones":[3.0,4.0,5.0]},
                           {"types":["Ride"],"ftp":280,"hr_zones":[100,110],"max_hr":200},
                           {"types":["Swim"],"hr_zones":[1,2],"max_hr":150}])"));
  EXPECT_EQ(layered.ftp, 280);
  EXPECT_EQ(layered.powerZones, current.powerZones) << "an FTP without zones leaves the zones";
  EXPECT_EQ(layered.paceZones.size(), 2u);
  ASSERT_EQ(layered.heartRateZones.size(), 1u) << "a single bound gives no zones; the next entry supplies them";
  EXPECT_EQ(layered.heartRateZones[0].lowerBound, 100);
  EXPECT_EQ(layered.maxHeartRate, 200) << "a later entry's max_hr is ignored once zones are taken";
}

}  // namespace
}  // namespace vadavuv::integrations
