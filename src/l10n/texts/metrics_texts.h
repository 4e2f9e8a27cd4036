/*
 * Declares the MetricsText keys and the table they lead to.
 */
#pragma once

// Metrics and custom metrics (l10n/texts/metrics_text_list.h).
#include "l10n/text_key.h"

namespace vadavuv::l10n {

// Numbered from 0 in list order, so each value is also its row's index.
enum class MetricsText {
#define VADAVUV_TEXT(key, ...) key,
#include "l10n/texts/metrics_text_list.h"
#undef VADAVUV_TEXT
};

extern const TextTable kMetricsTextTable;
template <>
struct TextTableOf<MetricsText> {
  static constexpr const TextTable* table = &kMetricsTextTable;
};

}  // namespace vadavuv::l10n
