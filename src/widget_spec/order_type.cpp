/*
 * Spells a sort direction as text, either bare or with the "OrderType." prefix in front.
 */
#include "widget_spec/order_type.h"

namespace vadavuv::ui {

QString orderTypeName(OrderType type) {
  return type == OrderType::ascending ? QStringLiteral("ascending") : QStringLiteral("descending");
}

QString toString(OrderType type) { return QStringLiteral("OrderType.") + orderTypeName(type); }

}  // namespace vadavuv::ui
