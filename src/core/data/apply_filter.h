#pragma once

#include "core/query_row.h"
#include "widget_spec/vadavuv_filter.h"

#include <QSet>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::core {

// An integration filter whose value is not text.
class FilterValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The rows that pass every filter, in order (the row maps themselves are not copied); the list
// itself when there are no filters. Integration filters ("integration", "*.integration") keep
// rows of their integrations; with `!=` they drop them instead. A filter passes when one of its
// values matches, a `!=` filter when the value differs from all of them. A row whose
// "integration" is neither text nor null is dropped and logged. Raises FilterValueError.
QueryRows applyFiltersToMaps(QueryRows rows, const std::vector<ui::VadavuvFilter>& filters);

// The positions of the rows applyFiltersToMaps keeps, ascending, the rows only read (logged and
// raised alike).
std::vector<std::size_t> rowsPassingFilters(const QueryRows& rows, const std::vector<ui::VadavuvFilter>& filters);

// The integrations that `equal` filters on "integration" name; empty for none.
QSet<QString> extractIntegrationsFromFilters(const std::vector<ui::VadavuvFilter>& filters);

// The first text value of the first `equal` filter on "type" or "training.type".
std::optional<QString> extractSportTypeFromFilters(const std::vector<ui::VadavuvFilter>& filters);

}  // namespace vadavuv::core
