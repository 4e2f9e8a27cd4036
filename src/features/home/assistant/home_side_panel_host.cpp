/*
 * Decides whether the assistant's side panel is visible and where it sits. update() asks shown()
 * first, then creates the panel on first need and either docks it in the body's row or floats it
 * over the body on a scrim. Pressing the scrim changes just the composer's position; update() has
 * to run again for the widgets to follow.
 */
#include "features/home/assistant/home_side_panel_host.h"

#include "features/home/assistant/ai_composer_notifier.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vadavuv::home {
namespace {

// Dims the dashboard under the overlaid side panel; a press closes the panel.
class AiPanelScrim : public QWidget {
 public:
  AiPanelScrim(std::function<void()> onPressed, QWidget* parent) : QWidget(parent), onPressed_(std::move(onPressed)) {
    setObjectName(QStringLiteral("ai_side_panel_scrim"));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 77)); }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // Deferred to the event loop, so the press is finished before the callback can lead to this
    // scrim being hidden; with `this` as context the call is dropped if the scrim dies first.
    if (onPressed_) QTimer::singleShot(0, this, onPressed_);
  }

 private:
  std::function<void()> onPressed_;
};

}  // namespace

HomeSidePanelHost::HomeSidePanelHost(std::shared_ptr<HomePageController> controller,
                                     std::optional<AiSidePanelServices> services, QWidget* body, QHBoxLayout* bodyRow)
    : QObject(body),
      controller_(std::move(controller)),
      services_(std::move(services)),
      body_(body),
      bodyRow_(bodyRow),
      composer_(new AiComposerNotifier(this)) {
  setObjectName(QStringLiteral("homeSidePanelHost"));
}

bool HomeSidePanelHost::shown() const {
  return services_ && !ui::app_layout::isMobileSize(body_) && composer_->isSidePanel();
}

void HomeSidePanelHost::update() {
  if (!shown()) {
    // Hidden rather than deleted, so the same panel comes back later.
    if (panel_) panel_->hide();
    if (scrim_) scrim_->hide();
    return;
  }
  QPointer<AiComposerNotifier> composer(composer_);
  const auto toBottom = [composer] {
    if (composer) composer->setPosition(AiComposerPosition::bottom);
  };
  if (!panel_) panel_ = new AiSidePanel(controller_, composer_, *services_, toBottom, body_);
  if (composer_->position() == AiComposerPosition::sideSplit) {
    if (scrim_) scrim_->hide();
    if (bodyRow_->indexOf(panel_) < 0) bodyRow_->addWidget(panel_);
    panel_->show();
  } else {
    // Out of the row first: the layout would otherwise keep overriding the geometry that place()
    // sets.
    bodyRow_->removeWidget(panel_);
    if (!scrim_) scrim_ = new AiPanelScrim(toBottom, body_);
    scrim_->show();
    panel_->show();
    place();
  }
  panel_->updateMode();
  panel_->setupInitialAttachments();
}

void HomeSidePanelHost::place() {
  if (!panel_ || composer_->position() != AiComposerPosition::sideOverlay || !shown()) return;
  if (scrim_) {
    scrim_->setGeometry(body_->rect());
    scrim_->raise();
  }
  // The right 380 px: a body 1200 px wide puts the panel at x = 820. It is raised after the scrim,
  // or the scrim would cover it.
  panel_->setGeometry(body_->width() - 380, 0, 380, body_->height());
  panel_->raise();
}

void HomeSidePanelHost::attach(const VadavuvWidgetSpecV2& spec) {
  // Stored before the position changes, so whatever reacts to the move finds the attachment
  // waiting. An overlay stays an overlay.
  composer_->setPendingWidgetAttachment(spec.id);
  if (composer_->position() == AiComposerPosition::bottom) composer_->setPosition(AiComposerPosition::sideSplit);
}

}  // namespace vadavuv::home

#include "moc_home_side_panel_host.cpp"
