/*
 * Encodes hand-built workouts and planned sessions as FIT bytes, decodes them again with the FIT
 * codec and compares the fields with literal values. decodeWorkoutFile keeps the data messages in
 * file order, and the tests index by it: file id, workout, schedule, then the steps. The last two
 * tests go through exportPlannedSessions and read the files back from a temporary folder.
 */
#include <gtest/gtest.h>

#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "vadavuv_fit_codec/src/fit_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace vadavuv::planning {
namespace {

// A decoded message: its global number and the fields read through their sub-fields.
struct DecodedFitMessage {
  int global = -1;
  std::map<int, fit::Value> fields;
  std::optional<double> number(int id) const {
    auto it = fields.find(id);
    return it == fields.end() ? std::nullopt : fit::toDouble(it->second);
  }
  std::optional<std::string> text(int id) const {
    auto it = fields.find(id);
    return it == fields.end() ? std::nullopt : fit::toText(it->second);
  }
  bool has(int id) const { return fields.count(id) > 0; }
};

// Records without a data message are passed over, so indexes into the result count data messages
// only. Null values are left out of the map, which makes a field written as null look the same as
// one never written.
std::vector<DecodedFitMessage> decodeWorkoutFile(const std::vector<std::uint8_t>& bytes) {
  const auto file = fit::FitFile::fromBytes(bytes);
  std::vector<DecodedFitMessage> out;
  for (const auto& record : file.records()) {
    const auto* m = record.dataMessage();
    if (!m) continue;
    DecodedFitMessage d;
    d.global = m->globalId();
    for (const auto& field : m->fields()) {
      const fit::Value v = m->getFieldValue(field.id());
      if (!fit::isNull(v)) d.fields[field.id()] = v;
    }
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<DecodedFitMessage> stepsOf(const std::vector<DecodedFitMessage>& messages) {
  std::vector<DecodedFitMessage> out;
  for (const auto& m : messages)
    if (m.global == 27) out.push_back(m);
  return out;
}

// Leaves the step's type at its default, so a repetition has to set type, steps and
// repeatCondition itself. Without a target the optional stays empty.
WorkoutStep phase(IntensityClass c, const char* name, Length length, std::optional<IntensityTarget> target = {}) {
  WorkoutStep s;
  s.intensityClass = c;
  s.name = QString::fromUtf8(name);
  s.length = length;
  s.intensityTarget = std::move(target);
  return s;
}

GarminFitWorkoutExporter::Options fixedOptions() {
  GarminFitWorkoutExporter::Options o;
  // Pins the clock so that encoding one session twice gives the same bytes. The last export test
  // compares a written file with a second encoding and depends on this.
  o.nowMs = [] { return qint64(1710400000000); };
  return o;
}

const PlannedTrainingSession kSession(QStringLiteral("p1"), QStringLiteral("t1"), QDateTime(QDate(2025, 3, 14), QTime(7, 30)),
                                      QDateTime(QDate(2025, 3, 1), QTime(0, 0)));

TEST(FitWorkoutExportTest, StepsDecodeBackFieldByFieldWithRepeatsAfterTheirSteps) {
  TrainingSessionTemplate t(QStringLiteral("t1"), QStringLiteral("Tempo run (hills)!"), WorkoutType::run, QDateTime());
  t.description = QStringLiteral("Thursday tempo");
  WorkoutStep block = phase(IntensityClass::active, "Intervals", {LengthUnit::second, 0});
  block.type = StepType::repetition;
  block.steps = std::vector<WorkoutStep>{
      phase(IntensityClass::active, "Fast", {LengthUnit::kilometer, 1},
            IntensityTarget{IntensityUnit::heartRate, 147.5, 140, 155}),
      phase(IntensityClass::rest, "Jog", {LengthUnit::second, 90}, IntensityTarget{IntensityUnit::power, 180.7, {}, {}})};
  // The fraction is dropped, not rounded: 4.9 is expected back as 4 repeats.
  block.repeatCondition = RepeatCondition::stepCount(4.9);
  // Three entries become five step messages, because the block gives its two nested steps and then
  // a repeat message of its own.
  t.structure = {phase(IntensityClass::warmUp, "Warm up", {LengthUnit::second, 600},
                       IntensityTarget{IntensityUnit::heartRateZone, 1, 118, 135}),
                 block,
                 phase(IntensityClass::coolDown, "", {LengthUnit::mile, 1.5},
                       IntensityTarget{IntensityUnit::pace, 330, 300, 360})};

  const auto messages = decodeWorkoutFile(GarminFitWorkoutExporter::workoutFileBytes(kSession, &t, fixedOptions()));
  ASSERT_EQ(messages.size(), 8u);
  EXPECT_EQ(messages[0].global, 0);
  EXPECT_EQ(messages[0].number(0), 5.0);  // workout file
  EXPECT_EQ(messages[1].global, 26);
  EXPECT_EQ(messages[1].number(4), 1.0);  // running
  // The workout's step count includes the repeat message, so it is 5 although just four of the
  // steps are performed.
  EXPECT_EQ(messages[1].number(6), 5.0);
  EXPECT_EQ(messages[1].text(8), "Tempo run (hills)!");
  EXPECT_EQ(messages[1].text(17), "Thursday tempo");
  EXPECT_EQ(messages[2].global, 28);
  // 07:30 local on 14 March 2025 counted from 1989-12-31 00:00 on the same wall clock.
  EXPECT_EQ(messages[2].number(6), double(QDateTime(QDate(2025, 3, 14), QTime(7, 30), Qt::UTC).toSecsSinceEpoch() - 631065600));

  const auto steps = stepsOf(messages);
  ASSERT_EQ(steps.size(), 5u);
  // An empty optional means the field must be missing from the step, not zero. low and high go
  // together: the loop dereferences high whenever low is set.
  struct Expected {
    const char* name;
    int durationType;
    double durationValue;
    std::optional<int> targetType;
    std::optional<double> targetValue, low, high;
    int intensity;
  };
  // Rows stand in file order. Warm up's position 1 is expected as value 2, and its limits 118 and
  // 135 are not written. Fast drops its middle figure 147.5 and keeps 140 and 155 as 240 and 255.
  // Jog's 180.7 W loses its fraction before 1000 is added. The last step's 1.5 miles come back as
  // 2414 whole metres, and its 360 and 300 seconds per kilometre as about 2.78 and 3.33 m/s.
  const std::vector<Expected> expected{
      {"Warm up", 0, 600.0, 1, 2.0, {}, {}, 2},                 // zone 1 from position 1
      {"Fast", 1, 1000.0, 1, 0.0, 240.0, 255.0, 0},            // bpm + 100
      {"Jog", 0, 90.0, 4, 0.0, 1180.0, 1180.0, 1},             // one power: low = high, W + 1000
      {"Intervals", 6, 1.0, {}, 4.0, {}, {}, 0},                // repeat from step 1, four times
      {"", 1, 2414.0, 0, 0.0, 1000.0 / 360, 1000.0 / 300, 3}};  // pace as speed, slow end low
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& e = expected[i];
    const auto& s = steps[i];
    SCOPED_TRACE(e.name);
    // Field 254 is the index a repeat points at. Intervals holds 1 as its duration value, the
    // index of Fast, so a gap or shift in the numbering would repeat the wrong steps.
    EXPECT_EQ(s.number(254), double(i));
    EXPECT_EQ(s.text(0).value_or(""), e.name);
    EXPECT_EQ(s.number(1), double(e.durationType));
    EXPECT_DOUBLE_EQ(s.number(2).value_or(-1), e.durationValue);
    // The repeat row has no target type, yet it has a value in field 4, which there holds the
    // number of repeats.
    EXPECT_EQ(s.number(3), e.targetType ? std::optional<double>(*e.targetType) : std::nullopt);
    if (e.targetValue) {
      EXPECT_EQ(s.number(4), e.targetValue);
    } else {
      EXPECT_FALSE(s.has(4));
    }
    if (e.low) {
      // A tolerance is needed for the speeds: 1000.0 / 360 is 2.7778 with no exact decimal form,
      // and 2.778 read back is about 0.0002 off.
      EXPECT_NEAR(s.number(5).value_or(-1), *e.low, 0.001);
      EXPECT_NEAR(s.number(6).value_or(-1), *e.high, 0.001);
    } else {
      EXPECT_FALSE(s.has(5));
      EXPECT_FALSE(s.has(6));
    }
    EXPECT_EQ(s.number(7), double(e.intensity));
  }
  EXPECT_EQ(steps[0].text(8), "Warm up");  // notes repeat the name
  EXPECT_FALSE(steps[4].has(8));           // no name, no notes
}

TEST(FitWorkoutExportTest, TargetsAndSportsMapToTheirFitCodes) {
  struct Case {
    const char* label;
    IntensityTarget target;
    std::optional<int> type;
    std::optional<double> value;
  };
  // Two rows pin a zone edge: 70 percent still belongs to zone 2, 70.5 already to zone 3. Zone
  // positions are written one higher, so pace zone 2 gives 3, while position 7 would give 8 and is
  // held at 5. For rpe and none both target fields must be absent, not written as zero.
  const std::vector<Case> cases{
      {"threshold 70 is zone 2", {IntensityUnit::percentOfThresholdHr, 70}, 1, 2.0},
      {"threshold 70.5 is zone 3", {IntensityUnit::percentOfThresholdHr, 70.5}, 1, 3.0},
      {"zone position 7 clamps to 5", {IntensityUnit::heartRateZone, 7, 1, 2}, 1, 5.0},
      {"pace zone as speed zone", {IntensityUnit::paceZone, 2}, 0, 3.0},
      {"rpe writes no target", {IntensityUnit::rpe, 7}, std::nullopt, std::nullopt},
      {"none writes no target", {IntensityUnit::none, 3}, std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    TrainingSessionTemplate t(QStringLiteral("t1"), QStringLiteral("T"), WorkoutType::strength, QDateTime());
    t.structure = {phase(IntensityClass::active, "a", {LengthUnit::repetition, 12}, c.target)};
    const auto messages = decodeWorkoutFile(GarminFitWorkoutExporter::workoutFileBytes(kSession, &t, fixedOptions()));
    const auto steps = stepsOf(messages);
    ASSERT_EQ(steps.size(), 1u) << c.label;
    EXPECT_EQ(steps[0].number(3), c.type ? std::optional<double>(*c.type) : std::nullopt) << c.label;
    EXPECT_EQ(steps[0].number(4), c.value) << c.label;
    EXPECT_EQ(steps[0].number(1), 29.0) << c.label;
    EXPECT_EQ(steps[0].number(2), 12.0) << c.label;
    EXPECT_EQ(messages[1].number(4), 10.0) << c.label;  // strength is training
  }
  for (auto [type, code] : std::vector<std::pair<WorkoutType, int>>{{WorkoutType::bike, 2}, {WorkoutType::mtb, 2},
                                                                   {WorkoutType::swim, 5}, {WorkoutType::walk, 11},
                                                                   {WorkoutType::xcSki, 12}, {WorkoutType::rowing, 15},
                                                                   {WorkoutType::xTrain, 10}, {WorkoutType::other, 0}})
    EXPECT_EQ(GarminFitWorkoutExporter::sportCode(type), code);
}

TEST(FitWorkoutExportTest, CadenceRangesAndRepeatConditionsDecodeInTheirUnits) {
  TrainingSessionTemplate t(QStringLiteral("t1"), QStringLiteral("Spin"), WorkoutType::bike, QDateTime());
  WorkoutStep spin = phase(IntensityClass::active, "Spin", {LengthUnit::second, 60}, IntensityTarget{IntensityUnit::power, 250});
  // One of the two figures is left empty, and the 90 that is given is expected as both low and
  // high limit. The 250 W target stays on the step, so both targets compete for the same fields.
  spin.cadenceTarget = CadenceTarget{QStringLiteral("rpm"), std::nullopt, 90.0};
  WorkoutStep block = phase(IntensityClass::active, "Until", {LengthUnit::second, 0});
  block.type = StepType::repetition;
  block.steps = std::vector<WorkoutStep>{spin};
  block.repeatCondition = RepeatCondition::time(1200);
  WorkoutStep hr = block;
  hr.repeatCondition = RepeatCondition::heartRateBelow(120);
  WorkoutStep empty = block;
  empty.steps = std::vector<WorkoutStep>{};  // nothing to repeat: not written
  t.structure = {block, hr, empty};
  const auto steps = stepsOf(decodeWorkoutFile(GarminFitWorkoutExporter::workoutFileBytes(kSession, &t, fixedOptions())));
  // The two blocks that are written each give a Spin followed by its repeat, at indexes 0 and 1,
  // then 2 and 3. The second repeat therefore points at 2, its own Spin, and not at the equal step
  // at 0.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].number(3), 3.0);  // cadence wins over power
  EXPECT_EQ(steps[0].number(5), 90.0);
  EXPECT_EQ(steps[0].number(6), 90.0);
  EXPECT_EQ(steps[1].number(1), 7.0);
  EXPECT_EQ(steps[1].number(2), 0.0);
  EXPECT_EQ(steps[1].number(4), 1200.0);  // seconds through repeat_time
  EXPECT_EQ(steps[3].number(1), 10.0);
  EXPECT_EQ(steps[3].number(2), 2.0);
  EXPECT_EQ(steps[3].number(4), 220.0);  // bpm + 100
}

TEST(FitWorkoutExportTest, ExportWritesBasicFilesAndSkipsSessionsThatCannotBeConverted) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles");
  TrainingSessionTemplate empty(QStringLiteral("t-empty"), QStringLiteral("Rest day"), WorkoutType::walk, QDateTime());
  TrainingSessionTemplate zeroPace(QStringLiteral("t-zero"), QStringLiteral("Broken"), WorkoutType::run, QDateTime());
  // A pace of 0 seconds per kilometre has no speed, since 1000 / 0 is undefined, so this session
  // cannot be encoded.
  zeroPace.structure = {phase(IntensityClass::active, "x", {LengthUnit::second, 60}, IntensityTarget{IntensityUnit::pace, 0})};
  // The template id matches neither template passed in. The session is still written, with a
  // default name and title and its own notes as the description.
  PlannedTrainingSession none(QStringLiteral("none"), QStringLiteral("missing"), QDateTime(QDate(2025, 3, 14), QTime(6, 5)));
  none.notes = QStringLiteral("From the notes");
  PlannedTrainingSession rest(QStringLiteral("rest"), QStringLiteral("t-empty"), QDateTime(QDate(2025, 3, 15), QTime(18, 0)));
  PlannedTrainingSession broken(QStringLiteral("broken"), QStringLiteral("t-zero"), QDateTime(QDate(2025, 3, 16), QTime(9, 0)));
  const auto written = GarminFitWorkoutExporter::exportPlannedSessions(folder, {none, rest, broken}, {empty, zeroPace},
                                                                       fixedOptions());
  ASSERT_EQ(written.size(), 2);
  EXPECT_EQ(written.value("none"), folder + "/2025-03-14_0605_basic_workout_workout.fit");
  EXPECT_EQ(written.value("rest"), folder + "/2025-03-15_1800_Rest_day_workout.fit");
  QFile f(written.value("none"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray raw = f.readAll();
  const auto messages = decodeWorkoutFile(std::vector<std::uint8_t>(raw.begin(), raw.end()));
  // A session without any structure still gets one open-ended step after its file id, workout and
  // schedule messages.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1].number(4), 0.0);
  EXPECT_EQ(messages[1].text(8), "Planned Training Session");
  EXPECT_EQ(messages[1].text(17), "From the notes");
  EXPECT_EQ(messages[3].text(0), "Training Session");
  EXPECT_EQ(messages[3].number(1), 5.0);  // open
  EXPECT_FALSE(messages[3].has(2));
  EXPECT_EQ(GarminFitWorkoutExporter::fileName(kSession, &zeroPace), "2025-03-14_0730_Broken_workout.fit");
}

// Many sessions are written together and synced once: each file whole under its name, a file
// that cannot be made (a name past the file system's limit) left out alone, nothing staged left
// beside them, and a second export of the same sessions replacing the files with no more.
TEST(FitWorkoutExportTest, ExportOfManySessionsWritesEachFileWholeAndAgainReplacesThem) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles");
  TrainingSessionTemplate tempo(QStringLiteral("t-tempo"), QStringLiteral("Tempo run"), WorkoutType::run, QDateTime());
  tempo.structure = {phase(IntensityClass::active, "tempo", {LengthUnit::second, 1200})};
  // 300 characters exceed the 255-byte limit that common file systems set for a name, so this one
  // file cannot be written.
  TrainingSessionTemplate longTitle(QStringLiteral("t-long"), QString(300, QLatin1Char('x')), WorkoutType::bike,
                                    QDateTime());
  std::vector<PlannedTrainingSession> sessions;
  // Sessions one day apart get different dates in their file names; with equal names there could
  // not be 29 separate files in the folder.
  for (int i = 0; i < 30; ++i)
    sessions.emplace_back(QStringLiteral("s-%1").arg(i), i == 7 ? QStringLiteral("t-long") : QStringLiteral("t-tempo"),
                          QDateTime(QDate(2025, 3, 1).addDays(i), QTime(7, 30)));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const auto written = GarminFitWorkoutExporter::exportPlannedSessions(folder, sessions, {tempo, longTitle},
                                                                         fixedOptions());
    EXPECT_EQ(written.size(), 29);
    EXPECT_FALSE(written.contains(QStringLiteral("s-7")));
    // Hidden files are listed too, so a staged file left under a dot name would raise the count.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(names.size(), 29) << names.join(QStringLiteral(", ")).toStdString();
    for (const PlannedTrainingSession& s : sessions) {
      if (s.id == QStringLiteral("s-7")) continue;
      const QString path = written.value(s.id);
      EXPECT_EQ(path, folder + QLatin1Char('/') + GarminFitWorkoutExporter::fileName(s, &tempo));
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      const QByteArray raw = f.readAll();
      // Comparing with a fresh encoding catches a file that was cut short as well as content
      // swapped between two sessions.
      EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()),
                GarminFitWorkoutExporter::workoutFileBytes(s, &tempo, fixedOptions()));
      // A staging file readable by its owner alone would pass the content check and still fail
      // here.
      EXPECT_TRUE(f.permissions().testFlag(QFileDevice::ReadOther)) << "as a file QSaveFile makes";
    }
  }
}

}  // namespace
}  // namespace vadavuv::planning
