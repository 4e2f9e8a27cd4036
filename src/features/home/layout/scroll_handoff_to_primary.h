#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractScrollArea;
class QScrollBar;

namespace vadavuv::home {

// Wraps a tile's content inside the dashboard's scroll view: vertical movement of content that
// scrolls by itself goes on to the page's scroll position whenever the content sits at its top
// or bottom edge. With `handlePointerSignals` (charts, session samples, tables) wheel and
// trackpad steps go on as well; the content still receives every event.
class ScrollHandoffToPrimary : public QWidget {
  Q_OBJECT

 public:
  struct Metrics {
    double pixels = 0;
    double minimum = 0;
    double maximum = 0;
  };

  ScrollHandoffToPrimary(QWidget* child, bool handlePointerSignals, QWidget* parent = nullptr);
  ~ScrollHandoffToPrimary() override;

  // The page's scroll view that tiles below it hand their movement to.
  static void markPrimary(QAbstractScrollArea* area);
  // The nearest marked scroll view above; none: nothing is handed off.
  QAbstractScrollArea* resolveController() const;

  // At the top moving up, or at the bottom moving down (1 px of tolerance); d > 0 is downwards.
  static bool isAtEdge(const Metrics& content, double d);
  static bool canScrollInDirection(const QScrollBar* page, double d);
  // Moves the page by d, clamped to its extent, without animation; less than 0.01 px is not moved.
  static void applyDeltaToParent(QScrollBar* page, double d);

  // A vertical scroll update of the content: its metrics after the update and its delta.
  void contentScrolled(const Metrics& content, double d);
  // A wheel or trackpad step of d pixels; true when it went to the page.
  bool pointerScrolled(double d);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void hook(QObject* object);
  QScrollBar* pageBar() const;

  bool pointerSignals_;
  std::optional<Metrics> lastMetrics_;
  // The content's scroll bars this listens to; let go before the content is destroyed.
  std::vector<QPointer<QObject>> bars_;
  // The wheel event handed to the page, so that its propagation does not scroll the page again.
  bool handedOff_ = false;
};

}  // namespace vadavuv::home
