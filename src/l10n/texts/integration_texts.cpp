/*
 * Makes the rows and the table for IntegrationText.
 */
#include "l10n/texts/integration_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

constexpr TextRow kIntegrationTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/integration_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

// Holds only a pointer to the rows, which have static storage and so last as long.
const TextTable kIntegrationTextTable{"IntegrationText", kIntegrationTextRows, std::size(kIntegrationTextRows)};

}  // namespace vadavuv::l10n
