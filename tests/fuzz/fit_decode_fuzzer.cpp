// Feeds arbitrary bytes to the FIT decoders and writes what they accept back out. Any failure
// other than a FitError, and any sanitizer report, is a bug.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"

#include "vadavuv_logger/log_manager.h"

namespace vadavuv {

// A silent logger instead of the app's, which needs the whole platform layer.
namespace {
class SilentLogger final : public Logger {
 public:
  void log(LogLevel, const QString&, const QString&, const QString&) override {}
};
}  // namespace

Logger& LogManager::logger() {
  static SilentLogger logger;
  return logger;
}

}  // namespace vadavuv

namespace {

void touchValues(const vadavuv::fit::DecodedFile& file) {
  for (const auto& record : file.records) {
    const auto* message = record.dataMessage();
    if (!message) continue;
    for (const auto& field : message->fields()) {
      (void)message->getFieldValue(field.id());
      (void)field.getValues();
    }
    for (const auto& field : message->developerFields()) (void)field.getValues();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vadavuv::fit;
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    DecodeOptions options;
    options.verifyCrc = false;
    DecodedFile decoded = decodeFile(bytes, options);
    touchValues(decoded);
    // Write the records back out and read the result again; it must decode.
    FitFile file(FitFileHeader(decoded.header.recordsLength), decoded.records, 0);
    std::vector<std::uint8_t> written;
    try {
      written = file.toBytes();
    } catch (const FitError&) {
      return 0;
    }
    DecodedFile again = decodeFile(written, options);
    touchValues(again);
  } catch (const FitError&) {
  }
  return 0;
}
