#pragma once

#include "common_components/queryable_metrics_dropdown/metric_picker_texts.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;

namespace vadavuv::core {
class QueryableMetricsProvider;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::ui::components {

// Frame of the closed field; absent: a 1-px outline in on-surface at 20 %, radius 6.
struct MetricFieldDecoration {
  QColor border;
  double borderWidth = 1;
  double radius = 6;
};

struct QueryableMetricsDropdownOptions {
  std::optional<VadavuvQueryableMetric> selectedMetric;
  std::function<void(const VadavuvQueryableMetric&)> onChanged;
  // Placeholder of the closed field and title of the phone sheet ("Metric", "Add column").
  QString label;
  bool showLabelAbove = false;
  // Width of the closed field, 260 when absent; infinity fills the row.
  std::optional<double> width;
  // The metrics offered; absent: those of the application's metrics provider.
  std::optional<std::vector<VadavuvQueryableMetric>> items;
  std::optional<MetricFieldDecoration> decoration;
};

// The one metric picker of the editors: a closed field showing the chosen key that opens a
// searchable popover (desktop) or a bottom sheet (phone-sized window). It keeps no selection:
// each pick goes to onChanged and the owner passes the choice back with setSelectedMetric.
class QueryableMetricsDropdown : public QWidget {
  Q_OBJECT

 public:
  explicit QueryableMetricsDropdown(QueryableMetricsDropdownOptions options, QWidget* parent = nullptr);
  ~QueryableMetricsDropdown() override;

  void setSelectedMetric(std::optional<VadavuvQueryableMetric> metric);
  const std::optional<VadavuvQueryableMetric>& selectedMetric() const { return options_.selectedMetric; }
  const std::optional<MetricFieldDecoration>& decoration() const { return options_.decoration; }
  // Takes effect on the next opening.
  void setItems(std::optional<std::vector<VadavuvQueryableMetric>> items);

  // The closed field's text: the chosen metric's name, else the label; and the chosen key.
  QString shownText() const;
  QString shownKey() const;
  QWidget* field() const { return field_; }
  // A tap on the closed field: the sheet on a phone-sized window, else toggles the popover.
  void tapField();
  void openPopover();
  void closePopover();
  bool isPopoverOpen() const;
  QFrame* popover() const { return popover_; }
  VadavuvDenseTextField* searchField() const { return search_; }
  QListWidget* list() const { return list_; }
  QLabel* sidePanel() const { return description_; }
  QWidget* emptyState() const { return empty_; }
  QString emptyTitle() const;
  const std::vector<PickerRow>& rows() const { return rows_; }
  QString query() const { return query_; }
  // The row's background in force (invalid: none).
  QColor rowBackground(int row) const;
  // A tap on a popover row (header rows are ignored).
  void tapRow(int row);
  void hoverRow(int row);
  // The metrics resolved now (owner's list or provider).
  std::vector<VadavuvQueryableMetric> resolveAllItems() const;

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildField();
  void buildPopover();
  void updateFilteredItems(const QString& query);
  void rebuildList();
  void refreshRowLooks();
  void setHighlight(int row);
  void handleSelection(const VadavuvQueryableMetric& metric);
  void handlePopoverOpened();
  void jumpAfterOpening();
  void showMobileBottomSheet();
  void attachProvider();
  core::QueryableMetricsProvider* provider() const;
  bool handleKey(int key);

  QueryableMetricsDropdownOptions options_;
  QPointer<core::QueryableMetricsProvider> attached_;
  QLabel* labelAbove_ = nullptr;
  QWidget* field_ = nullptr;
  QFrame* popover_ = nullptr;
  VadavuvDenseTextField* search_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QListWidget* list_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyMessage_ = nullptr;
  QWidget* side_ = nullptr;
  QLabel* description_ = nullptr;
  QTimer* scrollTimer_ = nullptr;
  std::vector<VadavuvQueryableMetric> filtered_;
  std::vector<PickerRow> rows_;
  QString query_;
  int highlighted_ = -1;
  double savedScrollOffset_ = 0.0;
  bool narrowPopover_ = false;
};

}  // namespace vadavuv::ui::components
