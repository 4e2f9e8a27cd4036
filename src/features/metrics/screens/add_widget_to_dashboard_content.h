#pragma once

#include "utils/json.h"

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

// A metric's name on a faint box of its domain's colour.
class VadavuvMetricChip : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvMetricChip(QString metric, double scale = 1.0, QWidget* parent = nullptr);
  QString metric() const { return metric_; }
  QColor color() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString metric_;
  double scale_;
};

// Chips that flow and wrap.
class VadavuvMetricChipList : public QWidget {
  Q_OBJECT

 public:
  VadavuvMetricChipList(const QStringList& variables, double scale = 1.1, int spacing = 6, int runSpacing = 6,
                        QWidget* parent = nullptr);
};

// Opens "Add to dashboard" for the widget over the context.
void showAddWidgetToDashboardDialog(QWidget* context, const Json& widget, const QStringList& dashboards,
                                    std::function<void(const Json&, const QString&)> onAdd);

}  // namespace vadavuv::metrics
