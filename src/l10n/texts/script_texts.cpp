/*
 * Builds the table a ScriptText key is looked up in.
 */
#include "l10n/texts/script_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kScriptTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/script_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// The area name is a plain string, so renaming the enum does not change it.
const TextTable kScriptTextTable{"ScriptText", kScriptTextRows, std::size(kScriptTextRows)};

}  // namespace vadavuv::l10n
