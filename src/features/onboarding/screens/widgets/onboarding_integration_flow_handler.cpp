/*
 * Carries out a press on an integration's switch, from the dialog that asks the user to the toast
 * that reports the result. The toggle handler filters out presses that may not act, then takes the
 * connect or disconnect path; both hand the work to the controller, whose callback turns the
 * outcome into a toast. The integration named "intervals" has its own route in each direction,
 * with a key form instead of the consent dialog. Callbacks may arrive after the step or controller
 * is gone, so they hold the step, and where needed the controller, through QPointers.
 */
#include "features/onboarding/screens/widgets/onboarding_integration_flow_handler.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "features/onboarding/screens/onboarding_controller.h"
#include "features/onboarding/screens/widgets/onboarding_widgets.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/onboarding_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::onboarding {
namespace {

using O = l10n::OnboardingText;


// The step is still what the user looks at: a toast about it makes sense.
QWidget* shownStep(const QPointer<QWidget>& step) { return step && step->isVisible() ? step->window() : nullptr; }

// Does nothing without a window or a toast, so callers can pass on the results of shownStep() and
// connectionToast() unchecked.
void showToast(QWidget* over, const std::optional<OnboardingToast>& toast) {
  if (!over || !toast) return;
  switch (toast->kind) {
    case OnboardingToast::Kind::success: ui::showVadavuvSuccessSnackbar(over, toast->title, toast->message); return;
    case OnboardingToast::Kind::info: ui::showVadavuvInfoSnackbar(over, toast->title, toast->message); return;
    case OnboardingToast::Kind::error: ui::showVadavuvErrorSnackbar(over, toast->title, toast->message); return;
  }
}

void handleConnect(QWidget* step, OnboardingController& controller, const OnboardingIntegration& integration) {
  // Tracks the controller because it is used again after dialogs and in later callbacks, by which
  // time it may have been destroyed.
  QPointer<OnboardingController> flow(&controller);
  if (integration.name == QLatin1String("intervals")) {
    const auto& showKeyForm = controller.services().connectIntervals;
    const auto reload = [flow] {
      if (flow) flow->loadIntegrationStatuses();
    };
    // With no key form supplied, the statuses are simply read again and nothing is shown to the
    // user.
    if (!showKeyForm) {
      reload();
      return;
    }
    showKeyForm(step, onboardingText(O::wizardIntervalsTitle), onboardingText(O::wizardIntervalsBody), reload);
    return;
  }
  // The order matters: the consent dialog runs first, and the controller is tested afterwards
  // because it may have been destroyed while the dialog was open.
  if (!showOAuthConsentDialog(step) || !flow) return;
  QPointer<QWidget> shown(step);
  // Copies, since integration is only a reference and the callback can run after this function has
  // returned.
  const QString name = integration.name;
  const QString display = integration.displayName;
  flow->connectOAuthIntegration(name, [shown, flow, name, display](const IntegrationOutcome& outcome) {
    // Whether the service is connected is asked when the outcome arrives, not when the attempt
    // starts, as a finished attempt alone doesn't prove a connection.
    if (flow) showToast(shownStep(shown), connectionToast(outcome, flow->isIntegrationConnected(name), display));
  });
}

void handleDisconnect(QWidget* step, OnboardingController& controller, const OnboardingIntegration& integration) {
  const auto confirmed = ui::VadavuvDialog::confirmDestructive(step, onboardingText(O::wizardDisconnectMessage), onboardingText(O::wizardDisconnectTitle),
                                                               l10n::uiText(l10n::CommonText::cancelLabel), onboardingText(O::wizardDisconnect));
  // An absent answer counts as a refusal, so only an explicit confirmation disconnects anything.
  if (!confirmed.value_or(false)) return;
  QPointer<QWidget> shown(step);
  const QString display = integration.displayName;
  IntegrationDone done = [shown, display](const IntegrationOutcome& outcome) { showToast(shownStep(shown), disconnectionToast(outcome, display)); };
  if (integration.name == QLatin1String("intervals")) {
    controller.disconnectIntervalsIntegration(std::move(done));
  } else {
    controller.disconnectOAuthIntegration(integration.name, std::move(done));
  }
}

}  // namespace

// A finished flow gives a success toast only if connectedNow is true; with false it gives an info
// toast asking the user to carry on in the browser. A refusal shows the outcome's message
// unchanged, while a failure names the service first: "Foo" with message "offline" reads "Could
// not connect Foo: offline".
std::optional<OnboardingToast> connectionToast(const IntegrationOutcome& outcome, bool connectedNow, const QString& displayName) {
  using Kind = OnboardingToast::Kind;
  switch (outcome.kind) {
    case IntegrationOutcome::Kind::done:
      if (connectedNow) return OnboardingToast{Kind::success, onboardingText(O::wizardConnected), displayName + QStringLiteral(" connected successfully.")};
      // The consent is still open in the browser.
      return OnboardingToast{Kind::info, onboardingText(O::wizardContinueInBrowser), onboardingText(O::wizardFinishInBrowser)};
    case IntegrationOutcome::Kind::cancelled:
      return std::nullopt;
    case IntegrationOutcome::Kind::timedOut:
      return OnboardingToast{Kind::info, onboardingText(O::wizardConnectionTimedOut),
                             QStringLiteral("Connection did not complete in time. You can try again from onboarding or Settings.")};
    case IntegrationOutcome::Kind::refused:
      return OnboardingToast{Kind::error, QStringLiteral("Connection Failed"), outcome.message};
    case IntegrationOutcome::Kind::failed:
      // Leaves the switch for the return below it, which also gives the function a result for a
      // kind no case handles.
      break;
  }
  return OnboardingToast{Kind::error, QStringLiteral("Connection Failed"),
                         QStringLiteral("Could not connect ") + displayName + QStringLiteral(": ") + outcome.message};
}

// Unlike connecting, every outcome other than done is reported as an error here, including
// cancelled and timedOut.
OnboardingToast disconnectionToast(const IntegrationOutcome& outcome, const QString& displayName) {
  if (outcome.kind != IntegrationOutcome::Kind::done) {
    return {OnboardingToast::Kind::error, onboardingText(O::wizardDisconnectFailed),
            QStringLiteral("Could not disconnect ") + displayName + QStringLiteral(": ") + outcome.message};
  }
  return {OnboardingToast::Kind::success, onboardingText(O::wizardDisconnected), displayName + QStringLiteral(" disconnected successfully.")};
}

void handleOnboardingIntegrationToggle(QWidget* step, OnboardingController& controller, const OnboardingIntegration& integration,
                                       bool enable) {
  // Checked before any dialog opens, so a second press while the integration is still loading
  // can't start another attempt.
  if (!controller.isIntegrationToggleEnabled(integration.name) || controller.isIntegrationLoading(integration.name)) return;
  if (enable) {
    handleConnect(step, controller, integration);
  } else {
    handleDisconnect(step, controller, integration);
  }
}

// Blocks until the user answers. Both layouts share the text built first and differ in how the
// answer gets back: through the dialog's result on larger screens, through a local variable on a
// phone. Closing without choosing counts as no in both.
bool showOAuthConsentDialog(QWidget* context) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const auto line = [content, column](const QString& text) {
    auto* label = new QLabel(text, content);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    column->addWidget(label);
  };
  const auto bullet = [&line](const QString& text) { line(QStringLiteral("\u2022 ") + text); };
  line(onboardingText(O::consentIntro));
  bullet(onboardingText(O::consentAccess));
  bullet(onboardingText(O::consentTransmit));
  column->addSpacing(6);
  line(onboardingText(O::consentRevoke));
  bullet(onboardingText(O::consentRevokeHere));
  bullet(onboardingText(O::consentRevokeThere));
  const QString cancel = l10n::uiText(l10n::CommonText::cancelLabel);
  const QString connect = onboardingText(O::consentConnect);
  ui::VadavuvDialogOptions<bool> options;
  options.title = onboardingText(O::consentTitle);
  options.maxWidth = 520;
  if (!ui::app_layout::isMobileSize(context)) {
    options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
        {cancel, false, ui::VadavuvDialogActionStyle::cancel}, {connect, true, ui::VadavuvDialogActionStyle::primary}};
    return ui::VadavuvDialog::show<bool>(context, content, options).value_or(false);
  }
  // A phone's sheet carries the two choices under the text, side by side.
  bool agreed = false;
  const auto closeWith = [content, &agreed](bool answer) {
    agreed = answer;
    // Both answers close the sheet with reject(), so its result can't tell them apart; the answer
    // has to be stored before closing.
    for (QWidget* w = content->parentWidget(); w; w = w->parentWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->reject();
        return;
      }
    }
  };
  auto* choices = new QHBoxLayout;
  choices->setSpacing(8);
  auto* no = new ui::VadavuvOutlinedButton(cancel, content);
  no->setOnPressed([closeWith] { closeWith(false); });
  auto* yes = new ui::VadavuvButton(connect, content);
  yes->setOnPressed([closeWith] { closeWith(true); });
  choices->addWidget(no, 1);
  choices->addWidget(yes, 1);
  column->addSpacing(12);
  column->addLayout(choices);
  content->setContentsMargins(16, 0, 16, 0);
  options.useBottomSheet = true;
  // The result is dropped on purpose, since agreed already holds the answer.
  ui::VadavuvDialog::show<bool>(context, content, options);
  return agreed;
}

}  // namespace vadavuv::onboarding
