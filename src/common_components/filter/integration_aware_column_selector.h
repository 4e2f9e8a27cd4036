#pragma once

#include "data/domain_type/domain_type.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::ui::components {

class QueryableMetricsDropdown;
class ColumnChip;

enum class IntegrationMethod { oauth };
// A connected integration ("polar", "garmin", "oura") and how it connects.
struct IntegrationWithMethod {
  QString name;
  IntegrationMethod method = IntegrationMethod::oauth;
};

// The column picker of a table widget's editor: offers the domain's catalogue metrics that
// Polar, Garmin or Oura supply (and the tags column for training tables), shows the chosen
// columns as chips (required ones first and not removable) and hands every new list upwards.
// It holds no state: everything comes from its parameters.
class IntegrationAwareColumnSelector : public QWidget {
  Q_OBJECT

 public:
  using ColumnsChanged = std::function<void(const QStringList&)>;
  IntegrationAwareColumnSelector(db::DomainType domain, QStringList selectedColumns, ColumnsChanged onColumnsChanged,
                                 QStringList requiredColumns, QWidget* parent = nullptr);

  // The owner's next list of columns.
  void setSelectedColumns(QStringList columns);
  const QStringList& selectedColumns() const { return selected_; }

  std::vector<VadavuvQueryableMetric> getAvailableColumns(const std::vector<IntegrationWithMethod>& integrations) const;
  QueryableMetricsDropdown* picker() const { return picker_; }
  // The chips in their order, with their columns.
  std::vector<ColumnChip*> chips() const;
  QString columnChipLabel(const QString& column) const;
  void addColumn(const VadavuvQueryableMetric& metric);
  void removeColumn(const QString& column);

  // The fixed integrations the selector works with.
  static std::vector<IntegrationWithMethod> connectedIntegrations();
  // The tags column offered to training tables.
  static VadavuvQueryableMetric tagsColumn();

 private:
  void rebuildChips();

  db::DomainType domain_;
  QStringList selected_;
  ColumnsChanged onColumnsChanged_;
  QStringList required_;
  std::vector<VadavuvQueryableMetric> offered_;
  QueryableMetricsDropdown* picker_ = nullptr;
  QWidget* chipBox_ = nullptr;
};

// "Start time of the training session" -> "Start time"; long texts cut to 37 characters and "...".
QString shortMetricDescription(const QString& description);

}  // namespace vadavuv::ui::components
