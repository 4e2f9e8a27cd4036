/*
 * Turns planned sessions and their templates into FIT workout files. Encoding comes first and
 * stays in memory: a template's step tree is flattened depth first into numbered step messages
 * behind the header messages, and a session without usable steps gets a one-step file. After that
 * the encoded files are staged under temporary names, synced together and renamed into place. A
 * session that fails in encoding, staging or renaming is logged and left out while the others go
 * on, but a failed sync fails the whole batch.
 */
#include "features/planning/export/garmin_fit_workout_exporter.h"

#include "features/planning/repositories/planning_repositories.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace vadavuv::planning {

namespace {

using fit::WorkoutStepMessage;

// FIT local date-times count from 1989-12-31 00:00 of the wall clock.
constexpr qint64 kFitEpochUnixSeconds = 631065600;

// The duration codes and the target codes are separate sets whose numbers overlap: 1 is a distance
// as a duration type and a heart rate as a target type.
constexpr int kDurationTime = 0;
constexpr int kDurationDistance = 1;
constexpr int kDurationOpen = 5;
constexpr int kDurationReps = 29;
constexpr int kTargetSpeed = 0;
constexpr int kTargetHeartRate = 1;
constexpr int kTargetCadence = 3;
constexpr int kTargetPower = 4;
// Custom heart rates above 100 are bpm + 100, custom powers above 1000 are W + 1000 (lower values
// are percentages of the maximum heart rate or of FTP).
constexpr qint64 kHeartRateOffset = 100;
// Example: 250 W is written as 1250, where a plain 250 would be read as 250 % of FTP.
constexpr qint64 kPowerOffset = 1000;

// A repeat step carries its end condition in the duration type field, so these codes share that
// field with the kDuration constants and must not collide with them.
int repeatDurationType(RepeatConditionType type) {
  switch (type) {
    case RepeatConditionType::stepCount: return 6;
    case RepeatConditionType::time: return 7;
    case RepeatConditionType::distance: return 8;
    case RepeatConditionType::calories: return 9;
    case RepeatConditionType::heartRateBelow: return 10;
  }
  return 6;
}

// Drops the fraction, moves up by one and clamps to 1..5: 2.7 becomes 3, 0.4 becomes 1 and 7
// becomes 5. The result is never 0, the target value that goes with a custom range.
qint64 fitZone(double value) { return std::clamp<qint64>(static_cast<qint64>(std::trunc(value)) + 1, 1, 5); }

// Upper bounds are inclusive: 80 is still zone 3 while 80.5 is zone 4. Anything above 90 ends in
// zone 5.
qint64 thresholdPercentZone(double percent) {
  if (percent <= 60) return 1;
  if (percent <= 70) return 2;
  if (percent <= 80) return 3;
  if (percent <= 90) return 4;
  return 5;
}

// Distances come out in whole metres with the fraction cut off: 1.5 km gives 1500 and 100 yd
// (91.44 m) gives 91. Units not listed pass through unscaled, which is how seconds and repetitions
// keep their number.
qint64 durationValueOf(const Length& length) {
  double v = length.value;
  switch (length.unit) {
    case LengthUnit::kilometer: v *= 1000; break;
    case LengthUnit::mile: v *= 1609.34; break;
    case LengthUnit::yard: v *= 0.9144; break;
    default: break;
  }
  return static_cast<qint64>(std::trunc(v));
}

// Goes hand in hand with durationValueOf. A new unit would land in the default of both, that is,
// be written as a distance in metres, so extend the two together.
int durationTypeOf(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::second: return kDurationTime;
    case LengthUnit::repetition: return kDurationReps;
    default: return kDurationDistance;
  }
}

// Seconds per kilometre (or mile) as metres per second.
double paceSpeed(double secondsPerUnit, double metresPerUnit) {
  // Dividing before checking is harmless with floating point: a zero pace gives infinity or NaN,
  // not a trap. The test is negated so that NaN fails it as well. Example: 300 s per 1000 m is
  // 3.33 m/s.
  const double speed = metresPerUnit / secondsPerUnit;
  if (!(secondsPerUnit > 0) || !std::isfinite(speed)) throw std::invalid_argument("a pace of zero has no speed");
  return speed;
}

// Target value 0 tells the reader of the file to use the two custom bounds instead of a zone
// number.
void setCustomRange(WorkoutStepMessage& m, qint64 low, qint64 high) {
  m.setTargetValue(0);
  m.setCustomTargetValueLow(low);
  m.setCustomTargetValueHigh(high);
}

// Leaves the message without a target when the step has none that can be expressed. May throw
// through paceSpeed, which costs the session its file but not the rest of the export.
void addTarget(WorkoutStepMessage& m, const WorkoutStep& step, double metresPerPaceUnit) {
  // Cadence takes precedence: this branch returns before the intensity target is looked at, as a
  // message gets one target here.
  if (step.cadenceTarget) {
    const auto& c = *step.cadenceTarget;
    if (!c.minValue && !c.maxValue) return;
    const auto low = static_cast<qint64>(std::trunc(c.minValue.value_or(*c.maxValue)));
    const auto high = static_cast<qint64>(std::trunc(c.maxValue.value_or(*c.minValue)));
    m.setTargetType(kTargetCadence);
    setCustomRange(m, low, high);
    return;
  }
  if (!step.intensityTarget) return;
  const auto& t = *step.intensityTarget;
  // Both bounds are needed for a range. With just one of them, or none, the single value serves as
  // low and high alike, so the range has no width.
  const bool range = t.minValue && t.maxValue;
  const double low = range ? *t.minValue : t.value;
  const double high = range ? *t.maxValue : t.value;
  switch (t.unit) {
    // No target field is set for these two, so the step is bounded by its duration alone.
    case IntensityUnit::none:
    case IntensityUnit::rpe: return;
    case IntensityUnit::heartRateZone:
      m.setTargetType(kTargetHeartRate);
      m.setTargetValue(fitZone(t.value));
      return;
    case IntensityUnit::percentOfThresholdHr:
      m.setTargetType(kTargetHeartRate);
      m.setTargetValue(thresholdPercentZone(t.value));
      return;
    case IntensityUnit::paceZone:
      m.setTargetType(kTargetSpeed);
      m.setTargetValue(fitZone(t.value));
      return;
    case IntensityUnit::heartRate:
      // A range of 150 to 160 bpm is written as 250 to 260, see kHeartRateOffset.
      m.setTargetType(kTargetHeartRate);
      setCustomRange(m, static_cast<qint64>(std::trunc(low)) + kHeartRateOffset,
                     static_cast<qint64>(std::trunc(high)) + kHeartRateOffset);
      return;
    case IntensityUnit::power:
      m.setTargetType(kTargetPower);
      setCustomRange(m, static_cast<qint64>(std::trunc(low)) + kPowerOffset,
                     static_cast<qint64>(std::trunc(high)) + kPowerOffset);
      return;
    case IntensityUnit::pace: {
      // The slower pace (more seconds) is the lower speed.
      const double slowSpeed = paceSpeed(std::max(low, high), metresPerPaceUnit);
      // For paces of 240 and 300 s/km the low bound is 3.33 m/s and the high one 4.17 m/s. Taking
      // min and max makes the order in which the template stores the bounds irrelevant.
      const double fastSpeed = paceSpeed(std::min(low, high), metresPerPaceUnit);
      m.setTargetType(kTargetSpeed);
      m.setTargetValue(0);
      // The Real setters take the speeds as doubles. setCustomRange takes integers and would cut
      // 3.33 m/s down to 3.
      m.setCustomTargetValueLowReal(slowSpeed);
      m.setCustomTargetValueHighReal(fastSpeed);
      return;
    }
  }
}

// Appends the step (a repeat block: its steps, then the repeat step pointing back at the first
// of them) and returns the next message index.
int addWorkoutSteps(fit::FitFileBuilder& builder, const WorkoutStep& step, int index, double metresPerPaceUnit) {
  if (step.isRepeatBlock()) {
    // An empty block uses up no index. countWrittenSteps skips it too, and the two must agree or
    // the count in the workout message would not match the steps that follow.
    if (step.steps->empty()) return index;  // nothing to repeat
    // Remembered before the recursion moves the index on. Example: a block of run and rest
    // starting at index 1 writes them as 1 and 2, then the repeat step as 3 pointing back to 1,
    // and returns 4.
    const int first = index;
    for (const auto& nested : *step.steps) index = addWorkoutSteps(builder, nested, index, metresPerPaceUnit);
    const RepeatCondition condition =
        step.repeatCondition.value_or(RepeatCondition::stepCount(static_cast<double>(step.steps->size())));
    auto m = std::make_shared<WorkoutStepMessage>();
    m->setMessageIndex(index);
    m->setWorkoutStepName(step.name.toStdString());
    m->setIntensity(GarminFitWorkoutExporter::intensityCode(step.intensityClass));
    m->setDurationType(repeatDurationType(condition.type));
    // In a repeat step the duration value is the index to jump back to, and the target value below
    // holds the limit of the condition.
    m->setDurationValue(first);
    qint64 until = static_cast<qint64>(std::trunc(condition.value));
    // The limit follows the custom heart rate rule: "until below 120 bpm" is stored as 220.
    if (condition.type == RepeatConditionType::heartRateBelow) until += kHeartRateOffset;
    m->setTargetValue(until);
    builder.add(m);
    return index + 1;
  }
  auto m = std::make_shared<WorkoutStepMessage>();
  m->setMessageIndex(index);
  m->setWorkoutStepName(step.name.toStdString());
  m->setDurationType(durationTypeOf(step.length.unit));
  m->setDurationValue(durationValueOf(step.length));
  m->setIntensity(GarminFitWorkoutExporter::intensityCode(step.intensityClass));
  addTarget(*m, step, metresPerPaceUnit);
  if (!step.name.isEmpty()) m->setNotes(step.name.toStdString());
  builder.add(m);
  return index + 1;
}

// The messages the steps become; counted in 64 bits, so no template wraps the count.
qint64 countWrittenSteps(const std::vector<WorkoutStep>& steps) {
  // A block counts for its nested steps plus one for its own repeat step. Warm-up, a block of two
  // and a cool-down make 1 + (2 + 1) + 1 = 5.
  qint64 n = 0;
  for (const auto& s : steps) {
    if (s.isRepeatBlock()) {
      if (!s.steps->empty()) n += 1 + countWrittenSteps(*s.steps);
    } else {
      ++n;
    }
  }
  return n;
}

// Adding the offset from UTC turns the instant into wall clock seconds. 2025-03-14 07:30 gives
// 1110871800 in any time zone, because the offset cancels out.
qint64 fitLocalSeconds(const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  return local.toSecsSinceEpoch() + local.offsetFromUtc() - kFitEpochUnixSeconds;
}

// The steps argument must equal the number of step messages the caller adds afterwards.
void addHeaderMessages(fit::FitFileBuilder& builder, const PlannedTrainingSession& session, int sport,
                       const std::string& name, std::optional<std::string> description, int steps,
                       const GarminFitWorkoutExporter::Options& options) {
  auto fileId = std::make_shared<fit::FileIdMessage>();
  fileId->setType(5);
  fileId->setManufacturer(1);
  fileId->setProduct(0);
  // Milliseconds since 1970 no longer fit in 32 bits, so only the low 32 are kept for the serial
  // number.
  fileId->setSerialNumber(options.nowMs() & 0xFFFFFFFF);
  fileId->setTimeCreated(options.nowMs());
  builder.add(fileId);
  auto workout = std::make_shared<fit::WorkoutMessage>();
  workout->setSport(sport);
  workout->setWorkoutName(name);
  workout->setWorkoutDescription(std::move(description));
  workout->setNumValidSteps(steps);
  builder.add(workout);
  auto schedule = std::make_shared<fit::ScheduleMessage>();
  schedule->setManufacturer(1);
  schedule->setProduct(0);
  schedule->setSerialNumber(options.nowMs() & 0xFFFFFFFF);
  schedule->setTimeCreated(options.nowMs());
  schedule->setType(0);
  schedule->setScheduledTime(fitLocalSeconds(session.scheduledDate));
  builder.add(schedule);
}

std::optional<std::string> optionalStd(const std::optional<QString>& s) {
  return s ? std::optional<std::string>(s->toStdString()) : std::nullopt;
}

// One export's file: its bytes, the temporary file beside its name they are written to, and
// why it was not written.
struct StagedFile {
  // The session id is the key under which exportPlannedSessions reports the path.
  QString sessionId;
  QString path;
  std::vector<std::uint8_t> bytes;
  // Owns the open temporary file, whose handle syncTogether needs. Destroying it deletes the file
  // from disk unless auto-removal was switched off after the rename.
  std::unique_ptr<QTemporaryFile> staged;
  // Empty means success; exportPlannedSessions decides by this alone.
  QString error;
};

// The default argument is evaluated at the call, so call this straight after the failing system
// call, before anything else can change errno.
QString systemError(int number = errno) { return QString::fromLocal8Bit(std::strerror(number)); }

// The data of every staged file on the disk, the files' syncs waited for together: each sync
// waits for the disk's cache to be flushed (a few milliseconds), and flushes asked at once are
// served together, where one after another they cost one each (a sync of the whole file system
// would wait for every other program's writes too). The error number of a failed sync, or 0.
int syncTogether(const std::vector<StagedFile*>& files) {
  // The calling thread takes a share and counts towards the limit: three files start two extra
  // threads, one file starts none.
  constexpr std::size_t kMostAtOnce = 16;
  std::atomic<std::size_t> next{0};
  std::atomic<int> failed{0};
  const auto syncRest = [&] {
    // The atomic counter hands each index to one thread only. With an empty list the loop ends at
    // once and 0 is returned.
    for (std::size_t i = next++; i < files.size(); i = next++)
      if (::fdatasync(files[i]->staged->handle()) != 0) failed = errno;
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 1; k < std::min(files.size(), kMostAtOnce); ++k) threads.emplace_back(syncRest);
  syncRest();
  // The threads use locals of this function by reference, so they must be finished before it
  // returns.
  for (std::thread& t : threads) t.join();
  return failed;
}

// Writes the files together: each beside its name, all synced at once, then each renamed over
// its name (as QSaveFile commits: a name holds the old file or the whole new one). A file that
// cannot be written gets its reason and leaves its name as it was; a failed sync fails them all.
void writeTogether(std::vector<StagedFile>& files) {
  // Points into the caller's vector, which therefore must not grow or move while this runs.
  std::vector<StagedFile*> staged;
  for (StagedFile& f : files) {
    // The temporary name is in the same folder as the final one, and so on the same file system,
    // which rename needs to replace the target in one step.
    f.staged = std::make_unique<QTemporaryFile>(f.path + QStringLiteral(".XXXXXX"));
    const auto size = static_cast<qint64>(f.bytes.size());
    // Readable as a file QSaveFile makes, not only by its owner as a temporary file.
    if (!f.staged->open() ||
        !f.staged->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ReadOther) ||
        f.staged->write(reinterpret_cast<const char*>(f.bytes.data()), size) != size || !f.staged->flush()) {
      // Read the reason before the reset below, which destroys the object holding it and removes
      // the temporary file.
      f.error = f.staged->errorString();
      if (f.error.isEmpty()) f.error = QStringLiteral("the file could not be written");
      f.staged.reset();
      continue;
    }
    staged.push_back(&f);
  }
  // Nothing has been renamed yet, so on failure the old files stand. The temporary ones vanish
  // when their StagedFile is destroyed.
  if (const int failed = syncTogether(staged)) {
    const QString error = systemError(failed);
    for (StagedFile* f : staged) f->error = error;
    return;
  }
  for (StagedFile* f : staged) {
    if (::rename(QFile::encodeName(f->staged->fileName()).constData(), QFile::encodeName(f->path).constData()) != 0)
      f->error = systemError();
    else
      f->staged->setAutoRemove(false);
  }
}

}  // namespace

// Bike and mountain bike share a code, as do strength and cross training, so the type cannot be
// recovered from the file.
int GarminFitWorkoutExporter::sportCode(WorkoutType type) {
  switch (type) {
    case WorkoutType::run: return 1;
    case WorkoutType::bike:
    case WorkoutType::mtb: return 2;
    case WorkoutType::swim: return 5;
    case WorkoutType::walk: return 11;
    case WorkoutType::xcSki: return 12;
    case WorkoutType::rowing: return 15;
    case WorkoutType::strength:
    case WorkoutType::xTrain: return 10;  // training
    case WorkoutType::other: return 0;    // generic
  }
  return 0;
}

int GarminFitWorkoutExporter::intensityCode(IntensityClass intensity) {
  switch (intensity) {
    case IntensityClass::active: return 0;
    case IntensityClass::rest: return 1;
    case IntensityClass::warmUp: return 2;
    case IntensityClass::coolDown: return 3;
  }
  return 0;
}

QString GarminFitWorkoutExporter::unwritableReason(const TrainingSessionTemplate& t) {
  const qint64 steps = countWrittenSteps(t.structure);
  if (steps <= kMaxWorkoutSteps) return {};
  return QStringLiteral("\"%1\" has %2 steps; a FIT workout file holds at most %3").arg(t.title).arg(steps).arg(kMaxWorkoutSteps);
}

std::vector<std::uint8_t> GarminFitWorkoutExporter::workoutFileBytes(const PlannedTrainingSession& session,
                                                                     const TrainingSessionTemplate* t,
                                                                     const Options& options) {
  fit::FitFileBuilder builder;
  const double metresPerPaceUnit = options.pacePerMile ? 1609.344 : 1000.0;
  if (t) {
    if (const QString reason = unwritableReason(*t); !reason.isEmpty()) throw PlanningFileError(reason.toStdString());
  }
  // The written count decides, not whether the structure is empty: a template holding only empty
  // repeat blocks has nothing to write and takes the basic branch.
  if (t && countWrittenSteps(t->structure) > 0) {
    // The narrowing to int below cannot overflow, as the check above has already refused counts
    // over kMaxWorkoutSteps.
    addHeaderMessages(builder, session, sportCode(t->workoutType), t->title.toStdString(), optionalStd(t->description),
                      static_cast<int>(countWrittenSteps(t->structure)), options);
    int index = 0;
    for (const auto& step : t->structure) index = addWorkoutSteps(builder, step, index, metresPerPaceUnit);
  } else {
    // The template's description comes first, then the session's notes, then the fixed text. A
    // description that is present but empty still wins.
    const std::string description = t && t->description ? t->description->toStdString()
                                    : session.notes     ? session.notes->toStdString()
                                                        : std::string("Planned training session");
    addHeaderMessages(builder, session, t ? sportCode(t->workoutType) : 0,
                      t ? t->title.toStdString() : std::string("Planned Training Session"), description, 1, options);
    auto step = std::make_shared<WorkoutStepMessage>();
    step->setMessageIndex(0);
    step->setWorkoutStepName(t ? t->title.toStdString() : std::string("Training Session"));
    step->setDurationType(kDurationOpen);
    step->setIntensity(2);
    builder.add(step);
  }
  return builder.fileBytes();
}

QString GarminFitWorkoutExporter::fileName(const PlannedTrainingSession& session, const TrainingSessionTemplate* t) {
  static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9_\\s-]"));
  const QDateTime local = session.scheduledDate.toLocalTime();
  QString title = t ? t->title : QStringLiteral("basic_workout");
  // Removes everything but ASCII letters, digits, underscore, hyphen and white space: "Tempo (5x1
  // km)" becomes "Tempo_5x1_km" after the next step. Slashes go too, so a title cannot add a
  // folder to the path.
  title.remove(kUnsafe);
  title.replace(QLatin1Char(' '), QLatin1Char('_'));
  // Other white space would survive the filter; file names keep to one line.
  title.replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral("_"));
  return local.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + local.toString(QStringLiteral("HHmm")) +
         QLatin1Char('_') + title + QStringLiteral("_workout.fit");
}

QHash<QString, QString> GarminFitWorkoutExporter::exportPlannedSessions(
    const QString& folder, const std::vector<PlannedTrainingSession>& sessions,
    const std::vector<TrainingSessionTemplate>& templates, const Options& options) {
  if (folder.isEmpty() || !QDir().mkpath(folder))
    throw PlanningFileError("the FIT workout folder cannot be created: " + folder.toStdString());
  std::vector<StagedFile> files;
  for (const auto& session : sessions) {
    // Stays null when no template has the session's id; the session then still gets the basic
    // file.
    const TrainingSessionTemplate* t = nullptr;
    for (const auto& candidate : templates) {
      if (candidate.id == session.templateId) {
        t = &candidate;
        break;
      }
    }
    // Caught per session, so one template that cannot be encoded does not stop the others.
    try {
      files.push_back(StagedFile{session.id, QDir(folder).filePath(fileName(session, t)),
                                 workoutFileBytes(session, t, options), nullptr, QString()});
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to export session ") + session.id + QStringLiteral(": ") +
                        QString::fromUtf8(e.what()));
    }
  }
  // Called once the vector is complete, since writeTogether keeps pointers to its elements.
  writeTogether(files);
  QHash<QString, QString> written;
  for (const StagedFile& f : files) {
    if (f.error.isEmpty())
      written.insert(f.sessionId, f.path);
    else
      getLogger().error(QStringLiteral("Failed to export session ") + f.sessionId + QStringLiteral(": ") + f.error);
  }
  return written;
}

}  // namespace vadavuv::planning
