#pragma once

#include "core/query_row.h"
#include "widget_spec/order_type.h"

namespace vadavuv::core {

// Orders the rows in place by their value under orderBy and returns them. Rows without a value
// (missing or null) go last in both directions; numbers compare numerically, text by code
// point, date-times by instant, false before true. The values of one ordering are of one kind,
// the kind most rows hold; rows holding another kind (or a list or map) cannot be placed among
// them and are left out, with a warning. Rows with equal values keep their order.
QueryRows& orderMapsBy(const QString& orderBy, ui::OrderType direction, QueryRows& rows);

}  // namespace vadavuv::core
