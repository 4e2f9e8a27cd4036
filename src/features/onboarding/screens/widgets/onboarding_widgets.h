#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>

#include "l10n/texts/onboarding_texts.h"

class QLabel;

namespace vadavuv::onboarding {

// "Setup progress" and k/6 above six bars, for the six steps after the welcome.
class OnboardingProgressIndicator : public QWidget {
  Q_OBJECT

 public:
  OnboardingProgressIndicator(int currentStep, int totalSteps, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int shown_;
  QLabel* count_;
};

// "Skip for now", centred.
class OnboardingSkipForNowButton : public QWidget {
  Q_OBJECT

 public:
  explicit OnboardingSkipForNowButton(std::function<void()> onPressed, QWidget* parent = nullptr);
};

// A full-width "Continue" (or "Finish" on the last step) and, except on the last step, "Skip for now".
class StepNavigationButtons : public QWidget {
  Q_OBJECT

 public:
  StepNavigationButtons(bool isLastStep, std::function<void()> onContinue, std::function<void()> onSkip = {},
                        QWidget* parent = nullptr);
};

// A bordered box around one element.
class VadavuvInfoBox : public QFrame {
  Q_OBJECT

 public:
  explicit VadavuvInfoBox(QWidget* child, QWidget* parent = nullptr);
};

// A small primary icon and a wrapping text.
QWidget* capabilityRow(const QString& text, QWidget* parent = nullptr);
// The wizard's text in the language in effect (English before one is chosen).
QString onboardingText(l10n::OnboardingText text);
// A headline label of the wizard.
QLabel* headline(const QString& text, QWidget* parent = nullptr);
QLabel* bodyText(const QString& text, QWidget* parent = nullptr);

}  // namespace vadavuv::onboarding
