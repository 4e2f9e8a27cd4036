/*
 * Builds the shell texts' table from their list.
 */
#include "l10n/texts/shell_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kShellTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/shell_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// An index equal to size is already past the end; TextKey::row() returns null for it.
const TextTable kShellTextTable{"ShellText", kShellTextRows, std::size(kShellTextRows)};

}  // namespace vadavuv::l10n
