#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace vadavuv::planning {

class PlanningPageHoverState;

// How a planning page's hover state makes itself the one the app finds, and the making of the
// home page controller (when nothing made it yet) that comes first. Any may be empty.
struct PlanningHoverRegistration {
  std::function<void()> makeHomeController;
  std::function<void(PlanningPageHoverState*)> publish;
  // Takes the state back unless a newer page's stands in its place.
  std::function<void(PlanningPageHoverState*)> withdraw;
};

// The calendar day under the pointer, as the month cells and week columns report it. Reports
// closer than 16 ms to the last one processed are dropped (not replayed). The newest page's
// state is the one registered under this type.
class PlanningPageHoverState : public QObject {
  Q_OBJECT

 public:
  explicit PlanningPageHoverState(std::function<QDateTime()> now = {}, PlanningHoverRegistration registration = {},
                                  QObject* parent = nullptr);
  ~PlanningPageHoverState() override;

  const std::optional<QDate>& hoveredDate() const { return hoveredDate_; }
  bool isDisposed() const { return disposed_; }

  void onCalendarDayHover(const std::optional<QDate>& date);
  void clearHover();
  // Ignores every later report and takes the registration back, unless a newer page's state
  // has taken its place.
  void dispose();

 Q_SIGNALS:
  void changed();

 private:
  std::function<QDateTime()> now_;
  std::function<void(PlanningPageHoverState*)> withdraw_;
  std::optional<QDate> hoveredDate_;
  std::optional<QDateTime> lastHoverUpdate_;
  bool disposed_ = false;
};

}  // namespace vadavuv::planning
