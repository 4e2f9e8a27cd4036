/*
 * Builds the small widgets that the onboarding wizard's pages are put together from: a progress
 * header, navigation buttons, a bordered box and text helpers. Fonts and colours come from
 * ui::currentTheme() and the built-in labels from the l10n tables. Callers pass their actions as
 * callbacks, which are moved into the buttons, so apart from the progress step no wizard state is
 * kept here.
 */
#include "features/onboarding/screens/widgets/onboarding_widgets.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/onboarding_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::onboarding {

// AppLocalizations::of() may give null; the English table is looked up then, so a label has text
// even with no language in effect.
QString onboardingText(l10n::OnboardingText text) {
  const auto* texts = l10n::AppLocalizations::of();
  return (texts ? *texts : l10n::lookupAppLocalizations(QStringLiteral("en"))).text(text);
}

namespace {
QString skipLabel() { return onboardingText(l10n::OnboardingText::skipForNow); }
}  // namespace

namespace {
constexpr int kBarHeight = 8;
constexpr int kBarTop = 28;
}  // namespace

// The welcome step is not counted, so the label divides by totalSteps - 1: step 3 of 7 reads
// "3/6", and step 0 is raised to 1. totalSteps must be at least 2, because std::clamp needs a
// lower bound that is not above the upper one.
OnboardingProgressIndicator::OnboardingProgressIndicator(int currentStep, int totalSteps, QWidget* parent)
    : QWidget(parent), shown_(std::clamp(currentStep, 1, totalSteps - 1)) {
  setObjectName(QStringLiteral("onboardingProgress"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::OnboardingText::wizardSetupProgress), this);
  title->setFont(theme.labelMedium.font());
  count_ = new QLabel(QStringLiteral("%1/%2").arg(shown_).arg(totalSteps - 1), this);
  count_->setTextFormat(Qt::PlainText);
  count_->setObjectName(QStringLiteral("onboardingProgressCount"));
  count_->setFont(theme.labelMedium.font());
  QPalette p = count_->palette();
  p.setColor(QPalette::WindowText, theme.colorScheme.primary);
  count_->setPalette(p);
  row->addWidget(title);
  row->addStretch(1);
  row->addWidget(count_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(row);
  // The bars are painted and not laid out, so this spacing keeps 14 pixels free below the labels
  // for paintEvent() to draw in.
  column->addSpacing(kBarHeight + 6);
  setMinimumHeight(kBarTop + kBarHeight);
}

void OnboardingProgressIndicator::paintEvent(QPaintEvent*) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Fixed at six, which agrees with the count label when totalSteps is 7.
  const int bars = 6;
  const qreal gap = 6;
  // Five gaps lie between six bars: a width of 330 leaves (330 - 30) / 6 = 50 for a bar, so the
  // last one starts at 280 and ends at the right edge.
  const qreal w = (width() - gap * (bars - 1)) / bars;
  const qreal top = height() - kBarHeight;
  for (int i = 0; i < bars; ++i) {
    // shown_ counts from 1 and i from 0, so shown_ = 3 lights bars 0, 1 and 2.
    const bool lit = i <= shown_ - 1;
    painter.setPen(Qt::NoPen);
    // The highest container colour is too close to the page in the dark theme to show a pending bar.
    painter.setBrush(lit ? theme.colorScheme.primary : theme.colorScheme.outlineVariant);
    painter.drawRoundedRect(QRectF(i * (w + gap), top, w, kBarHeight), kBarHeight / 2.0, kBarHeight / 2.0);
  }
}

OnboardingSkipForNowButton::OnboardingSkipForNowButton(std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* button = new ui::VadavuvTextButton(skipLabel(), this);
  button->setObjectName(QStringLiteral("onboardingSkip"));
  button->setOnPressed(std::move(onPressed));
  layout->addStretch(1);
  layout->addWidget(button);
  layout->addStretch(1);
}

StepNavigationButtons::StepNavigationButtons(bool isLastStep, std::function<void()> onContinue,
                                             std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  auto* primary = new ui::VadavuvButton(l10n::uiText(isLastStep ? l10n::OnboardingText::wizardFinish : l10n::OnboardingText::wizardContinue), this);
  primary->setObjectName(isLastStep ? QStringLiteral("onboardingFinish") : QStringLiteral("onboardingContinue"));
  primary->setOnPressed(std::move(onContinue));
  primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(primary);
  // onSkip is tested before it is moved from; an empty callback leaves the skip button out.
  if (onSkip && !isLastStep) layout->addWidget(new OnboardingSkipForNowButton(std::move(onSkip), this));
}

VadavuvInfoBox::VadavuvInfoBox(QWidget* child, QWidget* parent) : QFrame(parent) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  QColor background = theme.colorScheme.surfaceContainerHighest;
  background.setAlphaF(0.3);
  setObjectName(QStringLiteral("vadavuvInfoBox"));
  // The id selector keeps the border off the child widgets and works only while it matches the
  // object name set above. HexArgb keeps the 0.3 alpha, which QColor::name() drops by default.
  setStyleSheet(QStringLiteral("#vadavuvInfoBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
                    .arg(background.name(QColor::HexArgb), theme.colorScheme.outlineVariant.name()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  // Adding the child to the layout reparents it, so the box owns it from here.
  layout->addWidget(child);
}

QWidget* capabilityRow(const QString& text, QWidget* parent) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleCheck, 16, row);
  icon->setColor(theme.colorScheme.primary);
  auto* label = new QLabel(text, row);
  label->setWordWrap(true);
  label->setFont(theme.bodyMedium.font());
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(label, 1);
  return row;
}

QLabel* headline(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = ui::currentTheme().titleLarge.font();
  // A QFont is sized in pixels or in points, and the unit not in use reads as -1, so the scaling
  // follows whichever is set: 20 pixels become 26.
  if (f.pixelSize() > 0) f.setPixelSize(qRound(f.pixelSize() * 1.3));
  else if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.3);
  f.setBold(true);
  label->setFont(f);
  label->setWordWrap(true);
  return label;
}

QLabel* bodyText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(ui::currentTheme().bodyMedium.font());
  label->setWordWrap(true);
  return label;
}

}  // namespace vadavuv::onboarding

#include "moc_onboarding_widgets.cpp"
