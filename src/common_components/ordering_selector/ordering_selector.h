/*
 * Declares a widget that hands the user's edits to its owner through three std::function
 * callbacks, not signals. The constructor arguments only seed the inputs, and no setter here
 * rewrites them later. An edit whose callback is not set goes unreported.
 */
#pragma once

#include "widget_spec/order_type.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvDropdownButton;
}

namespace vadavuv::ui::components {

// Row limit, ordering metric and direction of a table widget's editor. Row-limit edits reach
// the owner 500 ms after the last keystroke.
class OrderingSelector : public QWidget {
  Q_OBJECT

 public:
  OrderingSelector(std::optional<int> maxItems, std::optional<QString> orderBy,
                   std::vector<VadavuvQueryableMetric> metrics, std::optional<OrderType> orderType,
                   QWidget* parent = nullptr);
  ~OrderingSelector() override;

  void setOnMaxItemsChanged(std::function<void(std::optional<qint64>)> f) { onMaxItemsChanged_ = std::move(f); }
  void setOnOrderByChanged(std::function<void(const QString&)> f) { onOrderByChanged_ = std::move(f); }
  void setOnOrderTypeChanged(std::function<void(OrderType)> f) { onOrderTypeChanged_ = std::move(f); }

  VadavuvDropdownButton* metricPicker() const { return metricPicker_; }

 private:
  void onMaxItemsTextChanged(const QString& text);

  std::vector<VadavuvQueryableMetric> metrics_;
  // Index into metrics_ found by the constructor, -1 for none; later picks do not update it.
  int selectedMetric_ = -1;
  VadavuvDenseTextField* maxItems_;
  VadavuvDropdownButton* metricPicker_;
  VadavuvDropdownButton* orderType_;
  QTimer* debounce_;
  // The latest row-limit text; each edit overwrites it, so when debounce_ fires only the last one
  // counts.
  QString pendingText_;
  std::function<void(std::optional<qint64>)> onMaxItemsChanged_;
  std::function<void(const QString&)> onOrderByChanged_;
  std::function<void(OrderType)> onOrderTypeChanged_;
};

}  // namespace vadavuv::ui::components
