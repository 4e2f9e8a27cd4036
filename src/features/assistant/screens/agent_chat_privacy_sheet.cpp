/*
 * Builds the privacy text with a link below it, shows it as a dialog, and opens the policy's
 * address. A click on the link and any direct caller both end in openPolicy(), which is static and
 * so needs no living sheet. The host widget carries the failure notice because it can outlast the
 * dialog.
 */
#include "features/assistant/screens/agent_chat_privacy_sheet.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_parts.h"

#include "l10n/texts/chat_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::assistant {

AgentChatPrivacySheet::AgentChatPrivacySheet(const AgentChatAccess& access, QWidget* host, QWidget* parent) : QWidget(parent) {
  const auto& theme = ui::currentTheme();
  setObjectName(QStringLiteral("agentChatPrivacyInfo"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QColor text = theme.colorScheme.onSurface;
  column->addWidget(chat_parts::textLabel(l10n::uiText(l10n::ChatText::chatPrivacyBody), theme.bodyMedium, text, this));
  column->addSpacing(16);
  auto* heading = chat_parts::textLabel(l10n::uiText(l10n::ChatText::chatPrivacyDetails), theme.bodyMedium, text, this);
  QFont bold = heading->font();
  bold.setWeight(QFont::DemiBold);
  heading->setFont(bold);
  column->addWidget(heading);
  column->addSpacing(8);
  for (l10n::TextKey line : {l10n::ChatText::chatPrivacyLocal, l10n::ChatText::chatPrivacyNotKept, l10n::ChatText::chatPrivacyNotRemote}) {
    column->addWidget(chat_parts::textLabel(l10n::uiText(line), theme.bodyMedium, text, this));
  }
  column->addSpacing(16);
  // The link opens once the press is over; the sheet may be gone by then, the host not.
  AgentChatAccess policy;
  // The click comes long after the constructor's reference to access has ended, so the handler
  // holds its own copy of the two fields openPolicy() reads.
  policy.privacyPolicy = access.privacyPolicy;
  policy.openPrivacyPolicy = access.openPrivacyPolicy;
  QPointer<QWidget> at(host);
  auto* link = new chat_parts::ClickableLabel(l10n::uiText(l10n::ChatText::chatPrivacyPolicyLink), [at, policy] {
    // The pointer turns null when the host is destroyed, and a click then does nothing. The host
    // is also the timer's context, so an opening still pending is dropped with it.
    if (at) QTimer::singleShot(0, at, [at, policy] { if (at) openPolicy(at, policy); });
  }, this);
  link->setObjectName(QStringLiteral("agentChatPrivacyPolicyLink"));
  QFont underlined = theme.bodyMedium.font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, QColor(0xFF2196F3));
  link->setPalette(palette);
  column->addWidget(link, 0, Qt::AlignLeft);
}

void AgentChatPrivacySheet::showDialog(QWidget* host, const AgentChatAccess& access) {
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::ChatText::chatPrivacyTitle);
  options.actions = {{l10n::uiText(l10n::ChatText::chatGotIt), 0, ui::VadavuvDialogActionStyle::primary}};
  // The host is passed for notices only; the sheet gets no parent here. The single button's value
  // 0 is not used, as there is nothing to decide.
  ui::VadavuvDialog::show<int>(host, new AgentChatPrivacySheet(access, host), options);
}

void AgentChatPrivacySheet::openPolicy(QWidget* host, const AgentChatAccess& access) {
  bool opened = false;
  if (access.privacyPolicy.isValid() && !access.privacyPolicy.isEmpty()) {
    // An opener supplied in access replaces the desktop's, and its return value alone decides
    // whether the notice appears. An empty or invalid address reaches neither and leads straight
    // to the notice.
    opened = access.openPrivacyPolicy ? access.openPrivacyPolicy(access.privacyPolicy) : QDesktopServices::openUrl(access.privacyPolicy);
  }
  if (!opened) chat_parts::toast(host, l10n::uiText(l10n::ChatText::chatInfo), l10n::uiText(l10n::ChatText::chatPrivacyLinkFailed));
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_privacy_sheet.cpp"
