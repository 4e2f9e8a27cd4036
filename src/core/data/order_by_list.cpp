#include "core/data/order_by_list.h"

#include <algorithm>

namespace vadavuv::core {

namespace {

const Json* valueOf(const QueryRow& row, const std::string& key) {
  if (!row.is_object()) return nullptr;
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return nullptr;
  return &*it;
}

// <0, 0, >0 by natural order; raises for values of different or unordered kinds.
int compareValues(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_number_integer() && b.is_number_integer()) {
      const qint64 x = a.get<qint64>(), y = b.get<qint64>();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.get<double>(), y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.is_string() && b.is_string()) return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
  const auto da = dateTimeOf(a), db = dateTimeOf(b);
  if (da && db) return da->isBefore(*db) ? -1 : (da->isAfter(*db) ? 1 : 0);
  throw RowOrderError("Cannot order " + std::string(a.type_name()) + " against " + std::string(b.type_name()) +
                      " values");
}

}  // namespace

QueryRows& orderMapsBy(const QString& orderBy, ui::OrderType direction, QueryRows& rows) {
  const std::string key = orderBy.toStdString();
  const bool ascending = direction == ui::OrderType::ascending;
  std::stable_sort(rows.begin(), rows.end(), [&](const QueryRow& a, const QueryRow& b) {
    const Json* va = valueOf(a, key);
    const Json* vb = valueOf(b, key);
    if (!va || !vb) return va && !vb;  // rows with a value before rows without
    return ascending ? compareValues(*va, *vb) < 0 : compareValues(*vb, *va) < 0;
  });
  return rows;
}

}  // namespace vadavuv::core
