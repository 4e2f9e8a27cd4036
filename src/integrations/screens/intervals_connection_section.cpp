/*
 * Builds the Intervals.icu page's connection section and the dialog that asks for the athlete id
 * and API key. The section is a snapshot of the controller's state; a change in that state queues
 * a rebuild of the whole frame instead of updating widgets in place. The dialog stays open while
 * the controller checks the credentials and closes itself when they are accepted. Callbacks that
 * can run late hold guarded pointers to the page, the controller or the dialog.
 */
#include "integrations/screens/intervals_connection_section.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "integrations/screens/base_integration_info_page.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::integrations {

namespace {

QLabel* intervalsSectionLabel(const QString& text, const ui::TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

// Rebuilds the frame's sections once the current listener has returned.
class IntervalsSectionHolder : public QWidget {
 public:
  // Kept in the widget so that the subscriptions go when the section is destroyed, and a rebuilt
  // section does not leave its predecessor's listeners behind.
  std::vector<ui::components::Subscription> subscriptions;
};

}  // namespace

QString intervalsInMemoryKeyNotice() { return l10n::uiText(l10n::IntegrationText::intervalsInMemoryKey); }

QWidget* buildIntervalsConnectionSection(BaseIntegrationInfoPage& frame, IntervalsIntegrationInfoController& controller) {
  const bool mobile = ui::app_layout::isMobileSize(&frame);
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new IntervalsSectionHolder;
  section->setObjectName(QStringLiteral("intervalsConnectionSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  QPointer<BaseIntegrationInfoPage> page(&frame);
  QPointer<IntervalsIntegrationInfoController> control(&controller);
  // Queued rather than called directly, because the listener being notified belongs to a
  // subscription of this section. The page is tested again when the queued call runs.
  auto rebuildLater = [page] {
    if (!page) return;
    QMetaObject::invokeMethod(page, [page] {
      if (page) page->rebuild();
    }, Qt::QueuedConnection);
  };
  section->subscriptions.push_back(controller.isConnected.listen([rebuildLater](const bool&) { rebuildLater(); }));
  section->subscriptions.push_back(controller.keyRejected.listen([rebuildLater](const bool&) { rebuildLater(); }));
  section->subscriptions.push_back(
      controller.storeError.listen([rebuildLater](const std::optional<QString>&) { rebuildLater(); }));
  section->subscriptions.push_back(controller.athleteId.listen([rebuildLater](const QString&) { rebuildLater(); }));

  // A stored key that was rejected counts as not connected. With isConnected and keyRejected both
  // true this is false, so the action button offers to connect again rather than to sync.
  const bool connected = controller.isConnected() && !controller.keyRejected();
  auto* disconnect = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::IntegrationText::integrationsDisconnect));
  disconnect->setObjectName(QStringLiteral("disconnectButton"));
  if (mobile) {
    disconnect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    disconnect->setFixedWidth(120);
  }
  // The confirmation waits for the user, and the controller may go away meanwhile, so it is tested
  // again afterwards. A dialog closed without an answer gives no value and counts as a refusal.
  disconnect->setOnPressed([page, control] {
    if (!page || !control) return;
    const auto confirmed = ui::VadavuvDialog::confirmDestructive(
        page, l10n::uiText(l10n::IntegrationText::intervalsDisconnectConfirm), l10n::uiText(l10n::IntegrationText::intervalsDisconnectTitle), l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::IntegrationText::integrationsDisconnect));
    if (confirmed.value_or(false) && control) control->disconnect();
  });
  QString notConnected = l10n::uiText(l10n::IntegrationText::integrationsNotConnected);
  std::optional<QString> subtitle;
  // The order sets which message wins: an unreadable key store comes before a rejected key, and
  // the athlete id is shown when neither applies and it is not empty.
  if (controller.storeError()) {
    notConnected = l10n::uiText(l10n::IntegrationText::intervalsKeyringUnreadable);
    subtitle = *controller.storeError();
  } else if (controller.isConnected() && controller.keyRejected()) {
    notConnected = l10n::uiText(l10n::IntegrationText::intervalsKeyRejected);
    subtitle = l10n::uiText(l10n::IntegrationText::integrationsReconnectWithNewKey);
  } else if (connected && !controller.athleteId().isEmpty()) {
    subtitle = l10n::uiText(l10n::IntegrationText::integrationsAthleteIdPrefix) + controller.athleteId();
  }
  auto* card = new IntegrationConnectionStatusCard(connected, l10n::uiText(l10n::IntegrationText::integrationsConnected), notConnected, subtitle,
                                                   disconnect, mobile);
  card->setObjectName(QStringLiteral("intervalsStatusCard"));
  column->addWidget(card);
  column->addSpacing(16);

  // The label, object name and press handler all follow the same `connected` value, and the
  // listeners above replace the button when that value changes.
  auto* action = new ui::VadavuvButton(connected ? l10n::uiText(l10n::IntegrationText::integrationsManualSync) : l10n::uiText(l10n::IntegrationText::integrationsConnectAccount));
  action->setObjectName(connected ? QStringLiteral("manualSyncButton") : QStringLiteral("connectButton"));
  if (mobile) action->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (connected) {
    action->setOnPressed([page] {
      if (page) page->showManualSyncDialog();
    });
  } else {
    action->setOnPressed([page, control] {
      if (page && control) showIntervalsCredentialsDialog(page, *control);
    });
  }
  // An empty alignment lets the button fill the column on a phone; aligned left, it keeps its own
  // width.
  column->addWidget(action, 0, mobile ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));
  column->addSpacing(16);

  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("intervalsApiKeyInfo"));
  box->setFrameShape(QFrame::StyledPanel);
  auto* boxColumn = new QVBoxLayout(box);
  auto* heading = intervalsSectionLabel(l10n::uiText(l10n::IntegrationText::integrationsAboutApiKeys), theme.titleSmall);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  boxColumn->addWidget(heading);
  boxColumn->addWidget(intervalsSectionLabel(
      l10n::uiText(l10n::IntegrationText::intervalsKeyStoredSecurely),
      theme.bodySmall));
  // The href is just a mark that makes the text a link; the handler ignores it and opens the
  // address from the services. The translated text is escaped because the label is switched to
  // rich text below, where markup characters would be interpreted.
  auto* link = intervalsSectionLabel(QStringLiteral("<a href=\"settings\" style=\"color:#2196F3\">%1</a>")
                                         .arg(l10n::uiText(l10n::IntegrationText::intervalsGoToSettings).toHtmlEscaped()),
                                     theme.bodySmall);
  link->setObjectName(QStringLiteral("intervalsSettingsLink"));
  link->setTextFormat(Qt::RichText);
  // The address and the opener are copied, so a later click does not need the controller.
  const QUrl settingsUrl = controller.services().intervalsSettingsUrl;
  auto open = controller.services().openUrl;
  // Falls back to the system's browser when the services give no opener.
  QObject::connect(link, &QLabel::linkActivated, link, [settingsUrl, open](const QString&) {
    if (open) {
      open(settingsUrl);
    } else {
      QDesktopServices::openUrl(settingsUrl);
    }
  });
  boxColumn->addWidget(link);
  column->addWidget(box);
  return section;
}

// Runs the dialog and returns once it is closed. An empty title or description is replaced by the
// default text, so callers can override one without the other.
void showIntervalsCredentialsDialog(QWidget* context, IntervalsIntegrationInfoController& controller,
                                    const QString& givenTitle, const QString& givenDescription) {
  const QString title = givenTitle.isEmpty() ? l10n::uiText(l10n::IntegrationText::intervalsConnectTitle) : givenTitle;
  const QString description =
      givenDescription.isEmpty() ? l10n::uiText(l10n::IntegrationText::intervalsCredentialsDescription) : givenDescription;
  const bool mobile = ui::app_layout::isMobileSize(context);
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("intervalsCredentialsDialog"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(intervalsSectionLabel(description, theme.bodyMedium));
  ui::TextFieldOptions idOptions;
  idOptions.label = l10n::uiText(l10n::IntegrationText::integrationsAthleteId);
  idOptions.hint = l10n::uiText(l10n::IntegrationText::intervalsAthleteIdHint);
  auto* idField = new ui::VadavuvTextField(idOptions);
  idField->setObjectName(QStringLiteral("intervalsAthleteIdField"));
  column->addWidget(idField);
  ui::TextFieldOptions keyOptions;
  keyOptions.label = l10n::uiText(l10n::IntegrationText::integrationsApiKey);
  keyOptions.hint = l10n::uiText(l10n::IntegrationText::integrationsApiKeyHint);
  keyOptions.obscure = true;
  auto* keyField = new ui::VadavuvTextField(keyOptions);
  keyField->setObjectName(QStringLiteral("intervalsApiKeyField"));
  column->addWidget(keyField);
  // Tells the user beforehand when the controller reports that the key will not persist.
  if (!controller.keyPersists()) {
    auto* notice = intervalsSectionLabel(intervalsInMemoryKeyNotice(), theme.bodySmall);
    notice->setObjectName(QStringLiteral("intervalsKeyringNotice"));
    column->addWidget(notice);
  }
  auto* error = intervalsSectionLabel(QString(), theme.bodySmall);
  error->setObjectName(QStringLiteral("intervalsCredentialsError"));
  error->setStyleSheet(QStringLiteral("color: #F44336;"));
  error->setVisible(false);
  column->addWidget(error);
  auto* busy = new ui::VadavuvProgressIndicator(QString(), 0.0);
  busy->setObjectName(QStringLiteral("intervalsValidating"));
  busy->setFixedSize(48, 48);
  busy->setVisible(false);
  column->addWidget(busy, 0, Qt::AlignRight);

  // The message belongs to the controller and outlives a dialog, so one left by an earlier attempt
  // is cleared before this dialog listens.
  controller.errorMessage.set(QString());
  ui::VadavuvDialogConfig config;
  config.title = title;
  config.maxWidth = mobile ? 400 : 500;
  // The order matters: Cancel is index 0 and Connect is index 1, and the button lookup and the
  // validator below both rely on 1.
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                            {l10n::uiText(l10n::IntegrationText::integrationsConnect), ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog dialog(context, content, config);
  QPointer<ui::VadavuvDialog> shown(&dialog);
  std::vector<ui::components::Subscription> subscriptions;
  // Looks the button up at each use and gives null when the dialog is gone or has fewer than two
  // buttons.
  auto connectButton = [shown]() -> QAbstractButton* {
    if (!shown || shown->actionButtons().size() < 2) return nullptr;
    return shown->actionButtons().at(1);
  };
  subscriptions.push_back(controller.errorMessage.listen([error](const QString& text) {
    error->setText(text);
    error->setVisible(!text.isEmpty());
  }));
  // While the check runs, the progress indicator is shown and Connect is hidden; both are turned
  // back when it ends.
  subscriptions.push_back(controller.isValidating.listen([busy, connectButton](const bool& validating) {
    busy->setVisible(validating);
    if (auto* b = connectButton()) b->setVisible(!validating);
  }));
  // The answer may come after the dialog is gone (cancelled while validating).
  auto accepted = std::make_shared<bool>(false);
  QPointer<IntervalsIntegrationInfoController> control(&controller);
  // Connect passes through here twice. The first press finds `accepted` false, starts the check
  // and returns false, which keeps the dialog open. On success the callback sets `accepted` and
  // chooses action 1 again, and this time true lets it close. On failure the dialog stays for
  // another try. Cancel, index 0, is let through at once, and a press during a running check is
  // refused.
  dialog.setActionValidator([accepted, control, idField, keyField, shown](int index) {
    if (index != 1 || *accepted) return true;
    if (!control || control->isValidating()) return false;
    control->validateAndSaveCredentials(keyField->text().trimmed(), idField->text().trimmed(), [shown, accepted](bool ok) {
      if (!ok || !shown) return;
      *accepted = true;
      shown->chooseAction(1);
    });
    return false;
  });
  dialog.run();
  // The listeners hold plain pointers to the error label and the indicator, so they are dropped
  // while the dialog still exists. The controller lives on and could otherwise notify them after
  // those widgets are gone.
  subscriptions.clear();
}

}  // namespace vadavuv::integrations
