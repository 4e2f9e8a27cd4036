/*
 * Defines the layout of dive_summary messages, with the depths, times, gas use and rates of a
 * dive, and connects it to the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/dive_summary_message.h"

namespace vadavuv::fit {

namespace dive_summary_table {

// Times do not share one scale: surface_interval is in whole seconds, while bottom_time and the
// other durations are in milliseconds, so raw 2400 means 2400 s in the first and 2.4 s in the
// second. avg_ascent_rate is the one signed row and can go below zero. Gas use is in hundredths: a
// raw avg_rmv of 1523 is 15.23 L/min.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "reference_mesg", BaseType::UINT16},
    {1, "reference_index", BaseType::UINT16},
    {2, "avg_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {3, "max_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {4, "surface_interval", BaseType::UINT32, 1, 0, "s", "uint32"},
    {5, "start_cns", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {6, "end_cns", BaseType::UINT8, 1, 0, "percent", "uint8"},
    {7, "start_n2", BaseType::UINT16, 1, 0, "percent", "uint16"},
    {8, "end_n2", BaseType::UINT16, 1, 0, "percent", "uint16"},
    {9, "o2_toxicity", BaseType::UINT16, 1, 0, "OTUs", "uint16"},
    {10, "dive_number", BaseType::UINT32},
    {11, "bottom_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {12, "avg_pressure_sac", BaseType::UINT16, 100, 0, "bar/min", "uint16"},
    {13, "avg_volume_sac", BaseType::UINT16, 100, 0, "L/min", "uint16"},
    {14, "avg_rmv", BaseType::UINT16, 100, 0, "L/min", "uint16"},
    {15, "descent_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {16, "ascent_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {17, "avg_ascent_rate", BaseType::SINT32, 1000, 0, "m/s", "sint32"},
    {22, "avg_descent_rate", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {23, "max_ascent_rate", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {24, "max_descent_rate", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {25, "hang_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{DiveSummaryMessage::kGlobalId, "dive_summary", kFields};

}  // namespace dive_summary_table

const MessageDescriptor& DiveSummaryMessage::descriptor() { return dive_summary_table::kDescriptor; }

DiveSummaryMessage::DiveSummaryMessage(MessageInit init)
    : DataMessage(dive_summary_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
