#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
  // The same as reals: out[k] is toDouble of field k's value, and bit k of the mask is set where
  // there is one (a text or null has none); nullopt when the record is not of the class. At
  // most 64 field ids.
  std::optional<std::uint64_t> readReals(std::size_t index, std::span<double> out);

 private:
  struct Plan;
  Plan& planFor(std::size_t dataDefinition);

  const FitRecordList& records_;
  int globalId_;
  std::vector<int> fieldIds_;
  std::vector<std::unique_ptr<Plan>> plans_;  // by data definition, made when first met
};

}  // namespace vadavuv::fit
