#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;

namespace vadavuv::ui::components {

class SyncProgressSource;

// A small circular spinner (indeterminate progress).
class SpinnerIndicator : public QWidget {
  Q_OBJECT

 public:
  SpinnerIndicator(int size, qreal strokeWidth, QWidget* parent = nullptr);
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  qreal stroke_;
  QColor color_;
  QVariantAnimation* spin_;
};

// The sync indicator of the top bar: nothing while no sync runs; while one runs a spinner
// whose hover shows the per-integration progress.
class DesktopWindowTopBarSyncStatus : public QWidget {
  Q_OBJECT

 public:
  explicit DesktopWindowTopBarSyncStatus(std::shared_ptr<SyncProgressSource> source, QWidget* parent = nullptr);
  ~DesktopWindowTopBarSyncStatus() override;

  // Where the 400-px tooltip goes for an indicator at `topLeft` of `size` in a window `windowWidth` wide.
  static QPoint tooltipPosition(QPoint topLeft, QSize size, int windowWidth);
  // The tooltip's content for the source's current state.
  static QWidget* buildSyncProgressTooltip(const SyncProgressSource& source);

  QSize sizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyBusy();
  void showTooltip();
  void rebuildTooltip();
  void removeOverlay();

  std::shared_ptr<SyncProgressSource> source_;
  SpinnerIndicator* spinner_;
  bool hovering_ = false;
  QPointer<QWidget> tooltip_;
};

}  // namespace vadavuv::ui::components
