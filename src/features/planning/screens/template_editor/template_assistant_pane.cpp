/*
 * Slides the template editor's chat in and out. open() builds a new chat and runs one animation
 * from 0 to 1; collapse() runs it backward, and the finished handler then drops the chat. The pane
 * does not place itself: it emits moved() and leaves the layout around it to read progress().
 */
#include "features/planning/screens/template_editor/template_assistant_pane.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "l10n/texts/planning_texts.h"

#include <QHBoxLayout>
#include <QVariantAnimation>

namespace vadavuv::planning {

TemplateAssistantPane::TemplateAssistantPane(std::shared_ptr<assistant::AgentChatSessionStore> chats,
                                             std::function<QString(const QString&)> messageDecorator, QWidget* parent)
    : QWidget(parent), chats_(std::move(chats)), messageDecorator_(std::move(messageDecorator)) {
  setObjectName(QStringLiteral("templateEditorAssistantPane"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  divider_ = new QWidget(this);
  divider_->setFixedWidth(1);
  divider_->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  row->addWidget(divider_);
  hide();

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(300);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { Q_EMIT moved(); });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    // Only the end of a slide out drops the chat; a finished slide in just reports moved().
    if (animation_->direction() == QAbstractAnimation::Backward) {
      shown_ = false;
      if (chat_) {
        // Hidden at once, because deleteLater() waits for the event loop.
        chat_->hide();
        chat_->deleteLater();
        chat_ = nullptr;
      }
      Q_EMIT shownChanged();
    }
    Q_EMIT moved();
  });
}

double TemplateAssistantPane::progress() const {
  const QVariant v = animation_->currentValue();
  return v.isValid() ? v.toDouble() : 0.0;
}

void TemplateAssistantPane::open() {
  // shown_ stays set until a slide out has ended, so a second chat is never made while one exists.
  if (!chats_ || shown_) return;
  shown_ = true;
  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = kTemplateEditorChatKey;
  options.widgetMode = QStringLiteral("embed");
  options.context = Json{{"modules", Json::array({"training", "scheduling"})}};
  options.showAppBar = false;
  options.showSuggestionChips = true;
  options.hintText = kTemplateEditorChatHint;
  options.emptyStateText = l10n::uiText(l10n::PlanningText::templateAssistantEmpty);
  options.messageDecorator = messageDecorator_;
  chat_ = new assistant::AgentChatApp(chats_, std::move(options), this);
  chat_->setObjectName(QStringLiteral("templateEditorChat"));
  layout()->addWidget(chat_);
  animation_->setDirection(QAbstractAnimation::Forward);
  animation_->start();
  Q_EMIT shownChanged();
  Q_EMIT moved();
}

void TemplateAssistantPane::collapse() {
  if (!shown_) return;
  // In mid-slide the running animation turns round where it is; from rest at 1.0 it runs the full
  // 300 ms back.
  animation_->setDirection(QAbstractAnimation::Backward);
  animation_->start();
}

void TemplateAssistantPane::setNarrow(bool narrow) {
  divider_->setVisible(!narrow);
  if (narrow) {
    setFixedHeight(460);
  } else {
    // setFixedHeight() sets both the minimum and the maximum, so both are released here.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

}  // namespace vadavuv::planning

#include "moc_template_assistant_pane.cpp"
