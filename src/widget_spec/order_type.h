/*
 * Declares the two sort directions and the functions that turn them into text.
 */
#pragma once

#include <QString>

#include <optional>

namespace vadavuv::ui {

enum class OrderType { ascending, descending };

// "ascending" / "descending".
QString orderTypeName(OrderType type);
// "OrderType.ascending".
QString toString(OrderType type);

}  // namespace vadavuv::ui
