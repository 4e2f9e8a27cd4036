#pragma once

#include <QWidget>

#include "features/onboarding/onboarding_controller.h"

class QVBoxLayout;

namespace vadavuv::onboarding {

// The wizard page: a back button and the progress from the second step on, and the step shown,
// in a centred column at most 640 px wide. `finished` follows the last step's Finish.
class OnboardingWizardScreen : public QWidget {
  Q_OBJECT

 public:
  explicit OnboardingWizardScreen(OnboardingServices services, QWidget* parent = nullptr);

  OnboardingController& controller() { return *controller_; }

 Q_SIGNALS:
  void finished();

 private:
  void showStep();

  OnboardingController* controller_;
  QWidget* header_ = nullptr;
  QWidget* step_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  int shownStep_ = -1;
};

}  // namespace vadavuv::onboarding
