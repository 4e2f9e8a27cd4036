#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "vadavuv_fit_codec/src/value.h"

namespace vadavuv::fit {

class FitRecordList;

// Reads chosen profile fields of the data records of one message class straight from a decoded
// file's record bytes, with the values the records' messages give (DataMessage::getFieldValue),
// without building a message per record: a long recording costs a few byte reads per record.
// Definitions whose fields depend on one another (sub-fields) are read through their messages.
// The list must outlive the reader.
class FitFieldReader {
 public:
  // `fieldIds`: profile field numbers of the message class of `globalId`.
  FitFieldReader(const FitRecordList& records, int globalId, std::vector<int> fieldIds);
  ~FitFieldReader();
  FitFieldReader(const FitFieldReader&) = delete;
  FitFieldReader& operator=(const FitFieldReader&) = delete;

  // False when record `index` is not a data record of that class (out is then untouched);
  // otherwise out[k] holds field fieldIds[k], null where the record lacks it. `out` has one
  // value per field id.
  bool read(std::size_t index, std::span<Value> out);

 private:
  struct Plan;
  Plan& planFor(std::size_t dataDefinition);

  const FitRecordList& records_;
  int globalId_;
  std::vector<int> fieldIds_;
  std::vector<std::unique_ptr<Plan>> plans_;  // by data definition, made when first met
};

}  // namespace vadavuv::fit
