/*
 * Builds the route texts' table from their list.
 */
#include "l10n/texts/route_texts.h"

#include <iterator>

namespace vadavuv::l10n {
namespace {

// A row added to the list gets its enumerator too, keeping both in step.
constexpr TextRow kRouteTextRows[] = {
#define VADAVUV_TEXT(key, english, finnish, ...) {#key, english, finnish, "" __VA_ARGS__},
#include "l10n/texts/route_text_list.h"
#undef VADAVUV_TEXT
};

}  // namespace

const TextTable kRouteTextTable{"RouteText", kRouteTextRows, std::size(kRouteTextRows)};

}  // namespace vadavuv::l10n
