#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/field_definition.h"
#include "vadavuv_fit_codec/src/message.h"

namespace vadavuv::fit {

// Developer field descriptions of one file, keyed by (developer data index, field number).
using DeveloperFieldDescriptions =
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::shared_ptr<const DeveloperFieldDescription>>;

class DefinitionMessage final : public Message {
 public:
  // carriesDeveloperData: the body has the developer field count byte (a decoded definition whose
  // record header had the flag, or any definition with developer field definitions).
  DefinitionMessage(int globalId, Endian endian, std::vector<FieldDefinition> fieldDefinitions,
                    std::vector<DeveloperFieldDefinition> developerFieldDefinitions = {},
                    bool carriesDeveloperData = false);

  // Decodes a body; it may be longer than the definition (the rest of the file). Every count and
  // entry is checked against the bytes given; unknown base types fail.
  static std::shared_ptr<DefinitionMessage> fromBytes(std::span<const std::uint8_t> body, bool hasDeveloperFields);

  const std::vector<FieldDefinition>& fieldDefinitions() const { return fieldDefinitions_; }
  const std::vector<DeveloperFieldDefinition>& developerFieldDefinitions() const { return developerFieldDefinitions_; }
  const FieldDefinition* getFieldDefinition(int id) const;
  const DeveloperFieldDefinition* getDeveloperFieldDefinition(int developerDataIndex, int id) const;
  // Developer fields a data message of this definition carries; entries without a description
  // are left out (reading the message then fails).
  std::vector<DeveloperField> getDeveloperFields(const DeveloperFieldDescriptions& descriptions) const;

  bool carriesDeveloperData() const { return carriesDeveloperData_; }
  bool hasDeveloperFields() const { return !developerFieldDefinitions_.empty(); }
  int size() const override;
  bool isDefinition() const override { return true; }
  // Body length of every data message this definition describes.
  int definedDataSize() const { return definedDataSize_; }

 private:
  std::vector<FieldDefinition> fieldDefinitions_;
  std::vector<DeveloperFieldDefinition> developerFieldDefinitions_;
  bool carriesDeveloperData_ = false;
  int definedDataSize_ = 0;
};

}  // namespace vadavuv::fit
