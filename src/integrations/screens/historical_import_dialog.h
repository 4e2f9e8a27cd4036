#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "utils/observable.h"

class QLabel;
class QPlainTextEdit;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvCheckbox;
class VadavuvOutlinedButton;
class VadavuvProgressIndicator;
class VadavuvWidgetTimeRangePickerWithSettings;
}  // namespace vadavuv::ui

namespace vadavuv::integrations {

class HistoricalImportController;

// The form of the Garmin or Polar account-export import: source, data types, override, date
// range, progress (with files done / total and kind), the report and the buttons. It follows the
// controller's state, so a running import shows when the dialog is opened again.
class HistoricalImportForm : public QWidget {
  Q_OBJECT

 public:
  // `compact`: the phone form of the date-range picker.
  HistoricalImportForm(HistoricalImportController& controller, bool compact, QWidget* parent = nullptr);

  // The "Start Import" press: validates and starts the import without waiting for it.
  void startImport();
  // Closes the dialog holding the form.
  void close();

 private:
  void refresh();
  void refreshValidation();
  // Which of the parts that show and hide are shown, one bit each.
  std::uint32_t shownPartsMask() const;

  HistoricalImportController& controller_;
  bool sourceTouched_ = false;
  QLabel* pathLabel_;
  QLabel* sourceError_;
  std::vector<ui::VadavuvCheckbox*> optionBoxes_;
  QLabel* typeError_;
  ui::VadavuvCheckbox* overrideBox_;
  ui::VadavuvCheckbox* allDatesBox_;
  ui::VadavuvWidgetTimeRangePickerWithSettings* rangePicker_;
  ui::VadavuvProgressIndicator* progress_;
  QLabel* filesLabel_;
  QPlainTextEdit* report_;
  QString shownReport_;
  ui::VadavuvOutlinedButton* closeButton_;
  ui::VadavuvOutlinedButton* cancelButton_;
  ui::VadavuvButton* startButton_;
  std::vector<ui::components::Subscription> subscriptions_;
  bool fitQueued_ = false;
  std::uint32_t shownParts_ = ~0u;  // none placed yet
};

// Opens the provider's import dialog over `context` (modal; a tap outside closes it) and returns
// when it is closed. The import itself goes on after the dialog closes.
void showHistoricalImportDialog(QWidget* context, HistoricalImportController& controller);

// File › Import Account Export…: the user picks "Garmin Connect" or "Polar", then that provider's
// dialog opens. A null controller leaves its provider out.
void showAccountExportImport(QWidget* context, HistoricalImportController* garmin, HistoricalImportController* polar);

}  // namespace vadavuv::integrations
