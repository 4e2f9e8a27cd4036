#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::ui {

// What the card shows of one completed session (plain fields, no session model).
struct TrainingSessionCalendarCardData {
  QString type;
  QDateTime start;
  qint64 durationSeconds = 0;
  std::optional<int> averageHeartRate;
  // In `distanceUnit`.
  std::optional<double> distance;
  QString distanceUnit = QStringLiteral("km");
};

// By heart-rate band, or without a heart rate by the sport's words.
QColor calendarCardIntensityColor(std::optional<int> averageHeartRate, const QString& type);
// "45s", "0s", "59m", "1h", "1h 35m".
QString calendarCardDurationText(qint64 seconds);
// " • 10.5km • 152bpm", or empty when neither is above zero.
QString calendarCardMetricsText(std::optional<double> distance, const QString& unit, std::optional<int> averageHeartRate);

// One completed session in a time-slot column: an intensity strip, the type, start time,
// duration and metrics; one line when the height is below 42 pixels.
class TrainingSessionCalendarWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TrainingSessionCalendarWidget(TrainingSessionCalendarCardData data, std::function<void()> onTap = {},
                                         QWidget* parent = nullptr);

  const TrainingSessionCalendarCardData& data() const { return data_; }
  bool isCompact() const;
  // The drawn lines, top to bottom (one in the compact layout).
  QStringList lines() const;
  QColor intensityColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString secondLine() const;

  TrainingSessionCalendarCardData data_;
  std::function<void()> onTap_;
};

}  // namespace vadavuv::ui
