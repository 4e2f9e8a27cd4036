/*
 * Builds the settings texts' table from their list.
 */
#include "l10n/texts/settings_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// The macro is undefined after the include, so another expansion can define it differently.
constexpr TextRow kSettingsTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/settings_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kSettingsTextTable{"SettingsText", kSettingsTextRows, std::size(kSettingsTextRows)};

}  // namespace vadavuv::l10n
