/*
 * Builds the metrics texts' table from their list.
 */
#include "l10n/texts/metrics_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// A note must be a string literal, since it is joined to "".
constexpr TextRow kMetricsTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/metrics_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kMetricsTextTable{"MetricsText", kMetricsTextRows, std::size(kMetricsTextRows)};

}  // namespace vadavuv::l10n
