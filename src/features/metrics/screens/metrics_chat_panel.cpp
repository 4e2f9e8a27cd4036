/*
 * Slides an assistant chat in and out at the left of a page by animating the panel's fixed width,
 * while the content inside keeps its full width and is clipped. Opening builds the chat if needed,
 * decides whether the panel stands in the page's row or floats over it, and then runs the slide
 * from the current width. Content and close button are placed by hand on resize, not by a layout
 * of the panel. The open flag lives in the controller: the close button clears it there, and the
 * panel moves when setOpen is called in answer.
 */
#include "features/metrics/screens/metrics_chat_panel.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/metrics/screens/add_widget_to_dashboard_content.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <exception>

namespace vadavuv::metrics {
namespace {

constexpr int kChatPanelWidth = 720;
// The 36 px left of the panel's 720 hold the 16 px gap and the divider; fitToPage takes the same
// 36 off a narrower panel.
constexpr int kChatWidth = 684;
constexpr int kChatSlideMs = 300;

}  // namespace

MetricsChatPanel::MetricsChatPanel(std::shared_ptr<MetricsPageController> controller,
                                   std::shared_ptr<assistant::AgentChatSessionStore> chats, QWidget* page)
    : QWidget(page), controller_(std::move(controller)), chats_(std::move(chats)), page_(page), contentWidth_(kChatPanelWidth) {
  setObjectName(QStringLiteral("metricsChatPanel"));
  setFixedWidth(0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("metricsChatContent"));
  // Must stay a row: buildChat casts this layout back to a QHBoxLayout.
  ui::Row{ui::Margins{0, 8, 0, 8}, ui::Spacing{0}}.attachTo(content_);
  // On a phone-sized window the panel covers the page, so it carries its own close button.
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  close->setObjectName(QStringLiteral("metricsChatClose"));
  close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  auto c = controller_;
  close->setOnPressed([c] { c->isChatOpen.set(false); });
  close->resize(close->sizeHint());
  close->hide();
  close_ = close;
  hide();
  slide_ = new QVariantAnimation(this);
  slide_->setObjectName(QStringLiteral("metricsChatSlide"));
  slide_->setDuration(kChatSlideMs);
  slide_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const int width = v.toInt();
    setFixedWidth(width);
    // A slide that ends at 0 also hides the panel, and setOpen reads that hidden state to tell
    // closed from open.
    setVisible(width > 0);
  });
}

int MetricsChatPanel::openWidth() const {
  // A phone-sized page 390 wide gives 390. The lower bound of 1 keeps an open width from ever
  // being 0, which setOpen takes as closed.
  return ui::app_layout::isMobileSize(page_) ? std::max(1, std::min(kChatPanelWidth, page_->width())) : kChatPanelWidth;
}

void MetricsChatPanel::place() {
  content_->setGeometry(0, 0, contentWidth_, height());
  // isHidden asks about the button's own flag, so it is placed even while the panel around it is
  // hidden.
  if (!close_->isHidden()) {
    close_->move(contentWidth_ - close_->width() - 12, 12);
    close_->raise();
  }
}

void MetricsChatPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void MetricsChatPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ui::currentTheme().colorScheme.surface);
}

void MetricsChatPanel::fitToPage() {
  const bool phone = ui::app_layout::isMobileSize(page_);
  const int width = openWidth();
  // On a phone the panel lies over the page rather than beside it, so it never widens the page.
  auto* row = static_cast<QHBoxLayout*>(page_->layout());
  // The layout is touched on a change of mode only. If the page has no layout yet, floating_ stays
  // as it was and a later call makes the switch.
  if (phone != floating_ && row) {
    floating_ = phone;
    if (phone) {
      // The panel leaves the row but stays the page's child, so it can be moved and raised freely.
      row->removeWidget(this);
    } else {
      // Lifts the fixed height given while floating; otherwise the row could not stretch the panel
      // with the page.
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
      row->insertWidget(0, this);
    }
  }
  if (floating_) {
    setFixedHeight(page_->height());
    move(0, 0);
    raise();
  }
  contentWidth_ = width;
  // A panel 390 wide leaves the chat 354.
  if (chat_) chat_->setFixedWidth(std::max(1, width - (kChatPanelWidth - kChatWidth)));
  close_->setVisible(phone);
  // A running slide owns the width; at other times an open panel follows the page at once.
  if (controller_->isChatOpen() && chat_ && slide_->state() != QAbstractAnimation::Running) setFixedWidth(width);
  place();
}

void MetricsChatPanel::buildChat() {
  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = QStringLiteral("agent_chat_global");
  options.showAppBar = true;
  options.showSuggestionChips = true;
  options.inputAtBottomWhenEmpty = false;
  options.widgetMode = QStringLiteral("embed");
  // A widget the assistant proposes can go straight to a dashboard.
  if (controller_->canAddToDashboard()) {
    auto c = controller_;
    // The action can run after the page is gone, so the page is only watched while the controller
    // is kept alive.
    QPointer<QWidget> self = page_;
    options.widgetActions.push_back({QStringLiteral("add_to_dashboard"), l10n::uiText(l10n::MetricsText::metricsAddToDashboard), [c, self](const Json& widget) {
      if (!self) return;
      QStringList names;
      for (const auto& n : c->getAvailableDashboards()) names << n;
      showAddWidgetToDashboardDialog(self, widget, names, [c, self](const Json& w, const QString& name) {
        try {
          c->addWidgetJsonToDashboard(w, name);
          if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsAddedToDashboard));
        } catch (const std::exception& e) {
          if (self) ui::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::CommonText::errorTitle), QString::fromUtf8(e.what()));
        }
      });
    }});
  }
  auto* chat = new assistant::AgentChatApp(chats_, std::move(options), content_);
  chat->setObjectName(QStringLiteral("metricsChat"));
  chat->setFixedWidth(kChatWidth);
  auto* divider = new QFrame(content_);
  divider->setFrameShape(QFrame::VLine);
  divider->setObjectName(QStringLiteral("metricsChatDivider"));
  auto* row = static_cast<QHBoxLayout*>(content_->layout());
  row->addWidget(chat);
  row->addSpacing(16);
  row->addWidget(divider);
  chat_ = chat;
}

void MetricsChatPanel::setOpen(bool open) {
  // Without a chat store no chat is made, and the target below stays 0 even when asked to open.
  if (open && !chat_ && chats_) buildChat();
  fitToPage();
  const int target = open && chat_ ? openWidth() : 0;
  if (slide_->state() == QAbstractAnimation::Running) slide_->stop();
  if (width() == target && isHidden() == (target == 0)) return;
  // A hidden panel may already have its open width from fitToPage, so it starts from 0. One caught
  // at 300 while closing reopens from 300.
  slide_->setStartValue(isHidden() ? 0 : width());
  slide_->setEndValue(target);
  slide_->start();
}

void MetricsChatPanel::settle(bool open) {
  setOpen(open);
  // Stopping leaves the slide wherever it was, so the final width and visibility are set by hand.
  slide_->stop();
  setFixedWidth(open && chat_ ? openWidth() : 0);
  setVisible(open && chat_);
}

}  // namespace vadavuv::metrics

#include "moc_metrics_chat_panel.cpp"
