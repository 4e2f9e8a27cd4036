/*
 * Defines the sleep_assessment field table and connects it to the class through one descriptor
 * used for both lookup and construction.
 */
#include "vadavuv_fit_codec/src/profile/messages/sleep_assessment_message.h"

namespace vadavuv::fit {

namespace sleep_assessment_table {

// Numbers jump from 11 to 14, so they can't be replaced by array positions. The scores are
// unscaled bytes, for which FIT reserves 255 as "no value". Stress alone is scaled: raw 2534 / 100
// gives 25.34.
constexpr FieldDescriptor kFields[] = {
    {0, "combined_awake_score", BaseType::UINT8},
    {1, "awake_time_score", BaseType::UINT8},
    {2, "awakenings_count_score", BaseType::UINT8},
    {3, "deep_sleep_score", BaseType::UINT8},
    {4, "sleep_duration_score", BaseType::UINT8},
    {5, "light_sleep_score", BaseType::UINT8},
    {6, "overall_sleep_score", BaseType::UINT8},
    {7, "sleep_quality_score", BaseType::UINT8},
    {8, "sleep_recovery_score", BaseType::UINT8},
    {9, "rem_sleep_score", BaseType::UINT8},
    {10, "sleep_restlessness_score", BaseType::UINT8},
    {11, "awakenings_count", BaseType::UINT8},
    {14, "interruptions_score", BaseType::UINT8},
    {15, "average_stress_during_sleep", BaseType::UINT16, 100, 0},
};

constexpr MessageDescriptor kDescriptor{SleepAssessmentMessage::kGlobalId, "sleep_assessment", kFields};

}  // namespace sleep_assessment_table

const MessageDescriptor& SleepAssessmentMessage::descriptor() { return sleep_assessment_table::kDescriptor; }

SleepAssessmentMessage::SleepAssessmentMessage(MessageInit init)
    : DataMessage(sleep_assessment_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
