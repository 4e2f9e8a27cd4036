/*
 * Builds the session texts' table from their list.
 */
#include "l10n/texts/session_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// Local to this file; other code reaches the rows through the table.
constexpr TextRow kSessionTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/session_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kSessionTextTable{"SessionText", kSessionTextRows, std::size(kSessionTextRows)};

}  // namespace vadavuv::l10n
