/*
 * Declares the wizard's pages as separate QWidgets, each built around a reference to one
 * OnboardingController that has to outlive the page using it. Four pages keep that reference as a
 * member for later events, and three of those also hold pointers to the child widgets they update.
 * The welcome, value proposition and AI pages declare no members, so whatever they need must be
 * wired up in their constructors.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// Forward declarations are enough because only pointers and references to these types appear
// below; a source file that calls into them needs the full headers.
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvDenseTextField;
class VadavuvTextButton;
}  // namespace vadavuv::ui

namespace vadavuv::onboarding {

class OnboardingController;

// The seven steps of the wizard; each moves the wizard only through its controller.
class WelcomeStep : public QWidget {
  Q_OBJECT
 public:
  explicit WelcomeStep(OnboardingController& controller, QWidget* parent = nullptr);
};

class ValuePropositionStep : public QWidget {
  Q_OBJECT
 public:
  explicit ValuePropositionStep(OnboardingController& controller, QWidget* parent = nullptr);
};

class SignInStep : public QWidget {
  Q_OBJECT
 public:
  explicit SignInStep(OnboardingController& controller, QWidget* parent = nullptr);
  // The message for a refusal's text (the first matching fragment wins).
  static QString mapErrorMessage(const QString& text);

 private:
  void rebuild();
  void submit();
  void setError(const QString& text);
  void setLoading(bool loading);

  OnboardingController& controller_;
  // No destructor is declared, so these raw pointers free nothing; the widgets' lifetime rests
  // with their Qt parents.
  QWidget* form_ = nullptr;
  QWidget* signedIn_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* error_ = nullptr;
  ui::VadavuvDenseTextField* email_ = nullptr;
  ui::VadavuvDenseTextField* password_ = nullptr;
  ui::VadavuvButton* submit_ = nullptr;
  ui::VadavuvTextButton* toggle_ = nullptr;
  bool registerMode_ = true;
  bool loading_ = false;
  bool advanceScheduled_ = false;
};

class IntegrationsStep : public QWidget {
  Q_OBJECT
 public:
  explicit IntegrationsStep(OnboardingController& controller, QWidget* parent = nullptr);

 private:
  void refresh();
  OnboardingController& controller_;
  QWidget* loading_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* signInNotice_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  // What the cards showed when last drawn.
  QString shownCards_;
};

class TrainingZonesStep : public QWidget {
  Q_OBJECT
 public:
  explicit TrainingZonesStep(OnboardingController& controller, QWidget* parent = nullptr);

 private:
  void saveAndContinue();
  OnboardingController& controller_;
  ui::VadavuvDenseTextField* maxHr_ = nullptr;
  ui::VadavuvDenseTextField* ftp_ = nullptr;
  QRadioButton* metric_ = nullptr;
  QRadioButton* imperial_ = nullptr;
};

class DashboardTemplateStep : public QWidget {
  Q_OBJECT
 public:
  explicit DashboardTemplateStep(OnboardingController& controller, QWidget* parent = nullptr);

 private:
  OnboardingController& controller_;
  // Without a value nothing is selected, which stays distinct from a selected empty string, so
  // test it before reading.
  std::optional<QString> selected_;
};

class AiIntroStep : public QWidget {
  Q_OBJECT
 public:
  explicit AiIntroStep(OnboardingController& controller, QWidget* parent = nullptr);
};

}  // namespace vadavuv::onboarding
