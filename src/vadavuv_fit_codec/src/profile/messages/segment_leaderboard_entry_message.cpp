/*
 * Builds the compile-time field table for segment_leaderboard_entry and hands one descriptor both
 * to descriptor() callers and to the DataMessage base at construction.
 */
#include "vadavuv_fit_codec/src/profile/messages/segment_leaderboard_entry_message.h"

namespace vadavuv::fit {

namespace segment_leaderboard_entry_table {

// The numbers are wire identifiers, not positions. FIT divides by scale, so raw segment_time 95500
// at scale 1000 reads as 95.5 s.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "name", BaseType::STRING},
    {1, "type", BaseType::ENUM},
    {2, "group_primary_key", BaseType::UINT32},
    {3, "activity_id", BaseType::UINT32},
    {4, "segment_time", BaseType::UINT32, 1000, 0, "s", "uint32"},
    {5, "activity_id_string", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{
    SegmentLeaderboardEntryMessage::kGlobalId, "segment_leaderboard_entry", kFields};

}  // namespace segment_leaderboard_entry_table

const MessageDescriptor& SegmentLeaderboardEntryMessage::descriptor() {
  return segment_leaderboard_entry_table::kDescriptor;
}

SegmentLeaderboardEntryMessage::SegmentLeaderboardEntryMessage(MessageInit init)
    : DataMessage(segment_leaderboard_entry_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
