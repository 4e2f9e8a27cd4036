#pragma once

#include <memory>
#include <vector>

#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// Builds a file from data messages: every record under local type 0, a definition record
// written whenever the one in force cannot carry the next message.
class FitFileBuilder {
 public:
  FitFileBuilder() = default;

  void add(std::shared_ptr<DataMessage> message);
  FitFile build() const;
  // What build().toBytes() gives, encoded once.
  std::vector<std::uint8_t> fileBytes() const;

  const std::vector<FitRecord>& records() const { return records_; }

 private:
  FitFileHeader header() const;

  std::vector<FitRecord> records_;
  std::shared_ptr<DefinitionMessage> inForce_;  // local type 0
};

}  // namespace vadavuv::fit
