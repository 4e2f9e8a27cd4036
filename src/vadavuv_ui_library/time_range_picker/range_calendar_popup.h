#pragma once

#include <QDate>
#include <QFrame>

#include <optional>

class QCalendarWidget;
class QVBoxLayout;

namespace vadavuv::ui {

// Popup with two consecutive months on which a range is drawn: the first click starts a range,
// the second ends it.
class RangeCalendarPopup : public QFrame {
  Q_OBJECT

 public:
  explicit RangeCalendarPopup(QWidget* parent = nullptr);

  // Shows the range, the months starting at the month of `end`.
  void setRange(const std::optional<QDate>& start, const std::optional<QDate>& end);
  void clickDate(const QDate& date);
  QVBoxLayout* headerLayout() const { return header_; }
  std::optional<QDate> start() const { return start_; }
  std::optional<QDate> end() const { return end_; }

 Q_SIGNALS:
  void rangeChanged(std::optional<QDate> start, std::optional<QDate> end);
  void closed();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void paintSelection();

  QVBoxLayout* header_;
  QCalendarWidget* first_;
  QCalendarWidget* second_;
  std::optional<QDate> start_;
  std::optional<QDate> end_;
};

}  // namespace vadavuv::ui
