#pragma once

#include "core/query_row.h"
#include "vadavuv_ui_library/common/models/order_type.h"

#include <stdexcept>

namespace vadavuv::core {

// Two rows' values under the ordering key cannot be compared (a number and a text, booleans).
class RowOrderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Orders the rows in place by their value under orderBy and returns them. Rows without a value
// (missing or null) go last in both directions; numbers compare numerically, text by code
// point, date-times by instant. Rows with equal values keep their order. Raises RowOrderError.
QueryRows& orderMapsBy(const QString& orderBy, ui::OrderType direction, QueryRows& rows);

}  // namespace vadavuv::core
