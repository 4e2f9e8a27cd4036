#include "features/metrics/screens/metrics_explorer_page.h"

#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_action_row.h"
#include "features/metrics/screens/metrics_chat_panel.h"
#include "features/metrics/screens/metrics_graph_frames.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vadavuv::metrics {

MetricsExplorerPage::MetricsExplorerPage(std::shared_ptr<MetricsPageController> controller,
                                         std::shared_ptr<assistant::AgentChatSessionStore> chats, QWidget* parent,
                                         PagePusher pushPage)
    : QWidget(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("metricsExplorerPage"));
  controller_->initialize();

  const bool withAssistant = chats != nullptr;
  chat_ = new MetricsChatPanel(controller_, std::move(chats), this);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  ui::Row{ui::Spacing{0}, chat_, ui::LayoutItem(scroll_).stretch(1)}.attachTo(this);

  // The row reads the window's width as it is built: its content is in the page first.
  auto* content = new QWidget;
  scroll_->setWidget(content);
  auto* title = new QLabel(l10n::uiText(l10n::MetricsText::metricsTitle), content);
  title->setFont(ui::currentTheme().titleLarge.font());
  actions_ = new MetricsActionRow(controller_, withAssistant, content);
  graphs_ = new MetricsGraphFrames(controller_, std::move(pushPage), content);
  ui::Column{ui::Margins{24, 20, 24, 20}, ui::Spacing{12}, title, actions_, graphs_, ui::Stretch{1}}.attachTo(content);

  subscriptions_.push_back(controller_->graphs.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->graphData.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->globalTimeRange.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->layoutMode.listen([this](const auto&) {
    queueSync();
    actions_->rebuild();
  }));
  subscriptions_.push_back(controller_->savedViews.listen([this](const auto&) { actions_->rebuild(); }));
  subscriptions_.push_back(controller_->selectedSavedView.listen([this](const auto&) { actions_->rebuild(); }));
  subscriptions_.push_back(controller_->savedViewsProblem.listen([this](const auto&) { actions_->rebuild(); }));
  subscriptions_.push_back(controller_->isChatOpen.listen([this](bool open) { chat_->setOpen(open); }));
  // The page opens as it was left, without running the panel open again.
  chat_->settle(controller_->isChatOpen());
  syncFrames();
}

// The controller outlives the page (the registry keeps it).
MetricsExplorerPage::~MetricsExplorerPage() { controller_->setShown(false); }

std::vector<ui::components::DataGraphWithControlButtons*> MetricsExplorerPage::frames() const { return graphs_->frames(); }

void MetricsExplorerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed in the store while hidden is fetched now; then, before the first paint, the
  // frames are brought in line, so the page never shows what it had when it was hidden.
  controller_->setShown(true);
  if (stale_ || syncQueued_) syncFrames();
}

void MetricsExplorerPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimized window's page stays the page in view.
  if (!event->spontaneous()) controller_->setShown(false);
}

void MetricsExplorerPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  chat_->fitToPage();
  if (ui::isMobileSize(this) != actions_->builtForPhone()) {
    QPointer<MetricsActionRow> actions = actions_;
    QMetaObject::invokeMethod(this, [actions] { if (actions) actions->rebuild(); }, Qt::QueuedConnection);
  }
}

// The frames are brought in line one event later, so a frame is never rebuilt inside the
// handler of its own control.
void MetricsExplorerPage::queueSync() {
  // A page out of view is brought in line when it is shown: an import's stream of stored
  // batches would otherwise rebuild every frame of a page nobody sees.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  if (syncQueued_) return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    if (syncQueued_) syncFrames();
  }, Qt::QueuedConnection);
}

void MetricsExplorerPage::syncFrames() {
  syncQueued_ = false;
  stale_ = false;
  // Rebuilt frames change the page's height for a moment; the page stays where the user is.
  const int scrolled = scroll_->verticalScrollBar()->value();
  graphs_->sync();
  if (auto* picker = actions_->timeRange(); picker && controller_->globalTimeRange()) picker->setTimeRange(*controller_->globalTimeRange());
  QPointer<QScrollArea> scroll = scroll_;
  QMetaObject::invokeMethod(this, [scroll, scrolled] {
    if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
  }, Qt::QueuedConnection);
}

}  // namespace vadavuv::metrics

#include "moc_metrics_explorer_page.cpp"
