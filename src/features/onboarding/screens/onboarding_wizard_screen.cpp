/*
 * Builds the wizard page and swaps its step as the controller moves. A step gets the controller by
 * reference and calls it; the controller's changed signal comes back to the page, and showStep
 * replaces the header and the step when the current number differs from shownStep_. A press on the
 * last step's finish button is passed on as finished, one event-loop turn later.
 */
#include "features/onboarding/screens/onboarding_wizard_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "features/onboarding/screens/steps/onboarding_steps.h"
#include "features/onboarding/screens/widgets/onboarding_widgets.h"
#include "l10n/texts/onboarding_texts.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::onboarding {

// services_ takes a copy and the controller then gets the moved original; this order rests on
// services_ being declared ahead of controller_ in the class.
OnboardingWizardScreen::OnboardingWizardScreen(OnboardingServices services, QWidget* parent)
    : QWidget(parent), services_(services), controller_(new OnboardingController(std::move(services), this)) {
  setObjectName(QStringLiteral("onboardingWizard"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, ui::currentTheme().pageBackground);
  setPalette(p);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  if (services_.withTopBar) {
    // The window's top bar without a sidebar to toggle; its command box opens the palette.
    ui::components::DesktopWindowTopBar::Options bar;
    QPointer<OnboardingWizardScreen> self(this);
    bar.onCommandBoxTap = [self] {
      if (self && self->services_.openPalette) self->services_.openPalette(self);
    };
    topBar_ = new ui::components::DesktopWindowTopBar(std::move(bar), this);
    topBar_->setObjectName(QStringLiteral("onboardingTopBar"));
    // The help offers what the wizard itself walks through.
    topBar_->helpButton()->hide();
    page->addWidget(topBar_);
  }
  auto* outer = new QHBoxLayout;
  outer->setContentsMargins(16, 16, 16, 16);
  page->addLayout(outer, 1);
  auto* content = new QWidget(this);
  content->setMaximumWidth(640);
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(12);
  outer->addStretch(0);
  outer->addWidget(content, 1);
  outer->addStretch(0);
  // changed also reports news other than a move, such as the integration states the integrations
  // step listens for. Comparing the numbers keeps a half-filled form from being built again on
  // such news.
  connect(controller_, &OnboardingController::changed, this, [this] {
    if (controller_->currentStep() != shownStep_) showStep();
  });
  // No change has been signalled yet, so the first step is built by a direct call.
  showStep();
}

void OnboardingWizardScreen::showStep() {
  // A step's state lives while it is shown; coming back starts it afresh.
  for (QWidget* old : {header_, step_}) {
    if (!old) continue;
    // Gone from sight at once; deleted once the press that led here has returned.
    old->hide();
    column_->removeWidget(old);
    old->deleteLater();
  }
  // Cleared at once: step 0 builds no header, and the next call would otherwise hide and delete
  // the old one again.
  header_ = nullptr;
  step_ = nullptr;
  shownStep_ = controller_->currentStep();
  QWidget* content = column_->parentWidget();
  if (shownStep_ >= 1) {
    header_ = new QWidget(content);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* back = new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 20, true, header_);
    back->setObjectName(QStringLiteral("onboardingBack"));
    back->setToolTip(l10n::uiText(l10n::OnboardingText::wizardBack));
    back->setAccessibleName(l10n::uiText(l10n::OnboardingText::wizardBack));
    connect(back, &QAbstractButton::clicked, controller_, &OnboardingController::previousStep);
    row->addWidget(back);
    row->addWidget(new OnboardingProgressIndicator(shownStep_, controller_->totalSteps(), header_), 1);
    column_->addWidget(header_);
  }
  OnboardingController& c = *controller_;
  switch (shownStep_) {
    case 1: step_ = new ValuePropositionStep(c, content); break;
    case 2: step_ = new SignInStep(c, content); break;
    case 3: step_ = new IntegrationsStep(c, content); break;
    case 4: step_ = new TrainingZonesStep(c, content); break;
    case 5: step_ = new DashboardTemplateStep(c, content); break;
    case 6: {
      auto* last = new AiIntroStep(c, content);
      step_ = last;
      break;
    }
    // Step 0, like a number outside 1 to 6, shows the welcome step, so step_ is set before it goes
    // into the column.
    default: step_ = new WelcomeStep(c, content); break;
  }
  column_->addWidget(step_, 1);
  if (auto* finish = step_->findChild<QWidget*>(QStringLiteral("onboardingFinish"))) {
    // Finish completes through the step; the page's own users hear of it after that.
    QPointer<OnboardingWizardScreen> self(this);
    // This connection is made once the step is built, so click handlers connected in the step's
    // constructor run first; the queued call then lets the whole click return before finished is
    // emitted. The cast needs the widget of that name to be a button.
    connect(static_cast<QAbstractButton*>(finish), &QAbstractButton::clicked, this, [self] {
      if (self) QMetaObject::invokeMethod(self, &OnboardingWizardScreen::finished, Qt::QueuedConnection);
    });
  }
}

}  // namespace vadavuv::onboarding

#include "moc_onboarding_wizard_screen.cpp"
