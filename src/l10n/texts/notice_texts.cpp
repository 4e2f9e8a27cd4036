/*
 * Builds the table of notices from their list.
 */
#include "l10n/texts/notice_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// failureExportWorkout becomes row 0 with an empty note; windowDefaultTitle's row carries its
// note.
constexpr TextRow kNoticeTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/notice_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kNoticeTextTable{"NoticeText", kNoticeTextRows, std::size(kNoticeTextRows)};

}  // namespace vadavuv::l10n
