#include "widget_spec/order_type.h"

namespace vadavuv::ui {

QString orderTypeName(OrderType type) {
  return type == OrderType::ascending ? QStringLiteral("ascending") : QStringLiteral("descending");
}

QString toString(OrderType type) { return QStringLiteral("OrderType.") + orderTypeName(type); }

std::optional<OrderType> parseOrderType(const QString& text) {
  const QString name = text.section(QLatin1Char('.'), -1);
  if (name == QLatin1String("ascending")) return OrderType::ascending;
  if (name == QLatin1String("descending")) return OrderType::descending;
  return std::nullopt;
}

}  // namespace vadavuv::ui
