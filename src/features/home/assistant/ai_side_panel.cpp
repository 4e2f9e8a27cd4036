/*
 * Shows the assistant chat beside the dashboard and keeps it in step with the composer notifier.
 * Each changed() signal refreshes the split or overlay look and tries to attach the waiting widget
 * to the chat. Calls to the dashboard widget tool go through a gate that holds the confirmation
 * callback and knows whether the panel still exists. Work that could re-enter the notifier or
 * remove the panel is put off to the next event loop turn.
 */
#include "features/home/assistant/ai_side_panel.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/home/assistant/ai_composer_notifier.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/controllers/home_page_controller.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

QColor aiAccent() { return ui::currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B); }

}  // namespace

// The returned handler keeps its own copy of the gate, so it doesn't depend on `services` or on
// the panel staying alive. The widget is held in a QPointer: once it is deleted, contextAvailable
// answers false and confirm would be handed a null context.
assistant::AgentToolOverrides createAiSidePanelToolOverrides(QWidget* context, const AiSidePanelServices& services,
                                                             assistant::AgentTool tool) {
  QPointer<QWidget> alive(context);
  GatedWidgetToolServices gate;
  gate.tool = tool;
  gate.widgetExists = services.widgetExists;
  auto confirm = services.confirm;
  gate.confirm = [alive, confirm](bool exists, const VadavuvWidgetSpecV2& spec) -> std::optional<WidgetConfirmation> {
    // Without a question to ask there is no confirmation to return, and the gate gets an empty
    // answer.
    if (!confirm) return std::nullopt;
    return confirm(alive.data(), exists, spec);
  };
  gate.contextAvailable = [alive] { return !alive.isNull(); };
  assistant::AgentToolOverrides overrides;
  overrides[QString::fromLatin1(kDashboardWidgetToolName)] = [gate](const Json& arguments) {
    return handleGatedWidgetCreation(arguments, gate);
  };
  return overrides;
}

// The chat and the mode button must exist before the three calls at the end, which use both
// without a null check. The notifier is not owned: it may be null, otherwise it has to outlive the
// panel, whose handlers keep the raw pointer.
AiSidePanel::AiSidePanel(std::shared_ptr<HomePageController> controller, AiComposerNotifier* notifier,
                         AiSidePanelServices services, std::function<void()> onCollapse, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      notifier_(notifier),
      services_(std::move(services)),
      onCollapse_(std::move(onCollapse)) {
  setObjectName(QStringLiteral("ai_side_panel"));
  setFixedWidth(380);
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  // The one pixel on the left stays free for the border that paintEvent draws there; with no
  // margin the children would cover it.
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("ai_side_panel_header"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(8);
  auto* sparkles = new ui::VadavuvIconButton(ui::LucideIcon::sparkles, 16, true, header);
  sparkles->setColor(aiAccent());
  // The sparkles are decoration built from a button: no press handler is set and the Tab key skips
  // them.
  sparkles->setFocusPolicy(Qt::NoFocus);
  row->addWidget(sparkles);
  auto* title = new QLabel(QStringLiteral("vadavuv.ai"), header);
  QFont font = theme.titleSmall.font();
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  row->addWidget(title);
  row->addStretch(1);
  auto* fresh = new ui::VadavuvIconButton(ui::LucideIcon::squarePen, 16, true, header);
  fresh->setObjectName(QStringLiteral("ai_side_panel_new_conversation_button"));
  fresh->setTooltipText(l10n::uiText(l10n::HomeText::homeNewConversation));
  row->addWidget(fresh);
  modeToggle_ = new ui::VadavuvIconButton(ui::LucideIcon::appWindow, 16, true, header);
  modeToggle_->setObjectName(QStringLiteral("ai_side_panel_mode_toggle"));
  row->addWidget(modeToggle_);
  auto* collapse = new ui::VadavuvIconButton(ui::LucideIcon::arrowDown, 16, true, header);
  collapse->setObjectName(QStringLiteral("ai_side_panel_collapse_button"));
  collapse->setTooltipText(l10n::uiText(l10n::HomeText::homeCollapseToBottom));
  row->addWidget(collapse);
  column->addWidget(header);
  auto* line = new QWidget(this);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, theme.colorScheme.outlineVariant);
  line->setPalette(palette);
  column->addWidget(line);

  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = QStringLiteral("ai_side_panel_chat");
  options.showAppBar = false;
  options.showSuggestionChips = false;
  options.inputAtBottomWhenEmpty = true;
  options.hintText = l10n::uiText(l10n::HomeText::homeAskAnything);
  options.widgetMode = QStringLiteral("dashboard");
  // The widget tool asks the user in its own dialog.
  options.toolOverridesAskUser = true;
  chat_ = new assistant::AgentChatApp(services_.chats, std::move(options), this);
  chat_->setObjectName(QStringLiteral("ai_side_panel_chat"));
  column->addWidget(chat_, 1);

  QPointer<AiSidePanel> self(this);
  fresh->setOnPressed([self] {
    if (self) self->startNewConversation();
  });
  modeToggle_->setOnPressed([self] {
    if (self && self->notifier_) self->notifier_->toggleOverlayMode();
  });
  collapse->setOnPressed([self] {
    // The callback may delete this panel and the button with it, so it runs only after the
    // button's own press handler has returned.
    if (self && self->onCollapse_) QTimer::singleShot(0, self, [self] { if (self) self->onCollapse_(); });
  });
  if (notifier_) {
    // With `this` as context Qt drops the connection when the panel is destroyed, so the lambda
    // can use it directly.
    connect(notifier_, &AiComposerNotifier::changed, this, [this] {
      updateMode();
      setupInitialAttachments();
    });
  }
  updateMode();
  setupToolOverrides();
  setupInitialAttachments();
}

void AiSidePanel::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  QPainter p(this);
  p.fillRect(rect(), theme.colorScheme.surface);
  p.fillRect(QRect(0, 0, 1, height()), theme.colorScheme.outlineVariant);
}

void AiSidePanel::updateMode() {
  const bool overlay = notifier_ && notifier_->position() == AiComposerPosition::sideOverlay;
  // The tooltip names the mode a press leads to, not the current one: in overlay it offers split.
  modeToggle_->setTooltipText(overlay ? l10n::uiText(l10n::HomeText::homeSplitMode) : l10n::uiText(l10n::HomeText::homeOverlayMode));
  modeToggle_->setColor(overlay ? aiAccent() : ui::currentTheme().colorScheme.onSurfaceVariant);
  if (overlay) {
    // updateMode runs on each notifier change, also when only the attachment changed, so an
    // existing shadow is kept instead of being built again.
    if (!graphicsEffect()) {
      auto* shadow = new QGraphicsDropShadowEffect(this);
      shadow->setColor(QColor(0, 0, 0, 38));
      // The shadow falls to the left, onto the dashboard that the overlay covers.
      shadow->setOffset(-4, 0);
      shadow->setBlurRadius(20);
      setGraphicsEffect(shadow);
    }
  } else if (graphicsEffect()) {
    // Setting null also deletes the old effect, as the widget owns it.
    setGraphicsEffect(nullptr);
  }
}

void AiSidePanel::startNewConversation() {
  // Forgetting the last id lets the same widget be attached again in the new conversation.
  lastAttached_.reset();
  chat_->setStartNewConversation(true);
  // The chat sees the flag once; it falls back after this frame.
  QPointer<assistant::AgentChatApp> chat(chat_);
  QTimer::singleShot(0, this, [chat] {
    if (chat) chat->setStartNewConversation(false);
  });
}

// Leaves the chat without overrides when there is no registry callback or it returns no tool. A
// std::exception thrown on the way is logged and goes no further, so the panel still opens.
void AiSidePanel::setupToolOverrides() {
  try {
    if (!services_.registryWidgetTool) return;
    const auto tool = services_.registryWidgetTool();
    if (!tool) return;
    chat_->setToolOverrides(createAiSidePanelToolOverrides(this, services_, *tool));
  } catch (const std::exception& e) {
    // Without the gate the chat runs the registry's tool as it is.
    getLogger().warning(QStringLiteral("Assistant tool registry unavailable: ") + QString::fromUtf8(e.what()));
  }
}

void AiSidePanel::setupInitialAttachments() {
  if (!notifier_ || !controller_) return;
  const auto pending = notifier_->pendingWidgetAttachment();
  // The pending id stays set until the timer below clears it, and other changes can arrive before
  // that; lastAttached_ keeps those from attaching the widget twice.
  if (!pending || pending->isEmpty() || pending == lastAttached_) return;
  const auto& widgets = controller_->currentDashboardWidgets();
  const auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == *pending; });
  // A widget that is not on the current dashboard stays pending and is not remembered, so a later
  // change tries it again.
  if (it == widgets.end()) return;
  lastAttached_ = *pending;
  chat_->setAttachments({widgetAttachment(*it)});
  QPointer<AiSidePanel> self(this);
  // Clearing emits changed(), which comes straight back here, so it waits until the current signal
  // has been handled. The delay also lets a panel built just now be shown first: one that is still
  // hidden leaves the widget pending.
  QTimer::singleShot(0, this, [self] {
    if (self && self->isVisible() && self->notifier_) self->notifier_->clearPendingWidgetAttachment();
  });
}

}  // namespace vadavuv::home

#include "moc_ai_side_panel.cpp"
