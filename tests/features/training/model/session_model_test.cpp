/*
 * Pins down the value behaviour of the session records: which fields count in equality and
 * hashing, what a copy replaces, what the text forms contain, and how samples and laps are
 * gathered from sub-sessions. Many checks start from the same multi-sport fixture, change a copy
 * and compare it with the untouched original, so they rely on the fixture having several
 * sub-sessions with laps. The closing tests go one level down, to the time-keyed series that the
 * laps hold and to cutting a set of series to a time range.
 */
#include "features/training/model/session_model.h"
#include "features/training/model/training_samples_data.h"
#include "support/training_session_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vadavuv;
using namespace vadavuv::training;

TEST(TrainingSessionRecord, EqualityIgnoresTheUncomparedFieldsAndHashesAlike) {
  const TrainingSession a = fixtures::multiSportSession();
  std::vector<std::pair<const char*, std::function<void(TrainingSession&)>>> ignored = {
      {"date", [](TrainingSession& s) { s.date = s.date.plusSeconds(86400); }},
      {"offset", [](TrainingSession& s) { s.startTimeUtcOffset = 7200; }},
      {"paceMax", [](TrainingSession& s) { s.paceMax = 9.0; }},
      {"sessionDevices", [](TrainingSession& s) { s.sessionDevices.reset(); }},
      {"zone seconds", [](TrainingSession& s) { s.hrZone1 = 1; s.paceZone5 = 2; }},
      {"percentages", [](TrainingSession& s) { s.fatPercentage = 40; }},
      {"runningIndex", [](TrainingSession& s) { s.runningIndex = 1; }},
      {"vo2Max", [](TrainingSession& s) { s.vo2Max = 55.0; }},
      {"-0.0", [](TrainingSession& s) { s.powerAverage = 0.0; }},
  };
  for (auto& [name, change] : ignored) {
    TrainingSession b = a;
    change(b);
    // The row sets b to +0.0, so b is compared with c, which holds -0.0, and not with a, whose
    // power may be another number. The two zeros are equal as doubles but differ in their bits, so
    // a hash taken from the raw bits would break this pair.
    if (std::string(name) == "-0.0") {
      TrainingSession c = a;
      c.powerAverage = -0.0;
      EXPECT_EQ(b, c);
      EXPECT_EQ(b.hash(), c.hash());
      continue;
    }
    EXPECT_EQ(a, b) << name;
    // Equal records must hash alike, or a hash container could keep the same session twice. A
    // field left out of equality therefore has to be left out of hash() as well.
    EXPECT_EQ(a.hash(), b.hash()) << name;
  }
  // toLocal() keeps the instant and changes only the time base, and that alone makes two sessions
  // unequal. The rows that swap sub-sessions and add a lap sample need a fixture with at least two
  // sub-sessions and a lap in the second.
  std::vector<std::pair<const char*, std::function<void(TrainingSession&)>>> compared = {
      {"sub-session order", [](TrainingSession& s) { std::swap(s.sessions[0], s.sessions[1]); }},
      {"exerciseLoad absent vs 0.0", [](TrainingSession& s) { s.exerciseLoad.reset(); }},
      {"start time base", [](TrainingSession& s) { s.startTime = s.startTime.toLocal(); }},
      {"deviceId", [](TrainingSession& s) { s.deviceId = QStringLiteral("8"); }},
      {"lap sample", [](TrainingSession& s) { s.sessions[1].laps[0].hrSamples.insert(s.startTime, 1); }},
  };
  for (auto& [name, change] : compared) {
    TrainingSession b = a;
    change(b);
    // The hashes are not compared here, because unequal records may collide.
    EXPECT_FALSE(a == b) << name;
  }
  TrainingSession zonesReordered = a;
  // Zones are matched by name: the same two entries put in the other way round still compare
  // equal, whereas the order of sub-sessions counts.
  zonesReordered.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 2"), seconds(360)}, {QStringLiteral("Zone 1"), seconds(60)}};
  EXPECT_EQ(a, zonesReordered);
}

TEST(TrainingSessionRecord, NotANumberIsUnequalToItsCopyButEqualToItself) {
  TrainingSession a = fixtures::multiSportSession();
  a.sessions[0].laps[0].paceAverage = std::nan("");
  // NaN never equals NaN, so a field-by-field comparison would fail here; the check needs a
  // shortcut for comparing an object with itself. The copy is a different object, so its fields
  // are compared, and the one NaN deep in a lap makes the whole session unequal.
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == a.copyWith({}));
}

TEST(TrainingSessionRecord, CopyWithReplacesOnlyWhatIsGiven) {
  const TrainingSession a = fixtures::multiSportSession();
  EXPECT_EQ(a.copyWith({}), a);
  Device other = *a.device;
  other.id = 99;
  // Designated initializers must follow the declaration order of the members, so notes has to stay
  // declared before device for this to compile.
  const TrainingSession b = a.copyWith({.notes = QStringLiteral("new"), .device = other});
  EXPECT_EQ(b.notes, QStringLiteral("new"));
  EXPECT_EQ(b.device->id, 99);
  // deviceId is kept apart from the device record: giving the copy a device with id 99 does not
  // touch it.
  EXPECT_EQ(b.deviceId, a.deviceId);
  EXPECT_EQ(b.hrPaceFactor, a.hrPaceFactor);  // cannot be cleared
  EXPECT_EQ(a.device->copyWith().id, 7);
  EXPECT_EQ(a.device->copyWith(3).id, 3);
}

TEST(TrainingSessionRecord, SamplePresenceSportAndLaps) {
  TrainingSession s = fixtures::multiSportSession();
  EXPECT_TRUE(s.hasAnySamples());
  // The sport is worked out from the sub-sessions: the full fixture gives "multisport", and the
  // copy below with a single sub-session gives that one's own type.
  EXPECT_EQ(s.sessionType(), QStringLiteral("multisport"));
  EXPECT_EQ(s.getLaps().size(), 3u);
  // getLaps() joins the laps of the sub-sessions in session order, so index 2 is the last of the
  // three.
  EXPECT_EQ(s.getLaps()[2].id, QStringLiteral("lap-3"));

  TrainingSession one = s.copyWith({.sessions = std::vector<TrainingSubSession>{s.sessions[1]}});
  EXPECT_EQ(one.sessionType(), QStringLiteral("running"));

  TrainingSession none = s.copyWith({.sessions = std::vector<TrainingSubSession>{}});
  EXPECT_FALSE(none.hasAnySamples());
  EXPECT_FALSE(none.hasHrSamples());
  EXPECT_TRUE(none.getLaps().empty());

  Lap paceOnly;
  paceOnly.paceSamples.insert(DateTime::utcFromSeconds(1), 4.0);
  TrainingSubSession sub;
  sub.laps = {paceOnly};
  TrainingSession p = s.copyWith({.sessions = std::vector<TrainingSubSession>{sub}});
  EXPECT_TRUE(p.hasPaceSamples());
  // Pace is not among the series hasAnySamples() looks at, so a session with nothing but pace
  // reports false here and true from hasPaceSamples().
  EXPECT_FALSE(p.hasAnySamples());

  Lap zeros;
  // Presence goes by entries, not by their values: one heart rate of 0 still counts as a sample.
  zeros.hrSamples.insert(DateTime::utcFromSeconds(1), 0);
  sub.laps = {zeros};
  EXPECT_TRUE(s.copyWith({.sessions = std::vector<TrainingSubSession>{sub}}).hasHrSamples());
}

TEST(TrainingSessionRecord, TextForms) {
  Lap l;
  l.id = QStringLiteral("l1");
  l.caloriesTotal = 12;
  l.startTime = DateTime::utcFromSeconds(0);
  l.hrSamples.insert(DateTime::utcFromSeconds(1), 140);
  const QString t = l.toString();
  // The prefix fixes the field order and shows that empty ids print as nothing. Sample keys print
  // in UTC with milliseconds.
  EXPECT_TRUE(t.startsWith(QStringLiteral("Lap(id: l1, subSessionId: , sessionId: , hrSamples: {1970-01-01 00:00:01.000Z: 140}")))
      << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("calories: 12"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("cadenceAverage: 0.0"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("duration: 0:00:00.000000"))) << t.toStdString();
  const Device d{1, QStringLiteral("S"), QStringLiteral("m"), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("watch")};
  // The third value, "m", does not appear in the text.
  EXPECT_EQ(d.toString(), QStringLiteral("Device(id: 1, serialNumber: S, manufacturer: M, product: P, deviceType: watch)"));
  // Each replacement includes the field label, so that short values such as "1" or "S" are not
  // replaced elsewhere in the string. The added ")" closes the session's own text, which makes
  // device its last field.
  EXPECT_TRUE(fixtures::multiSportSession().toString().endsWith(QStringLiteral("device: ") + d.toString().replace("id: 1", "id: 7").replace("serialNumber: S", "serialNumber: SN-123").replace("manufacturer: M", "manufacturer: Garmin").replace("product: P", "product: Edge 540").replace("deviceType: watch", "deviceType: bike_computer") + ")"));
}

TEST(SubSessionAndLap, DefaultsEqualityAndPositions) {
  const TrainingSubSession plain{};
  EXPECT_EQ(plain.type, QStringLiteral("Unknown"));
  EXPECT_FALSE(plain.vo2Max.has_value());
  EXPECT_FALSE(plain.hasPositionSamples());
  EXPECT_TRUE(plain.positionSamples().isEmpty());

  TrainingSubSession a = fixtures::multiSportSession().sessions[0];
  TrainingSubSession b = a;
  b.paceMax = 1;
  b.exerciseLoad = 2;
  b.aerobicTrainingEffect = 3;
  b.primaryBenefit = QStringLiteral("x");
  b.vo2Max = 50;
  // None of the five fields changed above takes part here. exerciseLoad is the one to watch: it is
  // ignored on a sub-session but compared on the session itself.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.copyWith(a.laps, {}), a);
  TrainingSubSession swapped = a.copyWith({a.laps[1], a.laps[0]}, {});
  EXPECT_FALSE(a == swapped);

  Lap l1 = a.laps[0];
  Lap l2 = l1;
  // The step and pedal smoothness series and the power zones stay out of lap equality, unlike
  // hrSamples, where one extra entry makes the owning session unequal.
  l2.stepSamples.insert(DateTime::utcFromSeconds(5), 9);
  l2.powerDurationInZones.set(QStringLiteral("Z"), seconds(1));
  l2.leftPedalSmoothnessSamples.insert(DateTime::utcFromSeconds(5), 9.0);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(l1.hash(), l2.hash());

  // Two laps with a position at the same key: one entry, first place, second lap's value.
  Lap p1, p2;
  p1.positionSamples.insert(DateTime::utcFromSeconds(1), Position{1, 1});
  p1.positionSamples.insert(DateTime::utcFromSeconds(2), Position{2, 2});
  p2.positionSamples.insert(DateTime::utcFromSeconds(2), Position{3, 3});
  TrainingSubSession s;
  s.laps = {p1, p2};
  const PositionSeries merged = s.positionSamples();
  EXPECT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged.valueAt(DateTime::utcFromSeconds(2)), (Position{3, 3}));
}

TEST(SampleSeries, InsertKeepsOrderAndCopiesDoNotShareWrites) {
  RealSeries s;
  s.insert(DateTime::utcFromSeconds(3), 3.0);
  s.insert(DateTime::utcFromSeconds(1), 1.0);
  s.insert(DateTime::utcFromSeconds(2), 2.0);
  // Inserting at an existing key overwrites it: the keys arrive as 3, 1, 2, 2 and leave three
  // entries in time order, with 2.5 at second 2.
  s.insert(DateTime::utcFromSeconds(2), 2.5);
  EXPECT_EQ(s.values(), (std::vector<double>{1.0, 2.5, 3.0}));
  RealSeries copy = s;
  // Writing to the copy must not reach the original, whatever storage the two may share until
  // then.
  copy.insert(DateTime::utcFromSeconds(4), 4.0);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(copy.size(), 4u);
  RealSeries other;
  other.insert(DateTime::utcFromSeconds(2), 2.5);
  other.insert(DateTime::utcFromSeconds(1), 1.0);
  other.insert(DateTime::utcFromSeconds(3), 3.0);
  EXPECT_EQ(s, other);
}

TEST(TrainingSamplesData, FilterByTimeRangeIncludesBothEnds) {
  const TrainingSamplesData d = fixtures::sessionSamples(1000, 100);
  struct Case {
    qint64 from, to;
    std::size_t count;
  };
  // The counts fit a sample every 10 seconds from 1000 to 1100 with both ends included, which
  // makes 11; 1010 to 1030 keeps three. A range whose end lies before its start gives an empty
  // result.
  const Case cases[] = {{1000, 1100, 11}, {1010, 1030, 3}, {1020, 1020, 1}, {1031, 1039, 0}, {1050, 1040, 0}, {0, 5000, 11}};
  for (const auto& c : cases) {
    const auto f = d.filterByTimeRange(DateTime::utcFromSeconds(c.from), DateTime::utcFromSeconds(c.to));
    EXPECT_EQ(f.hrSamples.size(), c.count) << c.from << ".." << c.to;
    EXPECT_EQ(f.positionSamples.size(), c.count);
    EXPECT_EQ(f.isEmpty(), c.count == 0);
  }
  // Local and UTC bounds compare as instants.
  EXPECT_EQ(d.filterByTimeRange(DateTime::utcFromSeconds(1000).toLocal(), DateTime::utcFromSeconds(1000)).hrSamples.size(), 1u);
  TrainingSamplesData steps;
  steps.stepSamples.insert(DateTime::utcFromSeconds(1), 1);
  EXPECT_FALSE(steps.isEmpty());
  EXPECT_TRUE(TrainingSamplesData{}.filterByTimeRange(DateTime::utcFromSeconds(0), DateTime::utcFromSeconds(9)).isEmpty());
}
