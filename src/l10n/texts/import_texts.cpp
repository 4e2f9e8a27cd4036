/*
 * Puts the import texts into the table that ImportText keys point at.
 */
#include "l10n/texts/import_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// Sorting these apart from the enum would give keys the wrong texts.
constexpr TextRow kImportTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/import_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kImportTextTable{"ImportText", kImportTextRows, std::size(kImportTextRows)};

}  // namespace vadavuv::l10n
