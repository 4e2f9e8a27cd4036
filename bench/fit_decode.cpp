// Decoding speed of a 10-hour 1 Hz activity file built with the codec's own builder, beside a
// plain CRC-16 pass over the same bytes (target: decoding within 5x of the CRC pass).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "features/training/fit/fit_codec/src/field_encoder.h"
#include "features/training/fit/fit_codec/src/fit_file.h"
#include "features/training/fit/fit_codec/src/fit_file_builder.h"
#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/utils/crc.h"

namespace {

using namespace vadavuv::fit;

// The record fields an activity recording carries, used until the record class exists.
constexpr FieldDescriptor kRecordFields[] = {
    kTimestampField,
    {0, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {1, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {2, "altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {3, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {4, "cadence", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {5, "distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {6, "speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {7, "power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {13, "temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {78, "enhanced_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
};
constexpr MessageDescriptor kRecord{20, "record", kRecordFields};

std::vector<std::uint8_t> buildActivity(int seconds) {
  const MessageDescriptor* record = MessageFactory::descriptorFor(20);
  if (!record) record = &kRecord;
  codec::FitFileBuilder builder;
  auto fileId = std::make_shared<codec::FileIdMessage>();
  fileId->setType(4);
  fileId->setManufacturer(1);
  fileId->setProduct(4315);
  fileId->setSerialNumber(3456789012LL);
  fileId->setTimeCreated(1765800000000LL);
  builder.add(fileId);
  const std::int64_t start = 1765800000000LL;
  double distance = 0;
  for (int s = 0; s < seconds; ++s) {
    auto m = std::make_shared<DataMessage>(*record, MessageInit{});
    const double speed = 3.0 + std::sin(s / 300.0);
    distance += speed;
    codec::setFieldValue(*m, 253, start + s * 1000LL);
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
  return builder.build().toBytes();
}

template <class F>
double secondsPerRun(int runs, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / runs;
}

}  // namespace

int main() {
  const int seconds = 10 * 3600;
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::uint8_t> bytes = buildActivity(seconds);
  const double buildTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double mb = static_cast<double>(bytes.size()) / 1e6;
  std::printf("file: %zu bytes, %d records, built in %.3f s\n", bytes.size(), seconds + 1, buildTime);

  volatile std::uint16_t sink = 0;
  const int runs = 20;
  const double crcTime = secondsPerRun(runs, [&] { sink = crc16(bytes); });
  std::size_t records = 0;
  const double decodeTime = secondsPerRun(runs, [&] { records = codec::FitFile::fromBytes(bytes).records().size(); });
  const double decodeOnlyTime = secondsPerRun(runs, [&] { records = FitFile::fromBytes(bytes).records().size(); });
  (void)sink;

  std::printf("crc16 pass:          %8.3f ms  %8.1f MB/s\n", crcTime * 1e3, mb / crcTime);
  std::printf("decode (codec):      %8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc\n", decodeTime * 1e3,
              mb / decodeTime, static_cast<double>(records) / decodeTime, decodeTime / crcTime);
  std::printf("decode (decode-only):%8.3f ms  %8.1f MB/s  %10.0f records/s  %.2fx crc\n", decodeOnlyTime * 1e3,
              mb / decodeOnlyTime, static_cast<double>(records) / decodeOnlyTime, decodeOnlyTime / crcTime);
  return 0;
}
