#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::ui::components {

struct MetricPickerTexts;

// Body of the metric picker's phone sheet: a title, a search over the keys and the list. A tap
// remembers the metric and tells the sheet to close; the picker reports it afterwards.
class MobileBottomSheetContent : public QWidget {
  Q_OBJECT

 public:
  MobileBottomSheetContent(QString title, std::vector<VadavuvQueryableMetric> items,
                           std::optional<VadavuvQueryableMetric> selectedMetric, const QString& initialSearchText,
                           const MetricPickerTexts& texts, QWidget* parent = nullptr);

  void setOnPicked(std::function<void(const VadavuvQueryableMetric&)> onPicked) { onPicked_ = std::move(onPicked); }
  const std::optional<VadavuvQueryableMetric>& pickedMetric() const { return picked_; }

  VadavuvDenseTextField* searchField() const { return search_; }
  QListWidget* list() const { return list_; }
  QString emptyTitle() const;
  bool showsEmptyState() const;
  void tapRow(int row);

 private:
  void applyFilter(const QString& text);

  std::vector<VadavuvQueryableMetric> items_;
  std::optional<VadavuvQueryableMetric> selected_;
  std::vector<VadavuvQueryableMetric> filtered_;
  std::optional<VadavuvQueryableMetric> picked_;
  std::function<void(const VadavuvQueryableMetric&)> onPicked_;
  QString emptyTitleText_, emptyMessageText_, noMatchTitle_, noMatchMessage_;
  VadavuvDenseTextField* search_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyMessage_ = nullptr;
};

}  // namespace vadavuv::ui::components
