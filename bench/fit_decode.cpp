// FIT decoding of a 10-hour 1 Hz activity file built with the codec's own builder, beside a plain
// CRC-16 pass over the same bytes (target: decoding within 5x of the CRC pass), and the peak
// memory of decoding and parsing that file and a hostile file of 1-byte records (argument: their
// count, 10 000 000 by default). Each peak is measured in a fresh process of its own, so that
// memory freed by one run does not hide the next one's.
//
// Three wellness and device files follow (target: each within 4x of its CRC pass, peak memory
// close to the file size): a day of monitoring (1,440 records with heart rate and steps), a night
// of sleep (levels every 30 s with HRV, stress, SpO2 and the assessment) and one record of each
// monitoring, wellness, sensor, settings, workout and course message. "decode" builds the file's
// record list; "read" also builds every record's message through its class. Their figures are
// medians over many rounds, each round timing the CRC pass, the decode and the read in turn.
// Arguments: [hostile record count], or --small [rounds [each]] for the small files alone.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/utils/crc.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

namespace {

using namespace vadavuv::fit;

constexpr std::int64_t kStart = 1765800000000LL;

std::shared_ptr<DataMessage> message(int globalId) {
  return std::make_shared<DataMessage>(*MessageFactory::descriptorFor(globalId), MessageInit{});
}

std::vector<std::uint8_t> buildActivity(int seconds) {
  FitFileBuilder builder;
  auto fileId = std::make_shared<FileIdMessage>();
  fileId->setType(4);
  fileId->setManufacturer(1);
  fileId->setProduct(4315);
  fileId->setSerialNumber(3456789012LL);
  fileId->setTimeCreated(kStart);
  builder.add(fileId);
  double distance = 0;
  for (int s = 0; s < seconds; ++s) {
    auto m = message(20);
    const double speed = 3.0 + std::sin(s / 300.0);
    distance += speed;
    setFieldValue(*m, 253, kStart + s * 1000LL);
    setFieldValue(*m, 0, 60.17 + s * 1e-5);
    setFieldValue(*m, 1, 24.94 + s * 1e-5);
    setFieldValue(*m, 2, 20.0 + std::sin(s / 100.0) * 10);
    setFieldValue(*m, 3, std::int64_t{120 + s % 50});
    setFieldValue(*m, 4, std::int64_t{80 + s % 10});
    setFieldValue(*m, 5, distance);
    setFieldValue(*m, 6, speed);
    setFieldValue(*m, 7, std::int64_t{200 + s % 100});
    setFieldValue(*m, 13, std::int64_t{18});
    setFieldValue(*m, 78, 20.0 + std::sin(s / 100.0) * 10);
    builder.add(m);
  }
  // One lap per hour and one session, so that the file parses into a session.
  for (int h = 0; h * 3600 < seconds; ++h) {
    auto lap = message(19);
    setFieldValue(*lap, 253, kStart + (h + 1) * 3600000LL);
    setFieldValue(*lap, 2, kStart + h * 3600000LL);
    setFieldValue(*lap, 7, 3600.0);
    setFieldValue(*lap, 9, 10800.0);
    builder.add(lap);
  }
  auto session = message(18);
  setFieldValue(*session, 253, kStart + seconds * 1000LL);
  setFieldValue(*session, 2, kStart);
  setFieldValue(*session, 5, std::int64_t{2});
  setFieldValue(*session, 7, static_cast<double>(seconds));
  setFieldValue(*session, 9, distance);
  builder.add(session);
  return builder.build().toBytes();
}

std::shared_ptr<DataMessage> messageWith(int globalId, std::initializer_list<std::pair<int, Value>> values) {
  auto m = message(globalId);
  for (const auto& [id, value] : values) setFieldValue(*m, id, value);
  return m;
}

std::shared_ptr<DataMessage> wellnessFileId(std::int64_t type) {
  auto fileId = std::make_shared<FileIdMessage>();
  fileId->setType(type);
  fileId->setManufacturer(1);
  fileId->setProduct(4315);
  fileId->setSerialNumber(3456789012LL);
  fileId->setTimeCreated(kStart);
  return fileId;
}

// A day of monitoring: one record a minute with heart rate, steps and the day's running totals.
std::vector<std::uint8_t> buildMonitoringDay() {
  FitFileBuilder builder;
  builder.add(wellnessFileId(32));
  builder.add(messageWith(103, {{253, kStart}, {0, std::int64_t{1100000000}}, {1, std::int64_t{6}}, {5, std::int64_t{1700}}}));
  std::int64_t steps = 0;
  for (int minute = 0; minute < 1440; ++minute) {
    steps += 20 + minute % 40;
    builder.add(messageWith(55, {{253, kStart + minute * 60000LL},
                                 {5, std::int64_t{6}},
                                 {3, steps},
                                 {27, std::int64_t{55 + minute % 60}},
                                 {1, std::int64_t{minute / 2}},
                                 {2, steps * 0.8},
                                 {4, minute * 60.0},
                                 {7, std::int64_t{minute % 4}},
                                 {28, (minute % 10) / 2.0}}));
  }
  builder.add(messageWith(211, {{253, kStart + 86400000LL}, {0, std::int64_t{52}}, {1, std::int64_t{50}}}));
  return builder.build().toBytes();
}

// A night of sleep: levels every 30 s, HRV every 5 min, stress every 3 min, SpO2 every minute.
std::vector<std::uint8_t> buildSleepNight() {
  FitFileBuilder builder;
  builder.add(wellnessFileId(49));
  const int seconds = 8 * 3600;
  for (int s = 0; s < seconds; s += 30) {
    const std::int64_t t = kStart + s * 1000LL;
    builder.add(messageWith(275, {{253, t}, {0, std::int64_t{1 + (s / 1800) % 4}}}));
    if (s % 60 == 0) builder.add(messageWith(269, {{253, t}, {0, std::int64_t{94 + s % 4}}, {1, std::int64_t{3}}}));
    if (s % 180 == 0) builder.add(messageWith(227, {{1, t}, {0, std::int64_t{10 + s % 30}}}));
    if (s % 300 == 0) builder.add(messageWith(371, {{253, t}, {0, 40.0 + (s % 600) / 60.0}}));
  }
  builder.add(messageWith(346, {{0, std::int64_t{80}}, {3, std::int64_t{70}}, {6, std::int64_t{82}},
                                {11, std::int64_t{3}}, {15, 18.5}}));
  builder.add(messageWith(370, {{253, kStart + seconds * 1000LL}, {0, 45.0}, {1, 48.0}, {6, std::int64_t{2}}}));
  return builder.build().toBytes();
}

// One record of each message that has a class and no activity meaning: every field set to a value
// whose raw form is 1 (texts "x"), times to the start instant.
std::vector<std::uint8_t> buildOneOfEach(int* count) {
  const int activity[] = {0, 18, 19, 20, 21, 23, 33, 34, 78, 101, 132, 142, 160, 216, 225, 285, 312, 313, 317};
  FitFileBuilder builder;
  builder.add(wellnessFileId(4));
  *count = 1;
  for (const MessageClassEntry& row : MessageFactory::table()) {
    if (std::find(std::begin(activity), std::end(activity), row.globalId) != std::end(activity)) continue;
    auto m = message(row.globalId);
    for (const FieldDescriptor& f : row.descriptor().fields) {
      Value v;
      if (f.type == BaseType::STRING) {
        v = std::string("x");
      } else if (f.mainTypeName == "date_time") {
        v = kStart;
      } else {
        v = 1.0 / f.scale.value_or(1.0) - f.offset.value_or(0.0);
        if (f.scale.value_or(1.0) == 1.0 && f.offset.value_or(0.0) == 0.0) v = std::int64_t{1};
      }
      try {
        setFieldValue(*m, f.id, v);
      } catch (const std::exception&) {
        // a sub-field chosen by a field set before may want a wider raw value: leave it out
      }
    }
    builder.add(m);
    ++*count;
  }
  return builder.build().toBytes();
}

// A definition of a record message without fields, then data records of one byte each.
std::vector<std::uint8_t> buildHostile(std::size_t records) {
  std::vector<std::uint8_t> out = {12, 0x23, 0x70, 0x08, 0, 0, 0, 0, '.', 'F', 'I', 'T'};
  const std::uint8_t definition[] = {0x40, 0, 0, 20, 0, 0};
  out.insert(out.end(), std::begin(definition), std::end(definition));
  out.resize(out.size() + records, 0x00);
  const auto length = static_cast<std::uint32_t>(out.size() - 12);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  const std::uint16_t crc = crc16(out);
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  return out;
}

template <class F>
double secondsPerRun(int runs, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / runs;
}

// Seconds of one call of f, timed in a batch of calls long enough (about 2 ms) for the clock.
template <class F>
double secondsPerCall(int calls, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Decode and read timings of one generated file beside its CRC pass. A small file takes some
// microseconds, so each figure is the median of many rounds, and every round times a batch of the
// CRC pass, of the decode and of the read one after the other: a load that comes and goes weighs
// on all three alike, and the ratio is the median of the rounds' own ratios.
void reportFile(const char* label, const std::vector<std::uint8_t>& bytes, int rounds) {
  const double mb = static_cast<double>(bytes.size()) / 1e6;
  volatile std::uint16_t sink = 0;
  std::size_t records = 0, built = 0;
  const auto crcPass = [&] { sink = crc16(bytes); };
  const auto decode = [&] { records = FitFile::fromBytesIgnoringCrc(bytes).records().size(); };
  const auto read = [&] {
    const FitFile file = FitFile::fromBytesIgnoringCrc(bytes);
    built = 0;
    for (const FitRecord& r : file.records()) built += r.message && !r.message->isDefinition() ? 1 : 0;
  };
  // Warm up (the process's first file builds the layouts it keeps), then size a batch.
  for (int i = 0; i < 20; ++i) read();
  const double once = secondsPerCall(20, read);
  const int calls = std::max(1, static_cast<int>(2e-3 / std::max(once, 1e-9)));
  std::vector<double> crcTimes, decodeTimes, readTimes, decodeRatios, readRatios;
  for (int r = 0; r < rounds; ++r) {
    const double c = secondsPerCall(calls * 4, crcPass);
    const double d = secondsPerCall(calls, decode);
    const double e = secondsPerCall(calls, read);
    crcTimes.push_back(c);
    decodeTimes.push_back(d);
    readTimes.push_back(e);
    decodeRatios.push_back(d / c);
    readRatios.push_back(e / c);
  }
  (void)sink;
  const double crcTime = median(crcTimes), decodeTime = median(decodeTimes), readTime = median(readTimes);
  std::printf("%s: %zu bytes, %zu records (%zu data); medians of %d rounds of %d calls\n", label, bytes.size(), records,
              built, rounds, calls);
  std::printf("  crc16 pass:   %8.4f ms  %8.1f MB/s\n", crcTime * 1e3, mb / crcTime);
  std::printf("  decode:       %8.4f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc\n", decodeTime * 1e3, mb / decodeTime,
              static_cast<double>(records) / decodeTime, median(decodeRatios));
  std::printf("  decode+read:  %8.4f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc  (target < 4x)%s\n", readTime * 1e3,
              mb / readTime, static_cast<double>(records) / readTime, median(readRatios),
              median(readRatios) < 4 ? "" : "  OVER");
}

long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(status, line))
    if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
  return -1;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// In a fresh process (this program run again): reads the file, then prints the growth of the peak
// resident memory while `mode` ("decode" or "parse") runs on it, with its time and result.
// "decode-own": after one decode of a file of one message, so that the codec's code and profile
// tables, loaded once a process, are in memory and the peak is what the file itself takes.
int peakRun(const std::string& mode, const std::string& path, const std::string& label) {
  const std::vector<std::uint8_t> bytes = readFile(path);
  if (mode == "decode-own") {
    FitFileBuilder builder;
    builder.add(wellnessFileId(32));
    (void)FitFile::fromBytes(builder.build().toBytes()).records().size();
  }
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // peak := current
  const long before = statusKb("VmRSS:");
  const auto t0 = std::chrono::steady_clock::now();
  std::string result;
  try {
    if (mode == "decode" || mode == "decode-own") {
      const auto file = FitFile::fromBytes(bytes);
      result = std::to_string(file.records().size()) + " records";
    } else {
      const auto s = vadavuv::training::fitparser::parseFit(bytes);
      result = s ? "session with " + std::to_string(s->sessions[0].laps.size()) + " laps" : "no session";
    }
  } catch (const std::exception& e) {
    result = std::string("error: ") + e.what();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const long peak = statusKb("VmHWM:") - before;
  std::printf("%-34s %8.1f MB peak  %6.1fx file  %8.3f s  %s\n", label.c_str(), peak / 1024.0,
              peak * 1024.0 / static_cast<double>(bytes.size()), s, result.substr(0, 110).c_str());
  return 0;
}

void measure(const char* self, const char* label, const char* mode, const std::string& path) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "--peak", mode, path.c_str(), label, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-34s failed (status %d)\n", label, status);
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  if (argc == 5 && std::string(argv[1]) == "--peak") return peakRun(argv[2], argv[3], argv[4]);
  // --small [rounds [each]]: only the small files' timings (for a profiler, many rounds), or
  // only the one of each message.
  const bool smallOnly = argc > 1 && std::string(argv[1]) == "--small";
  const int rounds = smallOnly && argc > 2 ? std::stoi(argv[2]) : 101;
  if (smallOnly) {
    int kinds = 0;
    const std::vector<std::uint8_t> oneOfEach = buildOneOfEach(&kinds);
    if (argc <= 3) {
      reportFile("day of monitoring", buildMonitoringDay(), rounds);
      reportFile("night of sleep", buildSleepNight(), rounds);
    }
    reportFile(("one of each (" + std::to_string(kinds) + " messages)").c_str(), oneOfEach, rounds);
    return 0;
  }
  const int seconds = 10 * 3600;
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::uint8_t> bytes = buildActivity(seconds);
  const double buildTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double mb = static_cast<double>(bytes.size()) / 1e6;
  std::printf("file: %zu bytes, %d records, built in %.3f s\n", bytes.size(), seconds + 3, buildTime);

  volatile std::uint16_t sink = 0;
  const int runs = 20;
  const double crcTime = secondsPerRun(runs, [&] { sink = crc16(bytes); });
  std::size_t records = 0;
  const double decodeTime = secondsPerRun(runs, [&] { records = FitFile::fromBytes(bytes).records().size(); });
  const double decodeOnlyTime = secondsPerRun(runs, [&] { records = FitFile::fromBytesIgnoringCrc(bytes).records().size(); });
  const double parseTime =
      secondsPerRun(5, [&] { records += vadavuv::training::fitparser::parseFit(bytes).has_value() ? 0 : 1; });
  (void)sink;

  std::printf("crc16 pass:          %8.3f ms  %8.1f MB/s\n", crcTime * 1e3, mb / crcTime);
  const auto over = [](double ratio, double target) { return ratio < target ? "" : "  OVER"; };
  std::printf("decode (codec):      %8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc  (target < 5x)%s\n",
              decodeTime * 1e3, mb / decodeTime, static_cast<double>(records) / decodeTime, decodeTime / crcTime,
              over(decodeTime / crcTime, 5));
  std::printf("decode (any CRC):   %8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc  (target < 5x)%s\n",
              decodeOnlyTime * 1e3, mb / decodeOnlyTime, static_cast<double>(records) / decodeOnlyTime,
              decodeOnlyTime / crcTime, over(decodeOnlyTime / crcTime, 5));
  std::printf("parseFit:            %8.3f ms  %.2fx decode (codec)  (target < 3x)%s\n\n", parseTime * 1e3,
              parseTime / decodeTime, over(parseTime / decodeTime, 3));

  const std::vector<std::uint8_t> monitoring = buildMonitoringDay();
  const std::vector<std::uint8_t> sleep = buildSleepNight();
  int kinds = 0;
  const std::vector<std::uint8_t> oneOfEach = buildOneOfEach(&kinds);
  reportFile("day of monitoring", monitoring, rounds);
  reportFile("night of sleep", sleep, rounds);
  reportFile(("one of each (" + std::to_string(kinds) + " messages)").c_str(), oneOfEach, rounds);
  std::printf("\n");

  // Peak memory per file, each in a process of its own.
  const std::size_t hostileRecords = argc > 1 ? std::stoul(argv[1]) : 10'000'000;
  const std::vector<std::uint8_t> hostile = buildHostile(hostileRecords);
  std::printf("hostile file: %zu bytes, %zu one-byte records\n", hostile.size(), hostileRecords);
  const std::string dir = std::filesystem::temp_directory_path() / ("bench_fit_decode_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string ride = dir + "/ride.fit", bad = dir + "/hostile.fit";
  const std::string day = dir + "/monitoring.fit", night = dir + "/sleep.fit", each = dir + "/each.fit";
  writeFile(ride, bytes);
  writeFile(bad, hostile);
  writeFile(day, monitoring);
  writeFile(night, sleep);
  writeFile(each, oneOfEach);
  measure("/proc/self/exe", "10 h 1 Hz: decode", "decode", ride);
  measure("/proc/self/exe", "10 h 1 Hz: parseFit", "parse", ride);
  measure("/proc/self/exe", "hostile 1-byte records: decode", "decode", bad);
  measure("/proc/self/exe", "hostile 1-byte records: parseFit", "parse", bad);
  measure("/proc/self/exe", "day of monitoring: decode", "decode", day);
  measure("/proc/self/exe", "night of sleep: decode", "decode", night);
  measure("/proc/self/exe", "one of each: decode", "decode", each);
  // The same after a first file: what each small file adds beyond the codec loaded in memory.
  measure("/proc/self/exe", "day of monitoring: decode, own", "decode-own", day);
  measure("/proc/self/exe", "night of sleep: decode, own", "decode-own", night);
  measure("/proc/self/exe", "one of each: decode, own", "decode-own", each);
  std::filesystem::remove_all(dir);
  return 0;
}
