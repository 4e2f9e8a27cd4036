#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QTimer;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

// A planned session's card beside its block: template, schedule, status, planned metrics, tags
// and notes. It covers the window but its block with a transparent click catcher that closes it
// (a secondary press goes on to what lies under it, so the block's menu still opens); it also
// closes 200 ms after the pointer leaves the card, or the block, for elsewhere without coming back.
class PlannedSessionHoverOverlay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCardWidth = 260;
  static constexpr int kCardMaxHeight = 350;

  PlannedSessionHoverOverlay(QWidget* anchor, const PlannedTrainingSession& session, const TrainingSessionTemplate& t,
                             db::Database* database, QWidget* window);

  // Where the card goes for an anchor at `anchorTopLeft` (window coordinates) of `anchorWidth`.
  static QPoint placement(QPoint anchorTopLeft, int anchorWidth, QSize window);
  // "1h 30m", "2h ", "45m".
  static QString durationText(double hours);
  // "1 Step", "6 Steps".
  static QString stepsText(std::size_t steps);
  static QString statusLabel(PlannedSessionStatus status);
  static QString sportLabel(WorkoutType type);

  QWidget* card() const { return card_; }
  void close();

 Q_SIGNALS:
  void closed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* card_ = nullptr;
  QTimer* exitTimer_ = nullptr;
  // The block's place in the window, left out of the overlay: the pointer may rest there
  // without closing the card, and presses there go to the block.
  QRect anchorRect_;
  QPointer<QWidget> anchor_;
  bool pointerInside_ = false;
  bool closed_ = false;
};

}  // namespace vadavuv::planning
