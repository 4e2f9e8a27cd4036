#pragma once

#include "widget_spec/vadavuv_time_range.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace vadavuv::ui {

class VadavuvIconButton;
class RangeCalendarPopup;
class TimeRangeQuickMenu;
class TimeRangeTextEntry;

// Chooses the period of a chart, widget or query: a preset from the select or the quick menu,
// a range drawn on a two-month calendar, or two typed dates. Reports a new range only when it
// differs from the last one reported.
class VadavuvTimeRangePicker : public QWidget {
  Q_OBJECT

 public:
  VadavuvTimeRangePicker(const VadavuvTimeRange& timeRange, bool compactLayout,
                         std::function<QString()> getDateFormat, QWidget* parent = nullptr);

  // Called with each reported range (the `changed` signal carries the same value).
  void setOnChanged(std::function<void(const VadavuvTimeRange&)> onChanged) { onChanged_ = std::move(onChanged); }
  // The owner passes its current range again; a different one replaces the shown range.
  void setTimeRange(const VadavuvTimeRange& range);
  // Tests pin "now"; the label shows the range as of it.
  void setNowProvider(std::function<QDateTime()> now);

  const VadavuvTimeRange& timeRange() const { return timeRange_; }

 Q_SIGNALS:
  void changed(const VadavuvTimeRange& range);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class BesideOrBelowLayout;

  QDateTime now() const;
  void buildUi();
  // The compact layout's rows: the typed dates, then the range button with the toggle and ⋮.
  void buildCompactRows(QVBoxLayout* outer);
  void refreshLayout();
  void notifyChangeIfNeeded(const VadavuvTimeRange& range);
  void updateTextControllers();
  void updateTimeRangeFromTextFields();
  void setRange(const VadavuvTimeRange& range, VadavuvTimeRangeQuickSelection selected);
  void refreshLabels();
  QString dateRangeLabel() const;

  // User actions.
  void chooseQuickSelection(VadavuvTimeRangeQuickSelection selection);
  void applyCalendarRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
  void onCalendarPopupClosed();
  void saveTextInputChanges();
  void cancelTextInputChanges();
  void toggleTextRow();
  void openCalendarPopup();

  VadavuvTimeRange input_;
  VadavuvTimeRange timeRange_;
  VadavuvTimeRange lastNotified_;
  VadavuvTimeRangeQuickSelection selected_;
  bool compactLayout_;
  std::function<QString()> getDateFormat_;
  std::function<void(const VadavuvTimeRange&)> onChanged_;
  std::function<QDateTime()> now_;
  bool rowOpen_ = false;
  bool pending_ = false;
  bool syncingSelect_ = false;

  BesideOrBelowLayout* row_ = nullptr;
  QComboBox* select_ = nullptr;
  QPushButton* calendarButton_ = nullptr;
  TimeRangeTextEntry* textEntry_ = nullptr;
  VadavuvIconButton* toggleButton_ = nullptr;
  QPushButton* moreButton_ = nullptr;
  TimeRangeQuickMenu* quickMenu_ = nullptr;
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
