#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace vadavuv::planning {

// The calendar day under the pointer, as the month cells and week columns report it. Reports
// closer than 16 ms to the last one processed are dropped (not replayed).
class PlanningPageHoverState : public QObject {
  Q_OBJECT

 public:
  explicit PlanningPageHoverState(std::function<QDateTime()> now = {}, QObject* parent = nullptr);

  const std::optional<QDate>& hoveredDate() const { return hoveredDate_; }
  const std::optional<QDateTime>& lastHoverUpdate() const { return lastHoverUpdate_; }
  bool isDisposed() const { return disposed_; }

  void onCalendarDayHover(const std::optional<QDate>& date);
  void clearHover();
  void dispose() { disposed_ = true; }

 Q_SIGNALS:
  void changed();

 private:
  std::function<QDateTime()> now_;
  std::optional<QDate> hoveredDate_;
  std::optional<QDateTime> lastHoverUpdate_;
  bool disposed_ = false;
};

}  // namespace vadavuv::planning
