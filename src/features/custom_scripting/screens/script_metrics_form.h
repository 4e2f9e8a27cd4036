#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vadavuv::custom_scripting {

// The script's result metrics (each a "custom." variable with its description) and the
// pre-calculated metrics it reads ("name.lookback(days)"): their lists and the forms that add
// to them or change one of their entries.
class ScriptMetricsForm : public QWidget {
  Q_OBJECT

 public:
  explicit ScriptMetricsForm(QWidget* parent);

  const std::vector<ui::VadavuvQueryableMetric>& results() const { return results_; }
  const QStringList& preCalculated() const { return preCalculated_; }
  // Shows a script's metrics (the add form closed).
  void setMetrics(std::vector<ui::VadavuvQueryableMetric> results, QStringList preCalculated);

 Q_SIGNALS:
  // A result variable was added or removed: the metrics the script reads may change with it.
  void resultsChanged();

 private:
  // A section's title with its "+" at the end of the row.
  QToolButton* addTitleWithPlus(QVBoxLayout* column, const QString& title, const QString& action);
  void addResultMetricsForm(QVBoxLayout* column);
  void addPreCalculatedMetricsForm(QVBoxLayout* column);
  void startAddingVariable();
  void startEditingVariable(std::size_t position);
  void closeVariableForm();
  void saveVariable();
  void startAddingPreCalculated();
  void startEditingPreCalculated(int position);
  void closePreCalculatedEdit();
  void savePreCalculated();
  void render();

  std::vector<ui::VadavuvQueryableMetric> results_;
  QStringList preCalculated_;
  QWidget* variablesBox_ = nullptr;
  QToolButton* addVariable_ = nullptr;
  QLabel* variableFormTitle_ = nullptr;
  QPushButton* saveVariable_ = nullptr;
  // The entry the open form changes; none while it adds one.
  std::optional<std::size_t> editedVariable_;
  QVBoxLayout* variablesList_ = nullptr;
  QLineEdit* variableName_ = nullptr;
  QLineEdit* variableDescription_ = nullptr;
  QCheckBox* intraDay_ = nullptr;
  QCheckBox* categorizable_ = nullptr;
  QLabel* variableError_ = nullptr;
  QVBoxLayout* preList_ = nullptr;
  QLineEdit* preName_ = nullptr;
  QLineEdit* preDays_ = nullptr;
  QLabel* preError_ = nullptr;
  QLabel* preTitle_ = nullptr;
  QPushButton* savePre_ = nullptr;
  QPushButton* cancelPre_ = nullptr;
  QToolButton* addPre_ = nullptr;
  // The add or edit form of a pre-calculated metric; hidden while neither runs.
  QWidget* preBox_ = nullptr;
  std::optional<int> editedPre_;
};

}  // namespace vadavuv::custom_scripting
