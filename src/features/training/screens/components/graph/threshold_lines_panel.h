#pragma once

#include "features/training/model/threshold_line.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace vadavuv::training {

class GraphSettingsNotifier;

// The add/edit form of one threshold line: variable, label, value, colour, line style and the
// variable's quick presets.
class ThresholdLineDialog : public QDialog {
  Q_OBJECT

 public:
  ThresholdLineDialog(QStringList availableVariables, std::optional<ThresholdLine> line, QWidget* parent = nullptr);

  QLineEdit* valueField() const { return valueField_; }
  const QColor& selectedColor() const { return selectedColor_; }
  void selectColor(const QColor& color);
  void selectLineStyle(LineStyle style);
  void selectVariable(const QString& key);

  bool validate();
  // The line the form describes when it is valid (the dialog closes with it), else none.
  std::optional<ThresholdLine> submit();
  const std::optional<ThresholdLine>& result() const { return result_; }

 private:
  void rebuildPresets();
  void showErrors();

  QStringList availableVariables_;
  std::optional<ThresholdLine> line_;
  QLineEdit* labelField_;
  QLineEdit* valueField_;
  QComboBox* variableField_;
  QLabel* labelErrorText_;
  QLabel* valueErrorText_;
  QWidget* presets_;
  QVBoxLayout* presetsLayout_;
  QString selectedVariable_;
  QColor selectedColor_;
  LineStyle selectedLineStyle_ = LineStyle::dashed;
  std::optional<QString> labelError_;
  std::optional<QString> valueError_;
  std::optional<ThresholdLine> result_;
};

std::optional<ThresholdLine> showAddThresholdLineDialog(const QStringList& availableVariables, QWidget* context);
std::optional<ThresholdLine> showEditThresholdLineDialog(const QStringList& availableVariables, QWidget* context,
                                                         const ThresholdLine& line);

// The list of a graph's threshold lines with their switch, add, edit, delete and clear.
class ThresholdLinesPanel : public QWidget {
  Q_OBJECT

 public:
  struct Dialogs {
    std::function<std::optional<ThresholdLine>(const QStringList&, QWidget*)> add = showAddThresholdLineDialog;
    std::function<std::optional<ThresholdLine>(const QStringList&, QWidget*, const ThresholdLine&)> edit =
        showEditThresholdLineDialog;
    // Asks the question of a destructive action; true to go on.
    std::function<bool(QWidget*, const QString& title, const QString& text, const QString& confirm)> confirm;
  };

  ThresholdLinesPanel(QStringList availableVariables, GraphSettingsNotifier* settings, QWidget* parent = nullptr);
  void setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

  void addThreshold();
  void editThreshold(const ThresholdLine& line);
  void deleteThreshold(const ThresholdLine& line);
  void clearAll();

 Q_SIGNALS:
  void closeRequested();

 private:
  void rebuild();

  QStringList availableVariables_;
  GraphSettingsNotifier* settings_;
  Dialogs dialogs_;
  QVBoxLayout* list_;
};

void showThresholdLinesPanel(const QStringList& availableVariables, GraphSettingsNotifier* settings, QWidget* context);

}  // namespace vadavuv::training
