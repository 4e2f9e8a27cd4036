#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QVariantAnimation;

namespace vadavuv::ui::components {

// The grey placeholder of an assistant message that has nothing to show yet: three bars with a
// highlight that sweeps across them, from beyond the left edge to beyond the right, every 1.7 s.
// A new size is reached over 220 ms (easing out), drawn from the top left.
class SkeletonShimmer : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCycleMs = 1700;
  static constexpr int kBarHeight = 12;
  static constexpr int kBarGap = 10;
  static constexpr int kMinimumHeight = 52;
  static constexpr int kResizeMs = 220;

  explicit SkeletonShimmer(QWidget* parent = nullptr);

  // The bars' widths for an available width (400 when there is none).
  static std::array<int, 3> barWidths(int available);
  // The bars' ground and the highlight for the current theme.
  static QColor baseColor();
  static QColor highlightColor();
  // Where the highlight band's gradient starts and ends at a point of the cycle (0 to 1), in
  // pixels of an available width.
  static std::pair<qreal, qreal> bandSpan(qreal t, int available);

  QVariantAnimation* cycle() const { return cycle_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QVariantAnimation* cycle_;
  QVariantAnimation* resize_;
  QSize shown_;
  bool painted_ = false;
};

}  // namespace vadavuv::ui::components
