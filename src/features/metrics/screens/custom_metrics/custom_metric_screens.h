#pragma once

#include "features/metrics/custom_metrics/custom_metric.h"
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"

#include <map>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;
class QStackedLayout;
class QTimeEdit;
class QVBoxLayout;

namespace vadavuv::ui::components {
class FilterInput;
}

namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvTextField;
}

namespace vadavuv::metrics {

class CustomMetricTextInput;

// A stored training session a manual value can belong to.
struct ManualInputSessionChoice {
  QString id;
  QString type;
  QDateTime startTime;
};

// What the custom-metric screens work with.
struct CustomMetricScreenServices {
  std::shared_ptr<CustomMetricsNotifier> notifier;
  CustomMetricUseCases useCases;
  std::shared_ptr<db::Database> database;
  // The catalogue's metric names (suggested and drawn in formulas).
  QStringList catalogue;
  std::function<QDateTime()> now;
  // Every stored training session, newest first; none: the session tab lists none.
  std::function<std::vector<ManualInputSessionChoice>()> readSessions;
};

// One row per metric: the name, what it is, and its actions. Every action goes to a callback.
class CustomMetricList : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const CustomMetric&)> onEdit;
    std::function<void(const CustomMetric&)> onDelete;  // after the user confirmed
    std::function<void(const CustomMetric&)> onAddManualInputValue;
    std::function<void(const CustomMetric&)> onViewManualInputValues;
  };
  CustomMetricList(const std::vector<CustomMetric>& metrics, Callbacks callbacks, QWidget* parent = nullptr);

  static QString subtitleOf(const CustomMetric& metric);
  int rowCount() const { return static_cast<int>(rows_.size()); }
  QWidget* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  // Asks "Delete Custom Metric" and deletes on yes.
  void requestDelete(const CustomMetric& metric);

 private:
  Callbacks callbacks_;
  std::vector<QWidget*> rows_;
};

// The add-or-edit form: name, kind, value type (manual input) or formula (calculation). Saves
// through the use cases and only then reports the metric, so its owner never stores it again.
class AddOrUpdateCustomMetricView : public QWidget {
  Q_OBJECT

 public:
  // The settings page shows a script metric's name and no actions; the list dialog only says
  // why it cannot be changed.
  enum class Variant { dialog, page };

  AddOrUpdateCustomMetricView(const CustomMetricScreenServices& services, std::optional<CustomMetric> metric,
                              std::function<void(const CustomMetric&)> onSave, std::function<void()> onCancel,
                              QWidget* parent = nullptr, Variant variant = Variant::dialog);

  ui::VadavuvTextField* nameField() const { return name_; }
  // Under a header that names the form already (the list dialog's), its own heading goes.
  void hideHeading();
  QString errorText() const;
  void save();
  void cancel();

 private:
  void showKind();

  CustomMetricScreenServices services_;
  std::optional<CustomMetric> metric_;
  std::function<void(const CustomMetric&)> onSave_;
  std::function<void()> onCancel_;
  bool saving_ = false;
  QLabel* heading_ = nullptr;
  ui::VadavuvTextField* name_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* valueType_ = nullptr;
  QWidget* valueTypeRow_ = nullptr;
  CustomMetricTextInput* formula_ = nullptr;
  QWidget* filterRow_ = nullptr;
  ui::components::FilterInput* filterInput_ = nullptr;
  std::vector<ui::VadavuvFilter> filters_;
};

// Typing values of manual-input metrics: the chosen metrics, their texts, the date and time,
// and saving one row per metric. Every reason a save stopped is in errorMessage.
class CustomMetricAddManualInputController : public QObject {
  Q_OBJECT

 public:
  // Where the next save writes: a plain date and time, or one row per chosen session.
  enum class InputMode { datetime, session };

  CustomMetricAddManualInputController(std::shared_ptr<db::Database> database, QDateTime now, QObject* parent = nullptr);

  std::vector<CustomMetric> selectedMetrics;
  InputMode inputMode = InputMode::datetime;
  // 0 "Date & Time", 1 "Training Session".
  int activeTab = 0;
  std::vector<ManualInputSessionChoice> sessions;
  bool isLoadingSessions = false;
  std::vector<ManualInputSessionChoice> selectedSessions;
  QDate selectedDate;
  std::optional<QTime> selectedTime;
  std::optional<QString> errorMessage;
  bool isSaving = false;

  QDateTime selectedDateTime() const;
  // A failed read leaves the list empty.
  void loadSessions(const std::function<std::vector<ManualInputSessionChoice>()>& read);
  void selectSession(const QString& id);
  void unselectSession(const QString& id);
  bool isSessionSelected(const QString& id) const;
  void setActiveTab(int index);
  QString& textFor(const CustomMetric& metric) { return texts_[metric.name]; }
  std::optional<QString> errorFor(const CustomMetric& metric) const;
  void clearErrorFor(const CustomMetric& metric) { errors_.erase(metric.name); }
  // True when the value was stored.
  bool saveValue(const CustomMetric& metric);
  // Saves every chosen metric with a text; true when everything typed was stored (the form
  // then closes), false keeps the form open with the reasons shown.
  bool saveMultipleValues();

 Q_SIGNALS:
  void stateChanged();

 private:
  std::shared_ptr<db::Database> database_;
  std::map<QString, QString> texts_;
  std::map<QString, QString> errors_;
};

class AddManualInputView : public QWidget {
  Q_OBJECT

 public:
  AddManualInputView(const CustomMetricScreenServices& services, QDateTime initialDate, std::optional<CustomMetric> metric,
                     std::function<void()> onDone, QWidget* parent = nullptr);

  CustomMetricAddManualInputController* controller() const { return controller_; }
  QDateEdit* dateField() const { return date_; }
  QTimeEdit* timeField() const { return time_; }
  QTabBar* tabs() const { return tabs_; }
  QString errorText() const;
  void save();

 private:
  void rebuildFields();
  void rebuildSessions();

  CustomMetricScreenServices services_;
  CustomMetricAddManualInputController* controller_ = nullptr;
  std::function<void()> onDone_;
  std::vector<CustomMetric> available_;
  std::map<QString, QCheckBox*> checks_;
  std::map<QString, QLabel*> fieldErrors_;
  QVBoxLayout* fieldsLayout_ = nullptr;
  QDateEdit* date_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedLayout* tabPages_ = nullptr;
  QListWidget* sessionList_ = nullptr;
  QLabel* noSessions_ = nullptr;
  QLabel* error_ = nullptr;
};

// The stored values of one metric, newest last, each with a delete button.
class ManualInputValuesList : public QWidget {
  Q_OBJECT

 public:
  ManualInputValuesList(std::shared_ptr<db::Database> database, CustomMetric metric, QWidget* parent = nullptr);
  const std::vector<CustomMetricManualInputValueModel>& values() const { return values_; }
  void deleteAt(int index);

 private:
  void rebuild();

  std::shared_ptr<db::Database> database_;
  CustomMetric metric_;
  std::vector<CustomMetricManualInputValueModel> values_;
  QVBoxLayout* rows_ = nullptr;
  QLabel* problem_ = nullptr;
};

enum class CustomMetricView { list, add, manualInput, manualInputsList };

// All custom metrics in one place: the list, the add or edit form, typing manual values and a
// metric's stored values. Settings › Custom Metrics shows it as its page; the palette's
// "Custom metrics" in a dialog.
class CustommetricListDialog : public QWidget {
  Q_OBJECT

 public:
  CustommetricListDialog(CustomMetricScreenServices services, QWidget* parent = nullptr);

  CustomMetricView view() const { return view_; }
  QString title() const;
  QWidget* content() const { return content_; }
  void pressHeaderButton();
  void showView(CustomMetricView view, std::optional<CustomMetric> selected);

 private:
  void rebuild();

  CustomMetricScreenServices services_;
  CustomMetricView view_ = CustomMetricView::list;
  std::optional<CustomMetric> selected_;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QWidget* headerButton_ = nullptr;
  QLabel* problem_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QPointer<QWidget> content_;
};

// The list dialog as a modal dialog over the context.
void showCustomMetricListDialog(QWidget* context, const CustomMetricScreenServices& services);
// One metric's manual-input form in a dialog, closed once the value is stored.
void showCustomMetricValueDialog(QWidget* context, const CustomMetricScreenServices& services, const CustomMetric& metric);
// One metric's stored manual values in a dialog.
void showManualInputValuesDialog(QWidget* context, const CustomMetricScreenServices& services, const CustomMetric& metric);
// The manual-input form for `date` in a dialog of its own, closed once the values are stored.
void showCustomMetricInputDialog(QWidget* context, const CustomMetricScreenServices& services, const QDate& date);

}  // namespace vadavuv::metrics
