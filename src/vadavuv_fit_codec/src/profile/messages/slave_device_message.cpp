/*
 * Defines the slave_device table, in which the meaning of the product number depends on the
 * manufacturer field.
 */
#include "vadavuv_fit_codec/src/profile/messages/slave_device_message.h"

namespace vadavuv::fit {

namespace slave_device_table {

// Each reference pairs field number 0, the manufacturer, with the values that select a subfield.
// Manufacturer 263 selects favero_product and 15 selects garmin_product; a value in neither list,
// such as 2, leaves plain product.
constexpr std::int64_t kFaveroProductValues[] = {263};
constexpr SubFieldReference kFaveroProductRefs[] = {{0, kFaveroProductValues}};
constexpr std::int64_t kGarminProductValues[] = {1, 15, 13, 89};
constexpr SubFieldReference kGarminProductRefs[] = {{0, kGarminProductValues}};
constexpr SubField kProductSubFields[] = {
    {"favero_product", BaseType::UINT16, 1, 0, kFaveroProductRefs},
    {"garmin_product", BaseType::UINT16, 1, 0, kGarminProductRefs},
};

constexpr FieldDescriptor kFields[] = {
    {0, "manufacturer", BaseType::UINT16},
    {1, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
};

constexpr MessageDescriptor kDescriptor{SlaveDeviceMessage::kGlobalId, "slave_device", kFields};

}  // namespace slave_device_table

const MessageDescriptor& SlaveDeviceMessage::descriptor() { return slave_device_table::kDescriptor; }

SlaveDeviceMessage::SlaveDeviceMessage(MessageInit init)
    : DataMessage(slave_device_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
