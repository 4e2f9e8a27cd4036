#pragma once

#include "utils/observable.h"
#include "features/home/placement/widget_placement.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QVariantAnimation;

namespace vadavuv::home {

// The open copy-with-changes composer's source widget and where its copy lands.
struct CopyWithAdditionsOverlayState {
  ui::VadavuvWidgetSpecV2 widget;
  qint64 x = 0;
  qint64 y = 0;
};

// A floating assistant card over the window with a scrim behind it (a tap on the scrim closes
// it). Below 900 px of window width it shows nothing and closes itself after the frame.
class BaseAiChatOverlay : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinWindowWidth = 900;

  struct Options {
    QString title;
    QWidget* child = nullptr;
    std::function<void()> onClose;
    std::optional<double> left, top, right;
    int width = 400;
    int maxHeight = 500;
    bool showHeader = false;
    bool showDivider = false;
    bool showAccentBorder = false;
    QMargins contentPadding;
  };

  BaseAiChatOverlay(Options options, QWidget* window);

  QWidget* card() const { return card_; }
  QWidget* content() const { return options_.child; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void place();
  int wantedCardHeight() const;
  void closeLater();

  Options options_;
  QWidget* card_;
  QWidget* header_ = nullptr;
  QVariantAnimation* heightAnimation_;
  bool closing_ = false;
};

// Owns the two floating assistant cards of the dashboard (the widget creator and the
// copy-with-changes composer) and the copy composer's state, which the phone list highlights.
class OverlayManager : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~OverlayManager() override;

  ui::components::Observable<std::optional<CopyWithAdditionsOverlayState>> copyWithAdditionsState;

  void showAiWidgetCreatorOverlay(QWidget* context, QWidget* creator);
  void hideAiWidgetCreatorOverlay();
  // `position`: the source widget's distances from the window's edges. Below 900 px of window
  // width no card shows; the state is set all the same.
  void showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 x, std::optional<OverlayAnchor> position,
                                    qint64 y, const ui::VadavuvWidgetSpecV2& widget);
  void hideCopyWithAdditionsOverlay();
  // Once only: hides both cards and leaves the state alone from then on.
  void dispose();

  bool isDisposed() const { return disposed_; }

 private:
  QPointer<BaseAiChatOverlay> creator_;
  QPointer<BaseAiChatOverlay> copy_;
  bool disposed_ = false;
};

}  // namespace vadavuv::home
