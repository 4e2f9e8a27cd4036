/*
 * Sorts rows in place by the value under one key, also when the rows hold mixed types there. A
 * first pass classifies each row's value and the commonest orderable kind is picked; a second pass
 * drops the rows holding another kind, and a stable sort then compares values of that one kind.
 * Rows without a value stay and end up last in both directions.
 */
#include "core/data/order_by_list.h"

#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <array>

namespace vadavuv::core {

namespace {

// A missing key, a null and a row that is not an object all give nullptr, which means "no value"
// both to the classifying pass and to the sort.
const Json* valueOf(const QueryRow& row, const std::string& key) {
  if (!row.is_object()) return nullptr;
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return nullptr;
  return &*it;
}

// The kinds of value rows can be ordered by; one ordering holds values of one kind.
enum class OrderKind { none, number, text, dateTime, flag, unorderable };

OrderKind orderKindOf(const Json* v) {
  if (!v) return OrderKind::none;
  if (v->is_number()) return OrderKind::number;
  if (v->is_string()) return OrderKind::text;
  if (v->is_boolean()) return OrderKind::flag;
  if (dateTimeOf(*v)) return OrderKind::dateTime;
  return OrderKind::unorderable;
}

// <0, 0, >0 by natural order of two values of the same orderable kind.
int compareValues(const Json& a, const Json& b, OrderKind kind) {
  switch (kind) {
    case OrderKind::number:
      // Whole numbers are compared as integers because a double cannot tell all neighbours above
      // 2^53 apart.
      if (a.is_number_integer() && b.is_number_integer()) {
        const qint64 x = a.get<qint64>(), y = b.get<qint64>();
        return x < y ? -1 : (x > y ? 1 : 0);
      } else {
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
      }
    // Compares bytes, so case matters: "Z" comes before "a".
    case OrderKind::text: return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    case OrderKind::flag: return int(a.get<bool>()) - int(b.get<bool>());
    case OrderKind::dateTime: {
      const auto da = dateTimeOf(a), db = dateTimeOf(b);
      return da->isBefore(*db) ? -1 : (da->isAfter(*db) ? 1 : 0);
    }
    case OrderKind::none:
    case OrderKind::unorderable: break;
  }
  return 0;
}

}  // namespace

QueryRows& orderMapsBy(const QString& orderBy, ui::OrderType direction, QueryRows& rows) {
  const std::string key = orderBy.toStdString();
  // The kind most rows hold under the key (the first seen of equally common ones) orders them.
  std::vector<OrderKind> kinds;
  kinds.reserve(rows.size());
  // Indexed by OrderKind, which has six members; a further kind needs larger arrays.
  std::array<std::size_t, 6> counts{};
  std::array<std::size_t, 6> firstSeen;
  firstSeen.fill(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OrderKind k = orderKindOf(valueOf(rows[i], key));
    kinds.push_back(k);
    const auto n = static_cast<std::size_t>(k);
    ++counts[n];
    firstSeen[n] = std::min(firstSeen[n], i);
  }
  OrderKind kind = OrderKind::none;
  for (OrderKind k : {OrderKind::number, OrderKind::text, OrderKind::dateTime, OrderKind::flag}) {
    const auto n = static_cast<std::size_t>(k), best = static_cast<std::size_t>(kind);
    if (counts[n] == 0) continue;
    // For the kinds text, number, number, text both counts are 2, and text wins because it was
    // first seen at 0 and number at 1.
    if (kind == OrderKind::none || counts[n] > counts[best] || (counts[n] == counts[best] && firstSeen[n] < firstSeen[best]))
      kind = k;
  }

  // Rows whose value cannot be compared with the others' are left out, and said so.
  std::size_t skipped = 0;
  QueryRows kept;
  kept.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // When no orderable kind was found, kind is still none and only the rows without a value stay.
    if (kinds[i] == OrderKind::none || kinds[i] == kind) {
      kept.push_back(std::move(rows[i]));
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    getLogger().warning(QStringLiteral("orderMapsBy: skipped %1 of %2 rows whose \"%3\" cannot be ordered with the others")
                            .arg(skipped)
                            .arg(rows.size())
                            .arg(orderBy));
  }
  rows = std::move(kept);

  const bool ascending = direction == ui::OrderType::ascending;
  std::stable_sort(rows.begin(), rows.end(), [&](const QueryRow& a, const QueryRow& b) {
    const Json* va = valueOf(a, key);
    const Json* vb = valueOf(b, key);
    // Two rows without a value give false both ways round, so they count as equal, as the sort
    // requires of its comparison.
    if (!va || !vb) return va && !vb;  // rows with a value before rows without
    // Descending swaps the arguments and does not reverse the list, so rows with equal values keep
    // their incoming order either way.
    return ascending ? compareValues(*va, *vb, kind) < 0 : compareValues(*vb, *va, kind) < 0;
  });
  return rows;
}

}  // namespace vadavuv::core
