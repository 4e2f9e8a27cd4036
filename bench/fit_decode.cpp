// FIT decoding of a 10-hour 1 Hz activity file built with the codec's own builder, beside a plain
// CRC-16 pass over the same bytes (target: decoding within 5x of the CRC pass), and the peak
// memory of decoding and parsing that file and a hostile file of 1-byte records (argument: their
// count, 10 000 000 by default). Each peak is measured in a fresh process of its own, so that
// memory freed by one run does not hide the next one's.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "features/training/fit/fit_codec/src/field_encoder.h"
#include "features/training/fit/fit_codec/src/fit_file.h"
#include "features/training/fit/fit_codec/src/fit_file_builder.h"
#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/utils/crc.h"

namespace {

using namespace vadavuv::fit;

constexpr std::int64_t kStart = 1765800000000LL;

std::shared_ptr<DataMessage> message(int globalId) {
  return std::make_shared<DataMessage>(*MessageFactory::descriptorFor(globalId), MessageInit{});
}

std::vector<std::uint8_t> buildActivity(int seconds) {
  codec::FitFileBuilder builder;
  auto fileId = std::make_shared<codec::FileIdMessage>();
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
    codec::setFieldValue(*m, 253, kStart + s * 1000LL);
    codec::setFieldValue(*m, 0, 60.17 + s * 1e-5);
    codec::setFieldValue(*m, 1, 24.94 + s * 1e-5);
    codec::setFieldValue(*m, 2, 20.0 + std::sin(s / 100.0) * 10);
    codec::setFieldValue(*m, 3, std::int64_t{120 + s % 50});
    codec::setFieldValue(*m, 4, std::int64_t{80 + s % 10});
    codec::setFieldValue(*m, 5, distance);
    codec::setFieldValue(*m, 6, speed);
    codec::setFieldValue(*m, 7, std::int64_t{200 + s % 100});
    codec::setFieldValue(*m, 13, std::int64_t{18});
    codec::setFieldValue(*m, 78, 20.0 + std::sin(s / 100.0) * 10);
    builder.add(m);
  }
  // One lap per hour and one session, so that the file parses into a session.
  for (int h = 0; h * 3600 < seconds; ++h) {
    auto lap = message(19);
    codec::setFieldValue(*lap, 253, kStart + (h + 1) * 3600000LL);
    codec::setFieldValue(*lap, 2, kStart + h * 3600000LL);
    codec::setFieldValue(*lap, 7, 3600.0);
    codec::setFieldValue(*lap, 9, 10800.0);
    builder.add(lap);
  }
  auto session = message(18);
  codec::setFieldValue(*session, 253, kStart + seconds * 1000LL);
  codec::setFieldValue(*session, 2, kStart);
  codec::setFieldValue(*session, 5, std::int64_t{2});
  codec::setFieldValue(*session, 7, static_cast<double>(seconds));
  codec::setFieldValue(*session, 9, distance);
  builder.add(session);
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
int peakRun(const std::string& mode, const std::string& path, const std::string& label) {
  const std::vector<std::uint8_t> bytes = readFile(path);
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // peak := current
  const long before = statusKb("VmRSS:");
  const auto t0 = std::chrono::steady_clock::now();
  std::string result;
  try {
    if (mode == "decode") {
      const auto file = codec::FitFile::fromBytes(bytes);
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
  if (argc == 5 && std::string(argv[1]) == "--peak") return peakRun(argv[2], argv[3], argv[4]);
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
  const double decodeTime = secondsPerRun(runs, [&] { records = codec::FitFile::fromBytes(bytes).records().size(); });
  const double decodeOnlyTime = secondsPerRun(runs, [&] { records = FitFile::fromBytes(bytes).records().size(); });
  const double parseTime =
      secondsPerRun(5, [&] { records += vadavuv::training::fitparser::parseFit(bytes).has_value() ? 0 : 1; });
  (void)sink;

  std::printf("crc16 pass:          %8.3f ms  %8.1f MB/s\n", crcTime * 1e3, mb / crcTime);
  std::printf("decode (codec):      %8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc\n", decodeTime * 1e3,
              mb / decodeTime, static_cast<double>(records) / decodeTime, decodeTime / crcTime);
  std::printf("decode (decode-only):%8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc\n", decodeOnlyTime * 1e3,
              mb / decodeOnlyTime, static_cast<double>(records) / decodeOnlyTime, decodeOnlyTime / crcTime);
  std::printf("parseFit:            %8.3f ms\n\n", parseTime * 1e3);

  // Peak memory per file, each in a process of its own.
  const std::size_t hostileRecords = argc > 1 ? std::stoul(argv[1]) : 10'000'000;
  const std::vector<std::uint8_t> hostile = buildHostile(hostileRecords);
  std::printf("hostile file: %zu bytes, %zu one-byte records\n", hostile.size(), hostileRecords);
  const std::string dir = std::filesystem::temp_directory_path() / ("bench_fit_decode_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string ride = dir + "/ride.fit", bad = dir + "/hostile.fit";
  writeFile(ride, bytes);
  writeFile(bad, hostile);
  measure("/proc/self/exe", "10 h 1 Hz: decode", "decode", ride);
  measure("/proc/self/exe", "10 h 1 Hz: parseFit", "parse", ride);
  measure("/proc/self/exe", "hostile 1-byte records: decode", "decode", bad);
  measure("/proc/self/exe", "hostile 1-byte records: parseFit", "parse", bad);
  std::filesystem::remove_all(dir);
  return 0;
}
