#pragma once

#include "features/custom_scripting/model/custom_script_record.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vadavuv::ui {
class FlowLayout;
}

namespace vadavuv::custom_scripting {

class ScriptMetricsForm;

// The script's properties: the saved scripts to load, its name (with what is wrong with it),
// its type, its result and pre-calculated metrics, and the metrics its text reads.
class ScriptPropertiesForm : public QWidget {
  Q_OBJECT

 public:
  explicit ScriptPropertiesForm(QWidget* parent);

  QString name() const;
  void setName(const QString& name);
  void setType(ScriptType type);
  // The saved scripts' names; none chosen.
  void setSavedNames(const QStringList& names);
  // -1: none chosen.
  void setSavedIndex(int index);
  void showNameError(const std::optional<QString>& error, bool shown);
  void showUsedMetrics(const QStringList& used);
  ScriptMetricsForm* metrics() const { return metrics_; }

 Q_SIGNALS:
  void savedChosen(int index);
  // The user typed in the name field.
  void nameEdited();
  void typeChosen(int index);

 private:
  QComboBox* savedChoice_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLabel* nameError_ = nullptr;
  QComboBox* typeChoice_ = nullptr;
  QLabel* fixNote_ = nullptr;
  ScriptMetricsForm* metrics_ = nullptr;
  // The title "Used metrics" over one outlined name per metric the text reads.
  QWidget* used_ = nullptr;
  ui::FlowLayout* usedChips_ = nullptr;
};

}  // namespace vadavuv::custom_scripting
