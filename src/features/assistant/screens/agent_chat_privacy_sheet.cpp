#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <set>


namespace vadavuv::assistant {

void AgentChatApp::showPrivacyInfo() {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("agentChatPrivacyInfo"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QColor text = theme.colorScheme.onSurface;
  column->addWidget(chat_parts::textLabel(l10n::uiText(l10n::ChatText::chatPrivacyBody),
                              theme.bodyMedium, text, content));
  column->addSpacing(16);
  auto* heading = chat_parts::textLabel(l10n::uiText(l10n::ChatText::chatPrivacyDetails), theme.bodyMedium, text, content);
  QFont bold = heading->font();
  bold.setWeight(QFont::DemiBold);
  heading->setFont(bold);
  column->addWidget(heading);
  column->addSpacing(8);
  for (l10n::TextKey line : {l10n::ChatText::chatPrivacyLocal, l10n::ChatText::chatPrivacyNotKept, l10n::ChatText::chatPrivacyNotRemote}) {
    column->addWidget(chat_parts::textLabel(l10n::uiText(line), theme.bodyMedium, text, content));
  }
  column->addSpacing(16);
  QPointer<AgentChatApp> self(this);
  auto* link = new chat_parts::ClickableLabel(l10n::uiText(l10n::ChatText::chatPrivacyPolicyLink), [self] {
    if (self) QTimer::singleShot(0, self, [self] { if (self) self->launchPrivacyPolicy(); });
  }, content);
  link->setObjectName(QStringLiteral("agentChatPrivacyPolicyLink"));
  QFont underlined = theme.bodyMedium.font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, QColor(0xFF2196F3));
  link->setPalette(palette);
  column->addWidget(link, 0, Qt::AlignLeft);
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::ChatText::chatPrivacyTitle);
  options.actions = {{l10n::uiText(l10n::ChatText::chatGotIt), 0, ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog::show<int>(this, content, options);
}

void AgentChatApp::launchPrivacyPolicy() {
  const AgentChatAccess& policy = access();
  bool opened = false;
  if (policy.privacyPolicy.isValid() && !policy.privacyPolicy.isEmpty()) {
    opened = policy.openPrivacyPolicy ? policy.openPrivacyPolicy(policy.privacyPolicy) : QDesktopServices::openUrl(policy.privacyPolicy);
  }
  if (!opened) toast(l10n::uiText(l10n::ChatText::chatInfo), l10n::uiText(l10n::ChatText::chatPrivacyLinkFailed));
}

void notifyChatSignInChanged() {
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* chat = qobject_cast<AgentChatApp*>(w)) chat->refreshSignIn();
  }
}


}  // namespace vadavuv::assistant
