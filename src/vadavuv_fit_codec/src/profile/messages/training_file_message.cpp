/*
 * Describes the training_file message, whose product number is read according to the manufacturer.
 * The constants are declared in order of use, ending in the descriptor that DataMessage receives.
 */
#include "vadavuv_fit_codec/src/profile/messages/training_file_message.h"

namespace vadavuv::fit {

namespace training_file_table {

constexpr std::int64_t kFaveroProductValues[] = {263};
// The 1 is the id of the manufacturer field. Manufacturer 263 selects favero_product; 1, 15, 13 or
// 89 selects garmin_product. With manufacturer 2 neither list matches, so the field stays product.
constexpr SubFieldReference kFaveroProductRefs[] = {{1, kFaveroProductValues}};
constexpr std::int64_t kGarminProductValues[] = {1, 15, 13, 89};
constexpr SubFieldReference kGarminProductRefs[] = {{1, kGarminProductValues}};
constexpr SubField kProductSubFields[] = {
    {"favero_product", BaseType::UINT16, 1, 0, kFaveroProductRefs},
    {"garmin_product", BaseType::UINT16, 1, 0, kGarminProductRefs},
};

// Raw 0 in time_created is 631065600000 ms, the start of the FIT epoch in Unix time.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "type", BaseType::ENUM},
    {1, "manufacturer", BaseType::UINT16},
    {2, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
    {3, "serial_number", BaseType::UINT32Z},
    {4, "time_created", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
};

constexpr MessageDescriptor kDescriptor{TrainingFileMessage::kGlobalId, "training_file", kFields};

}  // namespace training_file_table

const MessageDescriptor& TrainingFileMessage::descriptor() { return training_file_table::kDescriptor; }

TrainingFileMessage::TrainingFileMessage(MessageInit init)
    : DataMessage(training_file_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
