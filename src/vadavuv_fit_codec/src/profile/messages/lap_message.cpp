/*
 * Defines the field table of lap and hands it to the DataMessage base, which every LapMessage is
 * built on. Three fields, total_cycles, avg_cadence and max_cadence, change name with the sport of
 * the lap. For these, small constant tables are chained from the bottom up: a list of sport
 * values, a reference that ties the list to field 25, and a subfield that carries the new name.
 * Each level refers to the one before, so they must be declared in this order and ahead of
 * kFields.
 */
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"

namespace vadavuv::fit {

namespace lap_table {

// Sport values under which total_cycles is read as strides. They must not overlap the stroke list
// below, or two subfields would match the same lap.
constexpr std::int64_t kTotalCyclesTotalStridesValues[] = {1, 11};
// 25 is the field number of sport in kFields, not a position in the array. The subfield applies
// when the sport stored in the same message is one of the listed values.
constexpr SubFieldReference kTotalCyclesTotalStridesRefs[] = {{25, kTotalCyclesTotalStridesValues}};
// Sport values under which total_cycles is read as strokes; a new sport goes in this list or the
// stride list, not both.
constexpr std::int64_t kTotalCyclesTotalStrokesValues[] = {2, 5, 15, 37};
// Tests the same field 25 as the stride reference, so one sport value decides between the two
// names.
constexpr SubFieldReference kTotalCyclesTotalStrokesRefs[] = {{25, kTotalCyclesTotalStrokesValues}};
// Both entries keep the type and scale of total_cycles, so only the name changes and not the
// number. With raw 5000, sport 1 gives total_strides 5000 and sport 2 gives total_strokes 5000;
// sport 0 is in neither list, so the value stays total_cycles.
constexpr SubField kTotalCyclesSubFields[] = {
    {"total_strides", BaseType::UINT32, 1, 0, kTotalCyclesTotalStridesRefs},
    {"total_strokes", BaseType::UINT32, 1, 0, kTotalCyclesTotalStrokesRefs},
};
// A shorter list than the one for strides: with sport 11 total_cycles becomes total_strides, but
// avg_cadence keeps its own name.
constexpr std::int64_t kAvgCadenceAvgRunningCadenceValues[] = {1};
// Depends on field 25 as well, so a lap without a sport value has nothing to match and keeps
// avg_cadence.
constexpr SubFieldReference kAvgCadenceAvgRunningCadenceRefs[] = {{25, kAvgCadenceAvgRunningCadenceValues}};
// Matches avg_cadence in type and scale, so raw 85 is 85 under either name; strides are not
// doubled into steps here.
constexpr SubField kAvgCadenceSubFields[] = {
    {"avg_running_cadence", BaseType::UINT8, 1, 0, kAvgCadenceAvgRunningCadenceRefs},
};
// Holds the same value as the average list; change both together, or one lap would show a running
// average beside a plain maximum.
constexpr std::int64_t kMaxCadenceMaxRunningCadenceValues[] = {1};
// Points at sport again, so the average and the maximum switch names on the same condition.
constexpr SubFieldReference kMaxCadenceMaxRunningCadenceRefs[] = {{25, kMaxCadenceMaxRunningCadenceValues}};
// Same type and scale as max_cadence, so the switch leaves the number as it is.
constexpr SubField kMaxCadenceSubFields[] = {
    {"max_running_cadence", BaseType::UINT8, 1, 0, kMaxCadenceMaxRunningCadenceRefs},
};

// Field numbers have gaps (26 is followed by 32), so find an entry by its number, not its index. A
// real value is raw / scale - offset. For start_time, raw 1000 / 0.001 + 631065600000 gives
// 631066600000 Unix ms, which moves FIT seconds to the Unix epoch. For altitude, raw 3000 / 5 -
// 500 gives 100 m, so heights down to -500 m fit an unsigned type. Power phase packs a circle into
// a byte: raw 64 / 0.7111111 gives 90 degrees. Fractional fields add to their whole partners:
// avg_cadence 85 with raw 64 / 128 makes 85.5 rpm.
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
    {17, "avg_cadence", BaseType::UINT8, 1, 0, "rpm", "uint8", kAvgCadenceSubFields},
    {18, "max_cadence", BaseType::UINT8, 1, 0, "rpm", "uint8", kMaxCadenceSubFields},
    {19, "avg_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {20, "max_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {21, "total_ascent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {22, "total_descent", BaseType::UINT16, 1, 0, "m", "uint16"},
    {23, "intensity", BaseType::ENUM},
    {24, "lap_trigger", BaseType::ENUM},
    {25, "sport", BaseType::ENUM},
    {26, "event_group", BaseType::UINT8},
    {32, "num_lengths", BaseType::UINT16, 1, 0, "lengths", "uint16"},
    {33, "normalized_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {34, "left_right_balance", BaseType::UINT16},
    {35, "first_length_index", BaseType::UINT16},
    {37, "avg_stroke_distance", BaseType::UINT16, 100, 0, "m", "uint16"},
    {38, "swim_stroke", BaseType::ENUM},
    {39, "sub_sport", BaseType::ENUM},
    {40, "num_active_lengths", BaseType::UINT16, 1, 0, "lengths", "uint16"},
    {41, "total_work", BaseType::UINT32, 1, 0, "J", "uint32"},
    {42, "avg_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {43, "max_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {44, "gps_accuracy", BaseType::UINT8, 1, 0, "m", "uint8"},
    {45, "avg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {46, "avg_pos_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {47, "avg_neg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {48, "max_pos_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {49, "max_neg_grade", BaseType::SINT16, 100, 0, "%", "sint16"},
    {50, "avg_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {51, "max_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {52, "total_moving_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {53, "avg_pos_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {54, "avg_neg_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {55, "max_pos_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {56, "max_neg_vertical_speed", BaseType::SINT16, 1000, 0, "m/s", "sint16"},
    {57, "time_in_hr_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {58, "time_in_speed_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {59, "time_in_cadence_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {60, "time_in_power_zone", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {61, "repetition_num", BaseType::UINT16},
    {62, "min_altitude", BaseType::UINT16, 5, 500, "m", "uint16"},
    {63, "min_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {71, "wkt_step_index", BaseType::UINT16},
    {74, "opponent_score", BaseType::UINT16},
    {75, "stroke_count", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {76, "zone_count", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {77, "avg_vertical_oscillation", BaseType::UINT16, 10, 0, "mm", "uint16"},
    {78, "avg_stance_time_percent", BaseType::UINT16, 100, 0, "percent", "uint16"},
    {79, "avg_stance_time", BaseType::UINT16, 10, 0, "ms", "uint16"},
    {80, "avg_fractional_cadence", BaseType::UINT8, 128, 0, "rpm", "uint8"},
    {81, "max_fractional_cadence", BaseType::UINT8, 128, 0, "rpm", "uint8"},
    {82, "total_fractional_cycles", BaseType::UINT8, 128, 0, "cycles", "uint8"},
    {83, "player_score", BaseType::UINT16},
    {84, "avg_total_hemoglobin_conc", BaseType::UINT16, 100, 0, "g/dL", "uint16"},
    {85, "min_total_hemoglobin_conc", BaseType::UINT16, 100, 0, "g/dL", "uint16"},
    {86, "max_total_hemoglobin_conc", BaseType::UINT16, 100, 0, "g/dL", "uint16"},
    {87, "avg_saturated_hemoglobin_percent", BaseType::UINT16, 10, 0, "%", "uint16"},
    {88, "min_saturated_hemoglobin_percent", BaseType::UINT16, 10, 0, "%", "uint16"},
    {89, "max_saturated_hemoglobin_percent", BaseType::UINT16, 10, 0, "%", "uint16"},
    {91, "avg_left_torque_effectiveness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {92, "avg_right_torque_effectiveness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {93, "avg_left_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {94, "avg_right_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {95, "avg_combined_pedal_smoothness", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {98, "time_standing", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {99, "stand_count", BaseType::UINT16},
    {100, "avg_left_pco", BaseType::SINT8, 1, 0, "mm", "sint8"},
    {101, "avg_right_pco", BaseType::SINT8, 1, 0, "mm", "sint8"},
    {102, "avg_left_power_phase", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {103, "avg_left_power_phase_peak", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {104, "avg_right_power_phase", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {105, "avg_right_power_phase_peak", BaseType::UINT8, 0.7111111, 0, "degrees", "uint8"},
    {106, "avg_power_position", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {107, "max_power_position", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {108, "avg_cadence_position", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {109, "max_cadence_position", BaseType::UINT8, 1, 0, "rpm", "uint8"},
    {110, "enhanced_avg_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {111, "enhanced_max_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {112, "enhanced_avg_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {113, "enhanced_min_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {114, "enhanced_max_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {115, "avg_lev_motor_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {116, "max_lev_motor_power", BaseType::UINT16, 1, 0, "watts", "uint16"},
    {117, "lev_battery_consumption", BaseType::UINT8, 2, 0, "percent", "uint8"},
    {118, "avg_vertical_ratio", BaseType::UINT16, 100, 0, "percent", "uint16"},
    {119, "avg_stance_time_balance", BaseType::UINT16, 100, 0, "percent", "uint16"},
    {120, "avg_step_length", BaseType::UINT16, 10, 0, "mm", "uint16"},
    {121, "avg_vam", BaseType::UINT16, 1000, 0, "m/s", "uint16"},
    {122, "avg_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {123, "max_depth", BaseType::UINT32, 1000, 0, "m", "uint32"},
    {124, "min_temperature", BaseType::SINT8, 1, 0, "C", "sint8"},
    {136, "enhanced_avg_respiration_rate", BaseType::UINT16, 100, 0, "Breaths/min", "uint16"},
    {137, "enhanced_max_respiration_rate", BaseType::UINT16, 100, 0, "Breaths/min", "uint16"},
    {147, "avg_respiration_rate", BaseType::UINT8},
    {148, "max_respiration_rate", BaseType::UINT8},
    {149, "total_grit", BaseType::FLOAT32, 1, 0, "kGrit", "float32"},
    {150, "total_flow", BaseType::FLOAT32, 1, 0, "Flow", "float32"},
    {151, "jump_count", BaseType::UINT16},
    {153, "avg_grit", BaseType::FLOAT32, 1, 0, "kGrit", "float32"},
    {154, "avg_flow", BaseType::FLOAT32, 1, 0, "Flow", "float32"},
    {156, "total_fractional_ascent", BaseType::UINT8, 100, 0, "m", "uint8"},
    {157, "total_fractional_descent", BaseType::UINT8, 100, 0, "m", "uint8"},
    {158, "avg_core_temperature", BaseType::UINT16, 100, 0, "C", "uint16"},
    {159, "min_core_temperature", BaseType::UINT16, 100, 0, "C", "uint16"},
    {160, "max_core_temperature", BaseType::UINT16, 100, 0, "C", "uint16"},
};

// Takes the id from the class, so the number is written once, in the header. It refers to kFields
// and must follow it.
constexpr MessageDescriptor kDescriptor{LapMessage::kGlobalId, "lap", kFields};

}  // namespace lap_table

// Gives out a reference to a constant with static storage, so it stays valid for the whole program
// and can be used without a LapMessage.
const MessageDescriptor& LapMessage::descriptor() { return lap_table::kDescriptor; }

// init is taken by value and moved on, so a caller that passes a temporary avoids a copy; init
// must not be used after the move.
LapMessage::LapMessage(MessageInit init) : DataMessage(lap_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
