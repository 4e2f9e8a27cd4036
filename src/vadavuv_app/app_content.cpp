/*
 * Builds the widget tree around the page and decides whether the page or the onboarding wizard is
 * in front. stack_ holds the floating notifications, which wrap toastHost_, whose pages_ layout
 * holds the page and the wizard. rebuild() makes that choice once at construction and again
 * whenever the athlete settings change. Start-up notices, refused files and the sign-in warning
 * reach the user through the notification controller or toastHost_.
 */
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/app_services.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app_settings/screens/settings_snackbars.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_update/app_update_service.h"
#include "app_update/update_dialogs.h"
#include "common_components/notifications/floating_notifications.h"
#include "common_components/notifications/notification_controller.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/texts/notice_texts.h"
#include "utils/refused_documents.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"

namespace vadavuv::app {

// Settings not yet loaded count as not due, so the wizard does not appear before the stored values
// are known. One changed value is enough to skip it: a different maximum heart rate with the
// default FTP and speed unit gives false, even with onboardingCompleted unset.
bool isOnboardingDue(athlete::AthleteSettingsNotifier& notifier) {
  if (!notifier.isLoaded()) return false;
  const athlete::AthleteSettings& current = notifier.settings();
  const athlete::AthleteSettings defaults = athlete::AthleteSettings::defaultSettings();
  const bool customised = current.maxHeartRate != defaults.maxHeartRate || current.ftp != defaults.ftp ||
                          current.speedUnit != defaults.speedUnit;
  return !current.onboardingCompleted && !customised;
}

AppContent::AppContent(const AppInitializationData& data, QWidget* page, QWidget* parent)
    : QWidget(parent), data_(data), page_(page), toastHost_(new QWidget), stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("appContent"));
  stack_->setContentsMargins(0, 0, 0, 0);

  // The wizard takes the page's place inside the toast host, so notices and toasts show over both.
  pages_ = new QStackedLayout(toastHost_);
  pages_->setContentsMargins(0, 0, 0, 0);
  if (page_) pages_->addWidget(page_);
  ui::VadavuvToaster::install(toastHost_);
  auto notifications = registerNotificationController(appServices());
  main_ = new ui::components::FloatingNotifications(toastHost_, notifications);
  stack_->addWidget(main_);
  // What start-up found stays on screen until the user dismisses it.
  for (const StartupNotice& notice : data_.notices) {
    const auto [title, message] = notice.shownTexts ? notice.shownTexts() : std::make_pair(notice.title, notice.message);
    notifications->showNotice(notice.isFault ? ui::components::NotificationType::error
                                              : ui::components::NotificationType::success,
                              title, message);
  }

  if (data_.themeNotifier) ui::VadavuvThemeProvider::instance().follow(data_.themeNotifier.get());
  // Application-wide notices appear over the page.
  if (data_.settingsNotifier) settings::showSettingsSnackbars(*data_.settingsNotifier, toastHost_);
  showRefusedDocuments();
  // The dialogs object is owned through its parent, this widget, so no pointer to it is kept.
  if (auto updates = appServices().platform.updates) {
    new app_update::UpdateDialogs(updates.get(), toastHost_, this);
  }
  if (data_.athleteSettingsNotifier) {
    connect(data_.athleteSettingsNotifier.get(), &athlete::AthleteSettingsNotifier::changed, this, &AppContent::rebuild);
  }
  rebuild();
}

// The listener is set outside this object and would outlive it, so it is replaced by an empty one.
AppContent::~AppContent() { setRefusedDocumentListener({}); }

void AppContent::showRefusedDocuments() {
  // Stored files refused at start-up (read before this window existed) and later ones: each
  // stays on screen until dismissed. Reports may come from worker threads.
  std::weak_ptr<ui::components::NotificationController> weak = registerNotificationController(appServices());
  // The listener captures a weak pointer instead of this widget, so it does not keep the
  // controller alive. It only queues the call, which Qt then runs on the controller's thread,
  // where widgets may be touched.
  setRefusedDocumentListener([weak](const RefusedDocument& document) {
    auto controller = weak.lock();
    if (!controller) return;
    QMetaObject::invokeMethod(
        controller.get(),
        [weak, document] {
          // Locked a second time because the controller may have gone between queueing and
          // delivery.
          if (auto c = weak.lock()) {
            c->showNotice(ui::components::NotificationType::error, l10n::uiText(l10n::NoticeText::refusedDocumentTitle),
                          l10n::uiText(l10n::NoticeText::refusedDocumentText).arg(document.fileName, document.reason));
          }
        },
        Qt::QueuedConnection);
  });
}

// Safe to repeat: the wizard is created only while onboarding is due and none exists yet, and it
// is removed once onboarding is over.
void AppContent::rebuild() {
  bool onboarding = data_.athleteSettingsNotifier && isOnboardingDue(*data_.athleteSettingsNotifier);
  if (onboarding && !onboarding_) {
    auto pages = appServices().seams.pages;
    if (QWidget* wizard = pages ? pages->onboardingPage() : nullptr) {
      onboarding_ = wizard;
      pages_->addWidget(wizard);
    }
  }
  // Without a pages seam or a wizard from it, onboarding counts as not due and the page is shown
  // instead of an empty area.
  onboarding = onboarding && onboarding_;
  if (onboarding) pages_->setCurrentWidget(onboarding_.data());
  else if (page_) pages_->setCurrentWidget(page_);
  if (!onboarding && onboarding_) {
    // Onboarding is over; the wizard is not needed again.
    onboarding_->deleteLater();
    // Cleared at once because deleteLater() acts only when control returns to the event loop. The
    // delay matters, as the settings change that led here may have come from the wizard itself.
    onboarding_ = nullptr;
  }
  scheduleAuthenticationNotice();
}

// The zero timer puts the snack bar off until the event loop runs, since the first call comes from
// inside the constructor. Passing this as context drops the timer if the widget is destroyed
// first.
void AppContent::scheduleAuthenticationNotice() {
  if (!data_.authenticationFailed) return;
  QTimer::singleShot(0, this, [this] {
    ui::showVadavuvErrorSnackbar(toastHost_, l10n::uiText(l10n::NoticeText::failureAuthenticationTitle),
                             l10n::uiText(l10n::NoticeText::failureCheckSignIn));
  });
}

}  // namespace vadavuv::app

#include "moc_app_content.cpp"
