/*
 * Describes device_info messages, including two fields whose meaning depends on another field in
 * the same message. The sub-field tables are built from the bottom up: value lists, then
 * references, then sub-fields, then the field rows that point to them. The finished descriptor
 * reaches DataMessage through the constructor, and the header's getters rely on its numbers and
 * names.
 */
#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"

namespace vadavuv::fit {

namespace device_info_table {

// A reference pairs a field number with the values that select a sub-field. Here, ble_device_type
// applies when field 25 (source_type) is 3.
constexpr std::int64_t kDeviceTypeBleDeviceTypeValues[] = {3};
constexpr SubFieldReference kDeviceTypeBleDeviceTypeRefs[] = {{25, kDeviceTypeBleDeviceTypeValues}};
constexpr std::int64_t kDeviceTypeAntplusDeviceTypeValues[] = {1};
constexpr SubFieldReference kDeviceTypeAntplusDeviceTypeRefs[] = {{25, kDeviceTypeAntplusDeviceTypeValues}};
constexpr std::int64_t kDeviceTypeAntDeviceTypeValues[] = {0};
constexpr SubFieldReference kDeviceTypeAntDeviceTypeRefs[] = {{25, kDeviceTypeAntDeviceTypeValues}};
constexpr std::int64_t kDeviceTypeLocalDeviceTypeValues[] = {5};
constexpr SubFieldReference kDeviceTypeLocalDeviceTypeRefs[] = {{25, kDeviceTypeLocalDeviceTypeValues}};
// The selecting values 3, 1, 0 and 5 do not overlap, so at most one reading of device_type fits a
// given source_type.
constexpr SubField kDeviceTypeSubFields[] = {
    {"ble_device_type", BaseType::UINT8, 1, 0, kDeviceTypeBleDeviceTypeRefs},
    {"antplus_device_type", BaseType::UINT8, 1, 0, kDeviceTypeAntplusDeviceTypeRefs},
    {"ant_device_type", BaseType::UINT8, 1, 0, kDeviceTypeAntDeviceTypeRefs},
    {"local_device_type", BaseType::UINT8, 1, 0, kDeviceTypeLocalDeviceTypeRefs},
};
constexpr std::int64_t kProductFaveroProductValues[] = {263};
constexpr SubFieldReference kProductFaveroProductRefs[] = {{2, kProductFaveroProductValues}};
// One list may hold several alternatives: a manufacturer (field 2) equal to 1, 15, 13 or 89
// selects garmin_product, while 263 selects favero_product.
constexpr std::int64_t kProductGarminProductValues[] = {1, 15, 13, 89};
constexpr SubFieldReference kProductGarminProductRefs[] = {{2, kProductGarminProductValues}};
constexpr SubField kProductSubFields[] = {
    {"favero_product", BaseType::UINT16, 1, 0, kProductFaveroProductRefs},
    {"garmin_product", BaseType::UINT16, 1, 0, kProductGarminProductRefs},
};

// device_type refers to source_type, which stands much later in the table; the link goes by field
// number, not by row order. Rows with sub-fields pass empty unit and type strings just to reach
// that last argument.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "device_index", BaseType::UINT8},
    {1, "device_type", BaseType::UINT8, 1, 0, "", "", kDeviceTypeSubFields},
    {2, "manufacturer", BaseType::UINT16},
    {3, "serial_number", BaseType::UINT32Z},
    {4, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
    {5, "software_version", BaseType::UINT16, 100, 0},
    {6, "hardware_version", BaseType::UINT8},
    {7, "cum_operating_time", BaseType::UINT32, 1, 0, "s", "uint32"},
    {10, "battery_voltage", BaseType::UINT16, 256, 0, "V", "uint16"},
    {11, "battery_status", BaseType::UINT8},
    {18, "sensor_position", BaseType::ENUM},
    {19, "descriptor", BaseType::STRING},
    {20, "ant_transmission_type", BaseType::UINT8Z},
    {21, "ant_device_number", BaseType::UINT16Z},
    {22, "ant_network", BaseType::ENUM},
    {25, "source_type", BaseType::ENUM},
    {27, "product_name", BaseType::STRING},
    {32, "battery_level", BaseType::UINT8, 1, 0, "%", "uint8"},
};

constexpr MessageDescriptor kDescriptor{DeviceInfoMessage::kGlobalId, "device_info", kFields};

}  // namespace device_info_table

const MessageDescriptor& DeviceInfoMessage::descriptor() { return device_info_table::kDescriptor; }

DeviceInfoMessage::DeviceInfoMessage(MessageInit init) : DataMessage(device_info_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
