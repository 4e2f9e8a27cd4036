#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/tags/metric_chip.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;

namespace vadavuv::metrics {

// The body of "Add to dashboard" for a widget the assistant proposed: the dashboard choice
// (the first one preselected), "Cancel" and "Add".
class AddWidgetToDashboardContent : public QWidget {
  Q_OBJECT

 public:
  AddWidgetToDashboardContent(Json widgetJson, std::function<void(const Json&, const QString&)> onAdd, QStringList dashboards,
                              QWidget* parent = nullptr);

  QString selectedDashboard() const { return selected_; }
  void choose(const QString& dashboard);
  void add();
  void cancel();

 private:
  Json widget_;
  std::function<void(const Json&, const QString&)> onAdd_;
  QString selected_ = QStringLiteral("default");
  QComboBox* choice_ = nullptr;
};

using ui::VadavuvMetricChip;
using ui::VadavuvMetricChipList;

// Opens "Add to dashboard" for the widget over the context.
void showAddWidgetToDashboardDialog(QWidget* context, const Json& widget, const QStringList& dashboards,
                                    std::function<void(const Json&, const QString&)> onAdd);

}  // namespace vadavuv::metrics
