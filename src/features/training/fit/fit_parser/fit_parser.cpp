#include "features/training/fit/fit_parser/fit_parser.h"

#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/profile_type.h"
#include "features/training/fit/fit_parser/fit_message_mapping.h"
#include "features/training/model/sample_statistics.h"
#include "features/training/util/parsing_helpers/parsing_helpers.h"
#include "features/training/util/parsing_helpers/training_file_error.h"
#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/fit_field_reader.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "utils/number_statistics.h"
#include "utils/thread_scheduling.h"
#include "utils/worker_thread.h"

#include <QCryptographicHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <system_error>

namespace vadavuv::training::fitparser {

namespace {

using fit::FileType;
using fit::Manufacturer;

// Records are built from the file's compact form when asked for; these look at the global number
// first, so that only the messages sought are built.
std::shared_ptr<const fit::FileIdMessage> firstFileId(const fit::FitFile& file) {
  const fit::FitRecordList& records = file.records();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!records.isDefinition(i) && records.globalId(i) == fit::FileIdMessage::kGlobalId)
      if (auto m = records[i].shared<fit::FileIdMessage>()) return m;
  return nullptr;
}

Manufacturer manufacturerOf(const fit::FileIdMessage& m) {
  const auto n = m.manufacturer();
  return n ? fit::ManufacturerExt::fromValue(*n) : Manufacturer::unknown;
}

QString manufacturerText(Manufacturer m) {
  if (m == Manufacturer::garmin) return QStringLiteral("garmin");
  if (m == Manufacturer::polarElectro) return QStringLiteral("polar");
  return QStringLiteral("unknown");
}

// time_created, else the first record's timestamp, else the file's content hash.
QString creationKey(const fit::FitFile& file, const fit::FileIdMessage& id, std::span<const std::uint8_t> bytes) {
  if (const auto t = id.timeCreated()) return QString::number(*t);
  const fit::FitRecordList& records = file.records();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!records.isDefinition(i) && records.globalId(i) == fit::RecordMessage::kGlobalId)
      if (const auto rec = records[i].shared<fit::RecordMessage>())
        if (const auto t = rec->timestamp()) return QString::number(*t);
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32));
}

template <class Get>
std::vector<double> lapSamples(const std::vector<TrainingSubSession>& subs, Get get) {
  std::vector<double> out;
  for (const auto& s : subs)
    for (const auto& l : s.laps)
      for (const auto& e : get(l)) out.push_back(static_cast<double>(e.value));
  return out;
}

// The laps' samples of one variable as one series in time order (laps hold no time twice).
template <class Get>
RealSeries lapSeries(const std::vector<TrainingSubSession>& subs, Get get) {
  std::vector<RealSeries::Entry> out;
  for (const auto& s : subs)
    for (const auto& l : s.laps)
      for (const auto& e : get(l)) out.push_back({e.us, static_cast<double>(e.value)});
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.us < b.us; });
  out.erase(std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.us == b.us; }), out.end());
  return RealSeries::fromSortedEntries(std::move(out), true);
}

// The messages a session is made of, from one pass over the file: the few summary messages
// kept, record messages only as their samples.
struct FitSessionMessages {
  std::shared_ptr<const fit::FileIdMessage> fileId;
  std::vector<std::shared_ptr<const fit::SessionMessage>> sessions;
  std::vector<std::shared_ptr<const fit::LapMessage>> laps;
  RecordSamples records;
};

// From this many records a file's records are read, and its laps filled, on several threads side
// by side (each slice takes some milliseconds on a long ride); below it the threads cost about
// what they save.
constexpr std::size_t kRecordsInParallelFrom = 8192;
// Threads for that, this one included: beside them the file's CRC runs on a thread of its own.
constexpr int kParallelReaders = 4;

int readersFor(std::size_t records, bool alone) {
  if (!alone || records < kRecordsInParallelFrom) return 1;
  return std::clamp(processorsToRunOn() - 1, 1, kParallelReaders);
}

// Runs work(k) for k in [0, count) on up to `threads` threads, this one included, and raises the
// failure of the lowest k that failed, as running them in turn would have first. Where no thread
// is to be had, this one does the rest.
void forEachOnThreads(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        work(k);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  std::vector<WorkerThread> helpers;
  for (int t = 1; t < threads && static_cast<std::size_t>(t) < count; ++t) {
    try {
      helpers.emplace_back(kWorkerStackBytes, run);
    } catch (const std::system_error&) {
      break;
    }
  }
  run();
  for (WorkerThread& t : helpers) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

FitSessionMessages readSessionMessages(const fit::FitFile& file, bool alone) {
  FitSessionMessages out;
  const fit::FitRecordList& list = file.records();
  std::size_t records = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list.isDefinition(i) && list.globalId(i) == fit::RecordMessage::kGlobalId) ++records;
  // Slices of about the same number of entries, a few per thread, so that a thread the system
  // holds back while others run keeps little of the work; the first is read into the whole
  // file's room.
  const int readers = readersFor(records, alone);
  const std::size_t slices = readers > 1 ? static_cast<std::size_t>(readers) * 4 : 1;
  std::vector<RecordSamples> sliced(slices);
  const auto sliceStart = [&](std::size_t k) { return list.size() * k / slices; };
  // A failure is raised where a reading in file order would have met it first: the records'
  // slices and the summary messages are read apart, so the earliest entry's failure wins.
  std::size_t summaryFailedAt = list.size();
  std::exception_ptr summaryFailure;
  std::vector<std::size_t> sliceFailedAt(slices, list.size());
  std::vector<std::exception_ptr> sliceFailures(slices);
  forEachOnThreads(slices + 1, readers, [&](std::size_t k) {
    if (k == slices) {
      // The few summary messages, built whole.
      std::size_t i = 0;
      try {
        for (; i < list.size(); ++i) {
          if (list.isDefinition(i)) continue;
          switch (list.globalId(i)) {
            case fit::FileIdMessage::kGlobalId:
              if (!out.fileId) out.fileId = list[i].shared<fit::FileIdMessage>();
              break;
            case fit::SessionMessage::kGlobalId:
              if (auto m = list[i].shared<fit::SessionMessage>()) out.sessions.push_back(std::move(m));
              break;
            case fit::LapMessage::kGlobalId:
              if (auto m = list[i].shared<fit::LapMessage>()) out.laps.push_back(std::move(m));
              break;
            default:
              break;
          }
        }
      } catch (...) {
        summaryFailedAt = i;
        summaryFailure = std::current_exception();
      }
      return;
    }
    const std::size_t from = sliceStart(k), to = sliceStart(k + 1);
    std::size_t i = from;  // where a failure stopped the slice
    try {
      RecordSamples& slice = sliced[k];
      // Records are read straight from the file's bytes, without a message each.
      fit::FitFieldReader recordFields(list, fit::RecordMessage::kGlobalId,
                                       std::vector<int>(RecordSamples::fieldIds().begin(), RecordSamples::fieldIds().end()));
      std::vector<double> recordValues(RecordSamples::fieldIds().size());
      slice.reserve(k == 0 ? records : (to - from));
      for (; i < to; ++i) {
        if (list.isDefinition(i) || list.globalId(i) != fit::RecordMessage::kGlobalId) continue;
        if (const auto present = recordFields.readReals(i, recordValues)) slice.add(recordValues, *present);
      }
    } catch (...) {
      sliceFailedAt[k] = i;
      sliceFailures[k] = std::current_exception();
    }
  });
  std::size_t failedAt = summaryFailedAt;
  std::exception_ptr failure = summaryFailure;
  for (std::size_t k = 0; k < slices; ++k)
    if (sliceFailures[k] && sliceFailedAt[k] < failedAt) {
      failedAt = sliceFailedAt[k];
      failure = sliceFailures[k];
    }
  if (failure) std::rethrow_exception(failure);
  out.records = std::move(sliced.front());
  for (std::size_t k = 1; k < slices; ++k) out.records.append(std::move(sliced[k]));
  return out;
}

// A Polar file's laps may end before the session does: a closing lap takes the rest.
void addPolarClosingLap(std::vector<Lap>& laps, const TrainingSubSession& lastSub) {
  if (laps.empty()) return;
  const Lap& last = laps.back();
  const qint64 gap = wholeSeconds(lastSub.endTime.difference(last.endTime));
  if (gap <= 2) return;
  Lap closing;
  closing.id = QString::number(last.endTime.milliseconds());
  closing.startTime = last.endTime;
  closing.endTime = lastSub.endTime;
  closing.duration = vadavuv::seconds(gap);
  laps.push_back(std::move(closing));
}

// A file without lap messages has one lap, the first sub-session's.
Lap lapOfSubSession(const TrainingSubSession& s) {
  Lap lap;
  lap.id = s.id;
  lap.startTime = s.startTime;
  lap.endTime = s.endTime;
  lap.duration = s.duration;
  // Laps keep their speeds in m/s.
  lap.speedMax = s.speedMax / kKmhPerMs;
  lap.speedAvg = s.speedAvg / kKmhPerMs;
  lap.totalDistance = s.totalDistance;
  lap.caloriesTotal = s.caloriesTotal;
  lap.ascentTotal = s.ascentTotal;
  lap.descentTotal = s.descentTotal;
  lap.altitudeAverage = s.altitudeAverage;
  lap.altitudeMax = s.altitudeMax;
  lap.altitudeMin = s.altitudeMin;
  lap.hrAverage = s.hrAverage;
  lap.hrMax = s.hrMax;
  lap.powerAverage = s.powerAverage;
  lap.powerMax = s.powerMax;
  lap.triggerMethod = s.triggerMethod;
  lap.type = s.type;
  return lap;
}

// Two lap messages with the same start would share an id; the later one gets a suffix.
void makeLapIdsUnique(std::vector<Lap>& laps) {
  for (std::size_t i = 1; i < laps.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (laps[j].id == laps[i].id) {
        laps[i].id += QStringLiteral("_") + QString::number(i);
        break;
      }
}

// One sport: the session message's own figures, speeds from the records where it has none.
void putSingleSportFigures(TrainingSession& session, const TrainingSubSession& read, const TrainingSubSession& s,
                           const std::vector<TrainingSubSession>& withLaps) {
  session.totalDistance = read.totalDistance;
  session.ascentTotal = read.ascentTotal;
  session.descentTotal = read.descentTotal;
  session.caloriesTotal = read.caloriesTotal;
  session.powerAverage = s.powerAverage;
  session.powerMax = s.powerMax;
  session.cadenceAverage = s.cadenceAverage;
  session.cadenceMax = s.cadenceMax;
  session.speedAvg = s.speedAvg;
  session.speedMax = s.speedMax;
  // A session message without speeds: from the records, as a stored row without them reads.
  if (!(session.speedAvg > 0) || !(session.speedMax > 0)) {
    const RealSeries speed = lapSeries(withLaps, [](const Lap& l) -> const RealSeries& { return l.speedSamples; });
    if (!(session.speedAvg > 0)) session.speedAvg = stats::heldAverage(speed);
    if (!(session.speedMax > 0)) session.speedMax = ui::getMaxForNumberList(speed.values());
  }
  session.hrAverage = s.hrAverage;
  session.hrMax = s.hrMax;
  session.altitudeAverage = s.altitudeAverage;
  session.altitudeMax = s.altitudeMax;
  session.altitudeMin = s.altitudeMin;
  session.paceAverage = session.speedAvg > 0 ? 60.0 / session.speedAvg : 0.0;
  session.paceMax = session.speedMax > 0 ? 60.0 / session.speedMax : 0.0;
}

// Several sports: totals summed over the sub-sessions, the rest over every lap's samples.
void putMultisportFigures(TrainingSession& session, const std::vector<TrainingSubSession>& subs,
                          const std::vector<TrainingSubSession>& withLaps) {
  session.totalDistance = sum(subs, [](const TrainingSubSession& s) { return s.totalDistance; });
  session.ascentTotal = sum(subs, [](const TrainingSubSession& s) { return s.ascentTotal; });
  session.descentTotal = sum(subs, [](const TrainingSubSession& s) { return s.descentTotal; });
  session.caloriesTotal = sum(subs, [](const TrainingSubSession& s) { return s.caloriesTotal; });
  const auto power = lapSamples(withLaps, [](const Lap& l) -> const RealSeries& { return l.powerSamples; });
  const auto cadence = lapSamples(withLaps, [](const Lap& l) -> const RealSeries& { return l.cadenceSamples; });
  const auto speed = lapSamples(withLaps, [](const Lap& l) -> const RealSeries& { return l.speedSamples; });
  const auto hr = lapSamples(withLaps, [](const Lap& l) -> const IntSeries& { return l.hrSamples; });
  const auto alt = lapSamples(withLaps, [](const Lap& l) -> const RealSeries& { return l.altitudeSamples; });
  // Averages over the seconds each sample holds.
  const auto held = [&](auto get) { return stats::heldAverage(lapSeries(withLaps, get)); };
  session.powerAverage = held([](const Lap& l) -> const RealSeries& { return l.powerSamples; });
  session.powerMax = ui::getMaxForNumberList(power);
  session.cadenceAverage = held([](const Lap& l) -> const RealSeries& { return l.cadenceSamples; });
  session.cadenceMax = ui::getMaxForNumberList(cadence);
  session.speedAvg = held([](const Lap& l) -> const RealSeries& { return l.speedSamples; });
  session.speedMax = ui::getMaxForNumberList(speed);
  session.hrAverage = static_cast<qint64>(std::trunc(held([](const Lap& l) -> const IntSeries& { return l.hrSamples; })));
  session.hrMax = static_cast<qint64>(ui::getMaxForNumberList(hr));
  session.altitudeAverage = ui::getAverageForNumberList(alt);
  session.altitudeMax = ui::getMaxForNumberList(alt);
  session.altitudeMin = ui::getMinForNumberList(alt);
  std::vector<double> paceAvg, paceMax;
  for (const auto& s : withLaps)
    for (const auto& l : s.laps) {
      if (l.paceAverage > 0) paceAvg.push_back(l.paceAverage);
      if (l.paceMax > 0) paceMax.push_back(l.paceMax);
    }
  session.paceAverage = ui::getAverageForNumberList(paceAvg);
  session.paceMax = ui::getMaxForNumberList(paceMax);
}

}  // namespace

bool isValidFile(std::optional<std::int64_t> fileType) {
  if (!fileType) return false;
  try {
    const FileType t = fit::FileTypeExt::fromValue(*fileType);
    return t == FileType::activity || t == FileType::workout;
  } catch (const fit::FitError&) {
    return false;
  }
}

QString parseProductName(std::int64_t product, std::optional<std::int64_t> manufacturer) {
  if (manufacturer && fit::ManufacturerExt::fromValue(*manufacturer) == Manufacturer::garmin)
    return QString::fromStdString(fit::GarminProductExt::toString(fit::GarminProductExt::fromValue(product)));
  return QStringLiteral("unknown");
}

Device parseDevice(const fit::FitFile& file) {
  Device d;
  d.serialNumber = QString::number(-1);
  d.deviceType = QStringLiteral("unknown");
  const auto id = firstFileId(file);
  if (!id) {
    d.manufacturer = QStringLiteral("unknown");
    d.product = QStringLiteral("unknown");
    return d;
  }
  d.manufacturer = manufacturerText(manufacturerOf(*id));
  if (const auto name = id->productName())
    d.product = QString::fromStdString(*name);
  else
    d.product = parseProductName(id->product().value_or(-1), id->manufacturer());
  return d;
}

std::optional<QString> createIdFromFileIdMessage(const fit::FitFile& file,
                                                 const std::vector<TrainingSubSession>& subSessions,
                                                 std::span<const std::uint8_t> bytes) {
  const auto id = firstFileId(file);
  if (!id) return std::nullopt;
  const Manufacturer m = manufacturerOf(*id);
  if (m == Manufacturer::garmin) return creationKey(file, *id, bytes);
  if (m == Manufacturer::polarElectro) {
    if (subSessions.empty()) throw TrainingFileError("no activity in file");
    // "<profile name>_<start>" in lower case, as stored ids have it: the sub-session id's text.
    return subSessions.front().id.toLower();
  }
  const auto serial = id->serialNumber();
  const QString second = serial ? QString::number(*serial) : QString::number(id->type().value_or(-1));
  return creationKey(file, *id, bytes) + QLatin1Char('_') + second;
}

namespace {

// From this size a file's CRC is computed on a thread of its own while its messages are read
// (both take some milliseconds a megabyte); below it the thread costs about what it saves.
constexpr std::size_t kCrcBesideFrom = 256 * 1024;

std::optional<TrainingSession> sessionOfFile(const fit::FitFile& file, std::span<const std::uint8_t> bytes,
                                             const FitParseOptions& options) {
  const FitSessionMessages read = readSessionMessages(file, options.alone);
  if (!read.fileId || !isValidFile(read.fileId->type())) return std::nullopt;

  const Device device = parseDevice(file);
  const QString integration = options.integration.value_or(device.manufacturer);

  std::vector<TrainingSubSession> subs;
  for (const auto& s : read.sessions) subs.push_back(fromSessionMessage(*s, integration));
  if (subs.empty()) throw TrainingFileError("no activity in file");

  const std::optional<QString> id =
      options.idFromIntegration ? options.idFromIntegration : createIdFromFileIdMessage(file, subs, bytes);
  if (!id) return std::nullopt;

  std::vector<Lap> laps;
  for (const auto& l : read.laps) laps.push_back(fromLapMessage(*l));
  if (integration == QLatin1String("polar")) addPolarClosingLap(laps, subs.back());
  if (laps.empty()) laps.push_back(lapOfSubSession(subs.front()));
  makeLapIdsUnique(laps);

  const auto assignment = assignRecordsToLaps(laps, read.records);
  // Each lap from its own records, so a long ride's laps side by side.
  std::vector<Lap> filled(laps.size());
  forEachOnThreads(laps.size(), readersFor(read.records.size(), options.alone),
                   [&](std::size_t i) { filled[i] = fillLap(laps[i], read.records, assignment[i]); });
  const std::vector<TrainingSubSession> withLaps = attachLaps(subs, filled);

  TrainingSession session;
  session.id = *id;
  session.integration = integration;
  session.type = subs.size() == 1 ? subs.front().type : QStringLiteral("multisport");
  session.startTime = subs.front().startTime;
  session.endTime = subs.back().endTime;
  session.duration = session.endTime.difference(session.startTime);
  session.date = session.startTime.dateOnly();
  session.startTimeUtcOffset = 0;
  session.device = device;
  session.exerciseLoad = 0.0;
  if (subs.size() == 1)
    putSingleSportFigures(session, subs.front(), withLaps.front(), withLaps);
  else
    putMultisportFigures(session, subs, withLaps);
  // The time over the distance, as for each part and lap; the speeds' pace where either is missing.
  if (const double pace = paceOverTimeAndDistance(session.duration, session.totalDistance); pace > 0)
    session.paceAverage = pace;
  if (integration == QLatin1String("garmin")) {
    session.exerciseLoad = sum(subs, [](const TrainingSubSession& s) { return s.exerciseLoad; });
    session.aerobicTrainingEffect = sum(subs, [](const TrainingSubSession& s) { return s.aerobicTrainingEffect; });
    session.anaerobicTrainingEffect = sum(subs, [](const TrainingSubSession& s) { return s.anaerobicTrainingEffect; });
  }
  session.sessions = withLaps;
  return session;
}

}  // namespace

std::optional<TrainingSession> parseFit(std::span<const std::uint8_t> bytes, const FitParseOptions& options) {
  if (bytes.size() < kCrcBesideFrom || bytes.size() > fit::kMaxFitFileBytes)
    return sessionOfFile(fit::FitFile::fromBytes(bytes), bytes, options);
  std::future<std::uint16_t> crc;
  try {
    crc = std::async(std::launch::async, [bytes] { return fit::fileContentCrc(bytes); });
  } catch (const std::system_error&) {
    return sessionOfFile(fit::FitFile::fromBytes(bytes), bytes, options);  // no thread to be had
  }
  // The faults in the order a decoding with the CRC has them: the decoding's own (the thread is
  // waited for as `crc` goes), then the CRC's, then those of what the records make.
  // The bytes outlive the file, which goes with this call: no copy of them.
  const fit::FitFile file = fit::FitFile::overBytesWithoutCrc(bytes);
  std::optional<TrainingSession> session;
  std::exception_ptr failure;
  try {
    session = sessionOfFile(file, bytes, options);
  } catch (...) {
    failure = std::current_exception();
  }
  fit::checkFileCrc(crc.get(), file.crc());
  if (failure) std::rethrow_exception(failure);
  return session;
}

}  // namespace vadavuv::training::fitparser
