#pragma once

#include "widget_spec/vadavuv_time_range.h"

#include <QDateTime>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;

namespace vadavuv::ui {

class VadavuvDateTextField;
class VadavuvIconButton;

// The compact picker's row of typed dates: the start and end fields, the refusal of a date before
// 1900 under them, and save and cancel while typed dates wait to be reported.
class TimeRangeTextEntry : public QWidget {
  Q_OBJECT

 public:
  explicit TimeRangeTextEntry(QWidget* parent);
  ~TimeRangeTextEntry() override;

  // The range's dates in `pattern`, unless the fields are being edited.
  void showRange(const VadavuvTimeRange& range, const QString& pattern);
  // The typed dates, marking those before 1900; a date that does not parse keeps `current`'s
  // (or `now`). None when neither parses. Either way the fields count as being edited.
  std::optional<std::pair<QDateTime, QDateTime>> read(const VadavuvTimeRange& current, const QDateTime& now);
  // Focus in either field, or typing, until the picker lets go.
  bool isEditing() const { return editing_; }
  void setEditing(bool editing) { editing_ = editing; }
  // Typed dates wait to be reported: save and cancel show.
  void setPending(bool pending);
  // The phone's metrics.
  void setCompact(bool compact);

 Q_SIGNALS:
  void edited();
  void saveRequested();
  void cancelRequested();

 private:
  VadavuvDateTextField* start_;
  VadavuvDateTextField* end_;
  QLabel* error_;
  VadavuvIconButton* save_;
  VadavuvIconButton* cancel_;
  bool editing_ = false;
};

}  // namespace vadavuv::ui
