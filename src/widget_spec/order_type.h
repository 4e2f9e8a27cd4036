#pragma once

#include <QString>

#include <optional>

namespace vadavuv::ui {

enum class OrderType { ascending, descending };

// "ascending" / "descending".
QString orderTypeName(OrderType type);
// "OrderType.ascending"; parse accepts the qualified and the bare name.
QString toString(OrderType type);
std::optional<OrderType> parseOrderType(const QString& text);

}  // namespace vadavuv::ui
