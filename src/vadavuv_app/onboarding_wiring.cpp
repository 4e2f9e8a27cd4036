/*
 * Connects the onboarding wizard and the welcome dialog to the application's registered services
 * by filling structs of callbacks, so that neither screen has to know the service root. One
 * function gathers the wizard's services, and both ways of opening the wizard start from it: as
 * the root's onboarding page with its own top bar, or pushed on the page navigator from the
 * welcome dialog. Callbacks are set according to what is registered at that moment, and several
 * hold weak pointers that are locked again at each call. Results of connecting and disconnecting
 * reach the wizard as an outcome, with OAuth exceptions translated on the way.
 */
#include "vadavuv_app/onboarding_wiring.h"
#include "vadavuv_app/app_services.h"
#include "authentication/auth_sign_in_state.h"
#include "navigation/dialog_host.h"
#include "vadavuv_app/registered_services.h"

#include "navigation/commands/command_palette.h"
#include "vadavuv_app/command_palette_wiring.h"

#include <QPointer>
#include <QTimer>

#include "app_settings/settings_provider/settings_notifier.h"
#include "authentication/auth_notifier.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/onboarding/screens/onboarding_controller.h"
#include "features/onboarding/screens/onboarding_wizard_screen.h"
#include "features/onboarding/screens/welcome_dialog.h"
#include "integrations/available_integrations.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "integrations/screens/intervals_connection_section.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "navigation/home_shell_actions.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "vadavuv_app/home_page_wiring.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::app {
namespace {

// Keeps a reference to the root, which must outlive it. There is no main page here, so that call
// gives null, while each request for the onboarding page gathers the services again and builds a
// new wizard.
class OnboardingPages : public AppPages {
 public:
  explicit OnboardingPages(AppServices& root) : root_(root) {}
  QWidget* mainPage() override { return nullptr; }
  QWidget* onboardingPage() override {
    auto services = onboardingServicesFrom(root_);
    services.withTopBar = true;
    return new onboarding::OnboardingWizardScreen(std::move(services));
  }

 private:
  AppServices& root_;
};

using onboarding::IntegrationDone;
using onboarding::IntegrationOutcome;

// The sign-in notifier reads the connections again before `done` hears `outcome`.
void afterReload(const std::weak_ptr<authentication::AuthNotifier>& auth, IntegrationOutcome outcome, IntegrationDone done) {
  // When the notifier is gone there is nothing to reload, and the outcome is passed on at once so
  // the caller is not left waiting.
  if (auto a = auth.lock()) {
    a->reloadConnections([outcome = std::move(outcome), done = std::move(done)] { done(outcome); });
  } else {
    done(std::move(outcome));
  }
}

// Reads `s.auth`, so the caller must have set it before. The Intervals pair and the OAuth connect
// function stay empty when their service is not registered; the OAuth disconnect function is set
// regardless and looks for its controller when called.
void wireIntegrationFlows(AppServices& root, onboarding::OnboardingServices& s) {
  const std::weak_ptr<authentication::AuthNotifier> auth = s.auth;
  auto intervals = root.integrations.intervals;
  if (intervals) {
    s.connectIntervals = [intervals](QWidget* context, const QString& title, const QString& description, std::function<void()> closed) {
      if (context) integrations::showIntervalsCredentialsDialog(context, *intervals, title, description);
      // Runs without a context too, when no dialog was shown, so the wizard hears the end in both
      // cases.
      closed();
    };
    s.disconnectIntervals = [weak = std::weak_ptr(intervals)](IntegrationDone done) {
      auto controller = weak.lock();
      if (!controller) {
        done({IntegrationOutcome::Kind::failed, QStringLiteral("Intervals.icu is not available")});
        return;
      }
      controller->disconnect([done](std::optional<QString> error) {
        // No error text means the disconnect succeeded, which is told by a default-built outcome.
        done(error ? IntegrationOutcome{IntegrationOutcome::Kind::failed, *error} : IntegrationOutcome{});
      });
    };
  }
  if (auto oauth = root.integrations.oauth) {
    s.connectOAuth = [oauth, auth](const QString& name, IntegrationDone done) {
      oauth->startOAuthFlow(
          name, false,
          [auth, done](const integrations::OAuthResult& result) {
            if (result.success) {
              afterReload(auth, {}, done);
            } else {
              done({});
            }
          },
          [done](std::exception_ptr error) { done(oauthOutcome(error)); });
    };
  }
  // Removing a service's connection is its page's controller's work.
  std::map<QString, std::weak_ptr<integrations::IntegrationInfoController>> pages = {
      {QStringLiteral("oura"), root.integrations.oura},
      {QStringLiteral("polar"), root.integrations.polar},
      {QStringLiteral("garmin"), root.integrations.garmin}};
  s.disconnectOAuth = [pages, auth](const QString& name, IntegrationDone done) {
    const auto it = pages.find(name);
    // An unknown name, a service that was never registered (its weak pointer is empty) and a
    // controller destroyed since all end as null here and report the same failure.
    auto page = it == pages.end() ? nullptr : it->second.lock();
    if (!page) {
      done({IntegrationOutcome::Kind::failed, QStringLiteral("The service is not available")});
      return;
    }
    page->disconnectOauth([auth, done](std::optional<QString> error) {
      // On an error the connections are not read again; the text goes straight to the caller.
      if (error) {
        done({IntegrationOutcome::Kind::failed, *error});
        return;
      }
      afterReload(auth, {}, done);
    });
  };
}

}  // namespace

onboarding::OnboardingServices onboardingServicesFrom(AppServices& root) {
  onboarding::OnboardingServices s;
  s.athleteSettings = root.settings.athleteSettingsNotifier;
  s.auth = root.backend.authNotifier;
  for (const auto& integration : integrations::getAvailableIntegrations()) {
    s.integrations.push_back({integration.name(), integration.displayName(), integration.description(), integration.icon()});
  }
  // Must follow the assignment of `s.auth` above, which the OAuth callbacks copy as a weak
  // pointer.
  wireIntegrationFlows(root, s);
  // Saving and showing a dashboard are set together: without the save use case both stay empty.
  if (auto save = root.dashboards.save) {
    s.saveDashboard = [save](const dashboard::Dashboard& board) -> std::optional<QString> {
      // The wizard gets the failure's message, or no value when the dashboard was saved.
      auto result = save->call(dashboard::SaveDashboardParams{board});
      if (result.isFailure()) return result.error().message;
      return std::nullopt;
    };
    // The slot is registered now, but the home controller is asked for when a dashboard is to be
    // shown; if there is none, the call does nothing.
    s.showDashboard = [slot = registerHomeControllerSlot(root)](const QString& name) {
      if (auto home = slot->make()) home->dashboards().loadAndSelect(name);
    };
  }
  if (auto intervals = root.integrations.intervals) {
    std::weak_ptr<integrations::IntervalsIntegrationInfoController> weak = intervals;
    // Asks at each call, so a connection made while the wizard is open is seen. A controller that
    // is gone counts as not connected.
    s.intervalsConnected = [weak] {
      auto c = weak.lock();
      return c && c->isConnected.value();
    };
  }
  s.texts = l10n::AppLocalizations::of();
  // Before the shell exists: the palette with the global commands, built when opened.
  s.openPalette = [reg = &root](QWidget* context) {
    if (context) showCommandPalette(*reg, context);
  };
  return s;
}

// The exception is thrown again to find its type, with the OAuth types caught ahead of the general
// handler because the first match wins. For example, a std::runtime_error("no route") becomes a
// failed outcome with the text "no route".
onboarding::IntegrationOutcome oauthOutcome(std::exception_ptr error) {
  using onboarding::IntegrationOutcome;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const integrations::OAuthFlowCancelledException&) {
    return {IntegrationOutcome::Kind::cancelled, {}};
  } catch (const integrations::OAuthTimeoutException&) {
    return {IntegrationOutcome::Kind::timedOut, {}};
  } catch (const integrations::OAuthStateException& e) {
    return {IntegrationOutcome::Kind::refused, e.message()};
  } catch (const std::exception& e) {
    return {IntegrationOutcome::Kind::failed, QString::fromUtf8(e.what())};
  } catch (...) {
  }
  // Reached by a null pointer, which is not rethrown, and by a thrown value that is not a
  // std::exception: neither has a text, so a general one is used.
  return {IntegrationOutcome::Kind::failed, l10n::uiText(l10n::NoticeText::failureConnectionNotMade)};
}

void registerOnboardingPage(AppServices& root) {
  setOnce(root.seams.pages, std::make_shared<OnboardingPages>(root));
}

// Builds the dialog's actions once and moves them into the returned function, which holds the
// navigation controller and dialog host as shared pointers and so keeps them alive.
std::function<void(QWidget* context)> welcomeHelp(AppServices& root, WelcomeHelpObjects objects) {
  onboarding::WelcomeDialogActions actions;
  actions.auth = root.backend.authNotifier;
  actions.signIn = [signIn = std::weak_ptr<navigation::SignInState>(root.backend.signIn)](QWidget* c) {
    if (auto state = signIn.lock()) state->showLoginView(c);
  };
  const auto nav = objects.navigation;
  actions.openIntegrations = [nav](QWidget*) {
    if (nav) nav->showPage(navigation::kIntegrationsPage);
  };
  actions.openSettings = [nav](QWidget*) {
    if (nav) nav->showPage(navigation::kGeneralSettingsPage);
  };
  actions.addWidget = [nav, home = makeHomeShellActions(root)](QWidget* c) {
    if (nav) nav->showPage(navigation::kHomePage);
    QPointer<QWidget> target(c);
    // After the home page is in front.
    QTimer::singleShot(0, [home, target] {
      // The context may have been destroyed before the timer fires, so the guarded pointer is
      // checked again, along with the home page being ready.
      if (target && home->available()) home->addWidget(target);
    });
  };
  onboarding::OnboardingServices wizardServices = onboardingServicesFrom(root);
  // Pushed over the shell, the wizard has no top bar of its own: the shell's opens the palette.
  wizardServices.openPalette = nullptr;
  // The wizard is a screen built when asked for.
  actions.openOnboarding = [wizardServices, dialogs = objects.dialogs](QWidget*) {
    // A copy for each opening, because the wizard's constructor takes the services by move and the
    // captured set is needed for the next one.
    auto services = wizardServices;
    // In the language chosen by now.
    services.texts = l10n::AppLocalizations::of();
    auto* wizard = new onboarding::OnboardingWizardScreen(std::move(services));
    QPointer<QWidget> page(wizard);
    // Pushed from here the wizard closes on Finish.
    QObject::connect(wizard, &onboarding::OnboardingWizardScreen::finished, wizard, [page] {
      if (!page) return;
      auto* navigator = navigation::PageNavigator::of(page);
      // The navigator may know the page by a widget around the wizard, so the walk goes up through
      // the parents until a removal succeeds.
      for (QWidget* w = page; navigator && w; w = w->parentWidget()) {
        if (navigator->removePage(w)) return;
      }
    });
    navigation::MobileNavigationHelper::to(dialogs ? dialogs->pageNavigator() : nullptr, wizard,
                                           QStringLiteral("Onboarding"));
  };
  actions.markSeen = [notifier = root.settings.settingsNotifier] {
    // Once the flag is set, later calls return here and the settings are not written again.
    if (!notifier || notifier->settings().hasSeenWelcomeDialog) return;
    settings::SettingsChanges c;
    c.hasSeenWelcomeDialog = true;
    notifier->updateSettings(notifier->settings().copyWith(c));
  };
  return [actions = std::move(actions), nav](QWidget* context) {
    // The layout is asked for at each opening, so the dialog follows a change of form; without a
    // navigation controller it is shown as on the desktop.
    onboarding::showWelcomeDialog(context, actions, nav && nav->isMobileLayout());
  };
}

}  // namespace vadavuv::app
