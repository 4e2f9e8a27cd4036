#pragma once

#include "features/custom_scripting/model/custom_script_record.h"

#include <QWidget>

#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::custom_scripting {

class JsonTreeWidget;
class ScriptTestRun;

// The editor's output column: what a test runs on (a stored session, or a date range) and what
// the last run gave (its errors, logs and result).
class ScriptOutputPanel : public QWidget {
  Q_OBJECT

 public:
  using SessionPickerFactory =
      std::function<QWidget*(QWidget* parent, std::function<void(std::optional<QString> id)> onSelected)>;
  using SessionMap = std::function<std::optional<Json>(const QString& id)>;

  ScriptOutputPanel(const SessionPickerFactory& makeSessionPicker, SessionMap sessionMap, QWidget* parent);

  // The inputs of a test run of a script of the type.
  Json testInputs(ScriptType type) const;
  // The last 30 days up to yesterday.
  void resetDates();
  // Shows the test input of the type and the run's state.
  void render(ScriptType type, const ScriptTestRun& run);

 private:
  void addTestInputs(QVBoxLayout* column, const SessionPickerFactory& makeSessionPicker);
  void addOutputViews(QVBoxLayout* column);

  SessionMap sessionMap_;
  QString testSessionId_;
  QWidget* sessionBox_ = nullptr;
  QWidget* dateBox_ = nullptr;
  QDateEdit* startDate_ = nullptr;
  QDateEdit* endDate_ = nullptr;
  QLabel* busy_ = nullptr;
  QLabel* errors_ = nullptr;
  QLabel* logs_ = nullptr;
  QScrollArea* logsScroll_ = nullptr;
  QVBoxLayout* resultHolder_ = nullptr;
  JsonTreeWidget* resultTree_ = nullptr;
  QLabel* resultText_ = nullptr;
};

}  // namespace vadavuv::custom_scripting
