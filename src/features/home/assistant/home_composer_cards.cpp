/*
 * Builds the assistant's widget creators and wires their callbacks to the home page controller. A
 * creator gets options that say where its widget goes, and the finished widget comes back through
 * a callback that places it by way of the controller's widget edits. The cards are shown and
 * hidden by the controller's overlay manager. The callbacks hold the controller weakly and do
 * their placing or closing on a later turn of the event loop.
 */
#include "features/home/assistant/home_composer_cards.h"

#include "features/home/assistant/overlay_manager.h"
#include "features/home/assistant/widget_chat_interfaces.h"
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/placement/widget_placement.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vadavuv::home {

HomeComposerCards::HomeComposerCards(std::shared_ptr<HomePageController> controller,
                                     std::shared_ptr<WidgetAssistant> assistant, QWidget* page)
    : QObject(page), controller_(std::move(controller)), assistant_(std::move(assistant)), page_(page) {
  setObjectName(QStringLiteral("homeComposerCards"));
}

QWidget* HomeComposerCards::buildCreator(qint64 lane, qint64 section, QWidget* parent, bool docked) {
  if (!assistant_) return nullptr;
  // A creator must not keep the controller alive, so each callback locks this pointer when it runs
  // and does nothing, or gives no position, once the controller is gone.
  std::weak_ptr<HomePageController> weak = controller_;
  QPointer<HomeComposerCards> self(this);
  GenerateWidgetChatInterface::Options options;
  options.assistant = assistant_;
  options.laneIndex = lane;
  options.sectionIndex = section;
  // Worked out when asked, not when the creator is built, so widgets added to the section in the
  // meantime are counted.
  options.getPosition = [weak, lane, section]() -> std::optional<qint64> {
    auto c = weak.lock();
    return c ? std::optional<qint64>(c->placement().nextZInSection(lane, section)) : std::nullopt;
  };
  if (!docked) {
    options.onEnterEditMode = [weak] {
      if (auto c = weak.lock()) c->dashboards().setEditMode(true);
    };
  }
  options.onWidgetGenerated = [weak, self, lane, section](const VadavuvWidgetSpecV2& spec) {
    // The creator may be part of what the new widget replaces (the empty state, a card).
    QTimer::singleShot(0, qApp, [weak, self, spec, lane, section] {
      // The timer's context is qApp, so the widget is still placed when the creator or this object
      // has been deleted by then. Only the hiding depends on this object being alive.
      if (auto c = weak.lock()) c->widgetEdits().placeGeneratedWidget(spec, lane, section);
      if (self) self->hide();
    });
  };
  options.availableWidgets = controller_->currentDashboardWidgets();
  options.showAttachButton = !docked;
  auto* creator = new GenerateWidgetChatInterface(std::move(options), parent);
  creator->setMinimumHeight(44);
  return creator;
}

void HomeComposerCards::hide() {
  controller_->overlayManager()->hideAiWidgetCreatorOverlay();
  controller_->overlayManager()->hideCopyWithAdditionsOverlay();
}

void HomeComposerCards::showCreatorCard(qint64 lane, qint64 section) {
  if (!assistant_) return;
  QWidget* creator = buildCreator(lane, section, nullptr, false);
  controller_->overlayManager()->showAiWidgetCreatorOverlay(page_, creator);
}

void HomeComposerCards::showCopyWithAdditions(const VadavuvWidgetSpecV2& source, std::optional<QRect> anchor) {
  if (!assistant_) return;
  std::weak_ptr<HomePageController> weak = controller_;
  // The copy goes to its source's own lane and section: layout x is the lane and layout y the
  // section.
  const qint64 lane = source.layout.x;
  const qint64 section = source.layout.y;
  CopyWithAdditionsChatInterface::Options options;
  options.assistant = assistant_;
  options.widget = source;
  options.laneIndex = lane;
  options.sectionIndex = section;
  options.getPosition = [weak, lane, section]() -> std::optional<qint64> {
    auto c = weak.lock();
    return c ? std::optional<qint64>(c->placement().nextZInSection(lane, section)) : std::nullopt;
  };
  options.onWidgetCreated = [weak, lane, section](const VadavuvWidgetSpecV2& spec) {
    QTimer::singleShot(0, qApp, [weak, spec, lane, section] {
      if (auto c = weak.lock()) c->widgetEdits().addAiGeneratedWidgetToLayout(spec, lane, section);
    });
  };
  // Closing waits for the event loop, so the composer is not taken down while its own callback is
  // still running.
  options.onClose = [weak] {
    QTimer::singleShot(0, qApp, [weak] {
      if (auto c = weak.lock()) c->overlayManager()->hideCopyWithAdditionsOverlay();
    });
  };
  std::optional<OverlayAnchor> distances;
  QWidget* window = page_->window();
  // The anchor becomes its distances from the window's left, top, right and bottom edges. In a
  // 1200 by 800 window, an anchor of 400 by 200 whose corner maps to (200, 200) gives 200, 200,
  // 600 and 400. Without an anchor the distances stay unset.
  if (anchor && window) {
    const QPoint topLeft = window->mapFromGlobal(anchor->topLeft());
    distances = OverlayAnchor{double(topLeft.x()), double(topLeft.y()),
                              double(window->width() - topLeft.x() - anchor->width()),
                              double(window->height() - topLeft.y() - anchor->height())};
  }
  auto* composer = new CopyWithAdditionsChatInterface(std::move(options));
  controller_->showCopyWithAdditionsOverlay(page_, composer, lane, section, source, distances);
}

}  // namespace vadavuv::home

#include "moc_home_composer_cards.cpp"
