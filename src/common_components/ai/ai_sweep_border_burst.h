#pragma once

#include <QMargins>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace vadavuv::ui::components {

// A bright arc that runs round an assistant input box for a short burst after a request is
// sent. It lies over its host, inset by `padding`, takes no input, and shows only during a
// burst; a burst runs its length whatever the host does meanwhile.
class AiSweepBorderBurst : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSweepMs = 1500;
  static constexpr int kBurstMs = 2400;

  AiSweepBorderBurst(QWidget* host, double borderRadius, QMargins padding);

  // The host's own flag for a request that is running; a trigger while it is off does nothing.
  void setBurstEnabled(bool enabled) { enabled_ = enabled; }
  // Starts a burst, or restarts a running one with its full length.
  void trigger();
  // One revolution of the arc, repeated while a burst runs.
  QVariantAnimation* sweep() const { return sweep_; }
  double progress() const;

  // The accent of assistant surfaces for the current theme.
  static QColor accentColor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();
  void endBurst();

  double radius_;
  QMargins padding_;
  bool enabled_ = false;
  bool active_ = false;
  QVariantAnimation* sweep_;
  QTimer* burstTimer_;
};

}  // namespace vadavuv::ui::components
