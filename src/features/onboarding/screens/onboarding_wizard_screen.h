#pragma once

#include <QWidget>

#include "features/onboarding/screens/onboarding_controller.h"

class QVBoxLayout;

namespace vadavuv::ui::components {
class DesktopWindowTopBar;
}

namespace vadavuv::onboarding {

// The wizard page: the window's top bar when it is the whole window, a back button and the progress from the second step on, and the step shown,
// in a centred column at most 640 px wide. `finished` follows the last step's Finish.
class OnboardingWizardScreen : public QWidget {
  Q_OBJECT

 public:
  explicit OnboardingWizardScreen(OnboardingServices services, QWidget* parent = nullptr);

  OnboardingController& controller() { return *controller_; }
  // Null when the wizard is pushed over the shell, whose own bar stays above it.
  ui::components::DesktopWindowTopBar* topBar() const { return topBar_; }

 Q_SIGNALS:
  void finished();

 private:
  void showStep();

  OnboardingServices services_;
  OnboardingController* controller_;
  ui::components::DesktopWindowTopBar* topBar_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* step_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  int shownStep_ = -1;
};

}  // namespace vadavuv::onboarding
