/*
 * Holds the full layout of a segment_lap message as compile-time data: number, name, stored type,
 * scale, offset and unit of its fields, plus one sub-field that depends on the sport. The selector
 * arrays feed the sub-field, the sub-field feeds the field table, and the table feeds kDescriptor,
 * so the definitions have to stay in this order. The constructor passes kDescriptor to
 * DataMessage, and the getters in the header then find their fields by the numbers listed here.
 */
#include "vadavuv_fit_codec/src/profile/messages/segment_lap_message.h"

namespace vadavuv::fit {

namespace segment_lap_table {

// Values of the deciding field that switch the sub-field on. It is an array so that more values
// can be added without touching the reference below.
constexpr std::int64_t kTotalCyclesTotalStrokesValues[] = {2};
// The 23 is the field number of sport, not an index into kFields, where two common rows come
// first. If sport were renumbered, this number would have to change with it.
constexpr SubFieldReference kTotalCyclesTotalStrokesRefs[] = {{23, kTotalCyclesTotalStrokesValues}};
// Sport 2 makes field 10 readable as total_strokes as well as total_cycles. Both names stand for
// the same stored number; with scale 1 and offset 0, a stored 640 is 640 under either. The getter
// totalStrokes() looks the sub-field up by this exact text, so the two must be renamed together.
constexpr SubField kTotalCyclesSubFields[] = {
    {"total_strokes", BaseType::UINT32, 1, 0, kTotalCyclesTotalStrokesRefs},
};

// A value is stored / scale - offset, and rows that stop after the type have no unit or conversion
// of their own. Altitude 3000 gives 3000 / 5 - 500 = 100 m. Positions split 180 degrees into 2^31
// steps, so 1073741824 gives 90 degrees. Power phases split 360 degrees into 256 steps, so 128
// gives about 180. For start_time the scale 0.001 multiplies seconds by 1000, and the negative
// offset adds 631065600000 to move from the FIT epoch to the Unix epoch. Number 88 has no row.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    kTimestampField,
    {0, "event", BaseType::ENUM},
    {1, "event_type", BaseType::ENUM},
    {2, "start_time", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {3, "start_position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {4, "start_position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {5, "end_position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {6, "end_position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {7, "total_elapsed_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {8, "total_timer_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {9, "total_distance", BaseType::UINT32, 100, 0, "m", "uint32"},
    {10, "total_cycles", BaseType::UINT32, 1, 0, "cycles", "uint32", kTotalCyclesSubFields},
    {11, "total_calories", BaseType::UINT16, 1, 0, "kcal", "uint16"},
    {12, "total_fat_calories", BaseType::UINT16, 1, 0, "kcal", "uint16"},
    {13, "avg_speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {14, "max_speed", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {15, "avg_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {16, "max_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {17, "avg_cadence", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {18, "max_cadence", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {19, "avg_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {20, "max_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {21, "total_ascent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {22, "total_descent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {23, "sport", BaseType::ENUM},
    {24, "event_group", BaseType::UINT8},
    {25, "nec_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {26, "nec_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {27, "swc_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {28, "swc_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {29, "name", BaseType::STRING},
    {30, "normalized_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {31, "left_right_balance", BaseType::UINT16},
    {32, "sub_sport", BaseType::ENUM},
    {33, "total_work", BaseType::UINT32, 1, 0, "J", "uint32"},
    {34, "avg_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {35, "max_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {36, "gps_accuracy", BaseType::UINT8, 1, 0, "m", "uint8"},
    {37, "avg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {38, "avg_pos_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {39, "avg_neg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {40, "max_pos_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {41, "max_neg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {42, "avg_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {43, "max_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {44, "total_moving_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {45, "avg_pos_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {46, "avg_neg_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {47, "max_pos_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {48, "max_neg_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {49, "time_in_hr_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {50, "time_in_speed_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {51, "time_in_cadence_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {52, "time_in_power_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {53, "repetition_num", BaseType::UINT16},
    {54, "min_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {55, "min_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {56, "active_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {57, "wkt_step_index", BaseType::UINT16},
    {58, "sport_event", BaseType::ENUM},
    {59, "avg_left_torque_effectiveness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {60, "avg_right_torque_effectiveness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {61, "avg_left_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {62, "avg_right_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {63, "avg_combined_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {64, "status", BaseType::ENUM},
    {65, "uuid", BaseType::STRING},
    {66, "avg_fractional_cadence", BaseType::UINT8, 128, 0, "rpm", "uint8"},
    {67, "max_fractional_cadence", BaseType::UINT8, 128, 0, "rpm", "uint8"},
    {68, "total_fractional_cycles", BaseType::UINT8, 128, 0, "cycles", "uint8"},
    {69, "front_gear_shift_count", BaseType::UINT16},
    {70, "rear_gear_shift_count", BaseType::UINT16},
    {71, "time_standing", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {72, "stand_count", BaseType::UINT16},
    {73, "avg_left_pco", BaseType::SINT8, 1, 0, "mm", "sint8"},
    {74, "avg_right_pco", BaseType::SINT8, 1, 0, "mm", "sint8"},
    {75, "avg_left_power_phase", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {76, "avg_left_power_phase_peak", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {77, "avg_right_power_phase", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {78, "avg_right_power_phase_peak", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {79, "avg_power_position", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {80, "max_power_position", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {81, "avg_cadence_position", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {82, "max_cadence_position", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {83, "manufacturer", BaseType::UINT16},
    {84, "total_grit", BaseType::FLOAT32, 1, 0, "kGrit", "float32"},
    {85, "total_flow", BaseType::FLOAT32, 1, 0, "Flow", "float32"},
    {86, "avg_grit", BaseType::FLOAT32, 1, 0, "kGrit", "float32"},
    {87, "avg_flow", BaseType::FLOAT32, 1, 0, "Flow", "float32"},
    {89, "total_fractional_ascent", BaseType::UINT8, 100, 0, "m", "uint8"},
    {90, "total_fractional_descent", BaseType::UINT8, 100, 0, "m", "uint8"},
    {91, "enhanced_avg_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {92, "enhanced_max_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {93, "enhanced_min_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
};

// The global number comes from the class, so it is written in one place only. No row count is
// given either: adding a row to kFields needs no second edit here. Being constexpr, the descriptor
// needs no start-up code and can be used by other static initializers.
constexpr MessageDescriptor kDescriptor{SegmentLapMessage::kGlobalId, "segment_lap", kFields};

}  // namespace segment_lap_table

// The reference points to a constant with static storage, so callers may keep it for the whole run
// of the program.
const MessageDescriptor& SegmentLapMessage::descriptor() { return segment_lap_table::kDescriptor; }

// Binds the instance to the same descriptor that descriptor() returns. The init argument is taken
// by value and moved on, so it must not be read here afterwards.
SegmentLapMessage::SegmentLapMessage(MessageInit init) : DataMessage(segment_lap_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
