/*
 * Builds a column of tinted cards from a list of recommendations, once in the constructor, with no
 * later refresh. An entry's type picks its colour and icon through lookOf, and the two text
 * functions switch on the same type to pick translated wording. Those two are free functions, so
 * other views can show the same texts without this widget. A type without a case in these switches
 * still gets a card, with a neutral look and the entry's own stored text.
 */
#include "features/training/screens/efficiency/efficiency_recommendations_widget.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/rounded_box.h"
#include "features/training/screens/efficiency/efficiency_charts.h"
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::training {

namespace {

struct Look {
  QColor color;
  ui::LucideIcon icon;
};

// There is no default label, so a compiler that warns about unhandled enum values can point to a
// newly added type. Until it has a case, the return after the switch gives it a grey info icon.
Look lookOf(EfficiencyRecommendationType type) {
  switch (type) {
    case EfficiencyRecommendationType::breakthrough: return {kEfficiencyGood, ui::LucideIcon::trendingUp};
    case EfficiencyRecommendationType::declineWarning: return {kEfficiencyBad, ui::LucideIcon::trendingDown};
    case EfficiencyRecommendationType::decouplingAlert: return {kEfficiencyWarning, ui::LucideIcon::triangleAlert};
  }
  return {kEfficiencyNeutral, ui::LucideIcon::info};
}

}  // namespace

QString shownRecommendationTitle(const EfficiencyRecommendation& r) {
  switch (r.type) {
    case EfficiencyRecommendationType::breakthrough: return l10n::uiText(l10n::SessionText::efficiencyAdviceBreakthroughTitle);
    case EfficiencyRecommendationType::declineWarning: return l10n::uiText(l10n::SessionText::efficiencyAdviceDeclineTitle);
    case EfficiencyRecommendationType::decouplingAlert: return l10n::uiText(l10n::SessionText::efficiencyAdviceDriftTitle);
  }
  // Reached for a type without a case: the stored title is shown as it stands, untranslated.
  return r.title;
}

QString shownRecommendationMessage(const EfficiencyRecommendation& r) {
  // The translated texts take this through arg, which fills their place marker; 7.04 goes in as
  // 7.0, with the decimal sign of the language in effect. The stored message at the end is
  // returned without it.
  const QString percent = l10n::formatFixed(r.percent, 1);
  switch (r.type) {
    case EfficiencyRecommendationType::breakthrough: return l10n::uiText(l10n::SessionText::efficiencyAdviceBreakthrough).arg(percent);
    case EfficiencyRecommendationType::declineWarning: return l10n::uiText(l10n::SessionText::efficiencyAdviceDecline).arg(percent);
    case EfficiencyRecommendationType::decouplingAlert: return l10n::uiText(l10n::SessionText::efficiencyAdviceDrift).arg(percent);
  }
  return r.message;
}

EfficiencyRecommendationsWidget::EfficiencyRecommendationsWidget(
    const std::vector<EfficiencyRecommendation>& recommendations, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("efficiencyRecommendations"));
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& r : recommendations) {
    const Look look = lookOf(r.type);
    auto* card = new RoundedBox(ui::withOpacity(look.color, 0.08), ui::withOpacity(look.color, 0.3), 8, this);
    card->setObjectName(QStringLiteral("recommendationCard"));
    // The cards share one object name, so this property is what tells their types apart from
    // outside.
    card->setProperty("recommendationType", toString(r.type));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(0);
    auto* icon = new ui::VadavuvIcon(look.icon, 16, card);
    icon->setColor(look.color);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(shownRecommendationTitle(r), theme.labelMedium.withWeight(700), card, look.color));
    QLabel* message = styledLabel(shownRecommendationMessage(r), theme.bodySmall, card, ui::withOpacity(theme.colorScheme.onSurface, 0.75));
    message->setWordWrap(true);
    texts->addWidget(message);
    // The stretch of 1 hands the text column the width left beside the icon, and the message wraps
    // within it.
    row->addLayout(texts, 1);
    column->addWidget(card);
    column->addSpacing(8);
  }
}

}  // namespace vadavuv::training

#include "moc_efficiency_recommendations_widget.cpp"
