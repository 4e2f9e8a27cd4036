#pragma once

// The parts of the calendar's day page: a session's card, the day's metrics as a wrapped row of
// value-over-name items and the sessions' tags as chips.

#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_records.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace vadavuv::ui {

// The whole minutes of a duration followed by "m" (95m).
QString dayCardDurationText(qint64 seconds);

// One session of the day: its title in bold on one line, under it the start time and the
// minutes. Under the pointer it takes a light fill of the primary colour and its texts turn to
// the primary colour, over 150 ms; entering and leaving are reported to `onHover`.
class SessionDetailCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHoverMs = 150;

  SessionDetailCard(CalendarSession session, std::function<void(bool)> onHover, QWidget* parent = nullptr);

  void setOnHover(std::function<void(bool)> onHover) { onHover_ = std::move(onHover); }
  const CalendarSession& session() const { return session_; }
  QString titleText() const;
  QString timeText() const;
  bool isHovered() const { return hovered_; }
  // 0 resting, 1 hovered; between the two while the change animates.
  double hoverLevel() const { return level_; }
  QVariantAnimation* hoverAnimation() const { return fade_; }
  // Colours as drawn at the current hover level.
  QColor fillColor() const;
  QColor titleColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setHovered(bool hovered);

  CalendarSession session_;
  std::function<void(bool)> onHover_;
  QVariantAnimation* fade_;
  bool hovered_ = false;
  double level_ = 0.0;
};

// The day's metrics, every one as its value in bold ("N/A" without one) above its name (at most
// two lines), in 80 px items flowing with 16 px between items and 12 px between lines.
class WrappedMetricDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit WrappedMetricDisplay(std::vector<BasicCalendarMetric> metrics, QWidget* parent = nullptr);
  const std::vector<BasicCalendarMetric>& metrics() const { return metrics_; }
  // Item i's place, in this widget's coordinates, at its current width.
  QRect itemRect(int i) const;
  static QString valueText(const BasicCalendarMetric& metric);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int itemHeight() const;
  std::vector<BasicCalendarMetric> metrics_;
};

// Tags as pills (a dot of the tag's colour and its name, on the colour at 20 %), the first five
// and a "+n" pill for the rest, flowing with 6 px between chips and 4 px between lines.
class TagChipRow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxChips = 5;
  explicit TagChipRow(std::vector<CalendarSessionTag> tags, QWidget* parent = nullptr);
  // The texts of the pills as drawn: the names shown, then "+n" when some are left.
  QStringList chipTexts() const;
  QRect chipRect(int i) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QRect> layoutChips(int width) const;
  std::vector<CalendarSessionTag> tags_;
};

}  // namespace vadavuv::ui
