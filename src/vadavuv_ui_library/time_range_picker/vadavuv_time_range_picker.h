#pragma once

#include "widget_spec/vadavuv_time_range.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vadavuv::ui {

class VadavuvDateTextField;
class VadavuvIconButton;
class RangeCalendarPopup;

// Chooses the period of a chart, widget or query: a preset from the select or the quick menu,
// a range drawn on a two-month calendar, or two typed dates. Reports a new range only when it
// differs from the last one reported.
class VadavuvTimeRangePicker : public QWidget {
  Q_OBJECT

 public:
  VadavuvTimeRangePicker(const VadavuvTimeRange& timeRange, bool compactLayout,
                         std::function<QString()> getDateFormat, QWidget* parent = nullptr);
  ~VadavuvTimeRangePicker() override;

  // Called with each reported range (the `changed` signal carries the same value).
  void setOnChanged(std::function<void(const VadavuvTimeRange&)> onChanged) { onChanged_ = std::move(onChanged); }
  // The owner passes its current range again; a different one replaces the shown range.
  void setTimeRange(const VadavuvTimeRange& range);
  // Tests pin "now".
  void setNowProvider(std::function<QDateTime()> now) { now_ = std::move(now); }

  const VadavuvTimeRange& timeRange() const { return timeRange_; }
  VadavuvTimeRangeQuickSelection selectedQuickSelection() const { return selected_; }
  bool isTextRowOpen() const { return rowOpen_; }
  bool hasPendingTextChanges() const { return pending_; }
  bool isEditing() const { return editing_; }
  QString dateRangeLabel() const;
  QString startText() const;
  // The refusal of a typed date before 1900, empty when none is shown.
  QString dateErrorText() const;
  QString endText() const;
  // Whether the compact layout shows its text-entry row and toggle (desktop widths only).
  bool showsTextEntryControls() const;
  // Without the compact layout: whether the calendar button stands under the select (the width
  // holds no row of the select's longest preset and the whole date label).
  bool isStacked() const;

  // User actions.
  void chooseQuickSelection(VadavuvTimeRangeQuickSelection selection);
  void chooseFromQuickMenu(VadavuvTimeRangeQuickSelection selection);
  void applyCalendarRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
  void onCalendarPopupClosed();
  void setStartText(const QString& text);
  void setEndText(const QString& text);
  void submitStartField();
  void submitEndField();
  void saveTextInputChanges();
  void cancelTextInputChanges();
  void toggleTextRow();
  void openCalendarPopup();
  void openQuickMenu();
  void closeQuickMenu();
  bool isQuickMenuOpen() const;

 Q_SIGNALS:
  void changed(const VadavuvTimeRange& range);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class BesideOrBelowLayout;

  QDateTime now() const;
  void buildUi();
  void refreshLayout();
  void notifyChangeIfNeeded(const VadavuvTimeRange& range);
  void updateTextControllers();
  void updateTimeRangeFromTextFields();
  void setRange(const VadavuvTimeRange& range, VadavuvTimeRangeQuickSelection selected);
  void refreshLabels();

  VadavuvTimeRange input_;
  VadavuvTimeRange timeRange_;
  VadavuvTimeRange lastNotified_;
  VadavuvTimeRangeQuickSelection selected_;
  bool compactLayout_;
  std::function<QString()> getDateFormat_;
  std::function<void(const VadavuvTimeRange&)> onChanged_;
  std::function<QDateTime()> now_;
  bool editing_ = false;
  bool rowOpen_ = false;
  bool pending_ = false;
  bool syncingSelect_ = false;

  BesideOrBelowLayout* row_ = nullptr;
  QComboBox* select_ = nullptr;
  QPushButton* calendarButton_ = nullptr;
  QWidget* textRow_ = nullptr;
  VadavuvDateTextField* startField_ = nullptr;
  VadavuvDateTextField* endField_ = nullptr;
  QLabel* dateError_ = nullptr;
  VadavuvIconButton* saveButton_ = nullptr;
  VadavuvIconButton* cancelButton_ = nullptr;
  VadavuvIconButton* toggleButton_ = nullptr;
  QPushButton* moreButton_ = nullptr;
  QFrame* quickMenu_ = nullptr;
  RangeCalendarPopup* calendarPopup_ = nullptr;
};

// The form screens use: the date pattern comes from the active user theme.
class VadavuvWidgetTimeRangePickerWithSettings : public VadavuvTimeRangePicker {
  Q_OBJECT

 public:
  VadavuvWidgetTimeRangePickerWithSettings(const VadavuvTimeRange& timeRange, bool compactLayout,
                                           QWidget* parent = nullptr);
  // Date part of the active theme's pattern, "yyyy-MM-dd" when there is none.
  static QString dateFormat();
  // Where the active user theme's date pattern comes from (set by the user-theme store).
  static void setDateFormatSource(std::function<QString()> source);
};

}  // namespace vadavuv::ui
