#pragma once

#include <QPointer>
#include <QWidget>

#include "vadavuv_app/app_initialization.h"

class QStackedLayout;

namespace vadavuv::app {

// True when the athlete settings are loaded, onboarding is not completed and the maximum
// heart rate, FTP and speed unit are all still at their defaults.
bool isOnboardingDue(athlete::AthleteSettingsNotifier& notifier);

// The application content around the page: the page, or the onboarding wizard while it is due,
// inside the toast host inside the floating notifications. When the sign-in state could not
// be checked it shows the "Authentication Error" snack bar after each build. Every stored file
// that could not be read (at start-up or later) is named in an in-app notice.
class AppContent : public QWidget {
  Q_OBJECT

 public:
  AppContent(const AppInitializationData& data, QWidget* page, QWidget* parent = nullptr);
  ~AppContent() override;

  QWidget* page() const { return page_; }

  void rebuild();

 private:
  void scheduleAuthenticationNotice();
  void showRefusedDocuments();

  AppInitializationData data_;
  QPointer<QWidget> page_;
  QWidget* toastHost_;
  QWidget* main_;
  QPointer<QWidget> onboarding_;
  QStackedLayout* stack_;
  QStackedLayout* pages_ = nullptr;
};

}  // namespace vadavuv::app
