/*
 * Loads a sport's optimal heart-rate zone and draws it as a card, both within the constructor, so
 * the queries run on the calling thread before the widget is returned. Three analyzer results are
 * gathered first, and widgets are created only once a zone and its bands are known to exist. Any
 * earlier return leaves empty_ true and the outer layout without a card. The owner is expected to
 * read isEmpty() after construction and decide whether to place the widget.
 */
#include "features/training/screens/efficiency/optimal_zone_recommendation.h"

#include "data/table/database.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/rounded_box.h"
#include "features/training/screens/efficiency/efficiency_charts.h"
#include "features/training/efficiency/efficiency_zone_analyzer.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Holds the results of the three queries until they have all succeeded, so a failure halfway never
// leaves a partly filled card.
struct ZoneRecommendationData {
  std::optional<OptimalZoneResult> optimalZone;
  std::vector<ZoneDataPoint> distribution;
  ZoneComparisonResult comparison;
};

}  // namespace

// The bounds are inclusive and tested from the top down: 0.67 is High, 0.5 fails the first test
// and is Medium, 0.2 is Low. NaN fails both comparisons and so ends as Low too.
ConfidenceLevel confidenceLevel(double confidence) {
  if (confidence >= 0.67) return {l10n::uiText(l10n::SessionText::efficiencyConfidenceHigh), kEfficiencyGood};
  if (confidence >= 0.34) return {l10n::uiText(l10n::SessionText::efficiencyConfidenceMedium), kEfficiencyWarning};
  return {l10n::uiText(l10n::SessionText::efficiencyConfidenceLow), kEfficiencyNeutral};
}

OptimalZoneRecommendation::OptimalZoneRecommendation(const QString& sportType, std::shared_ptr<db::Database> database,
                                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("optimalZoneRecommendation"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  if (!database) return;
  ZoneRecommendationData data;
  // One try block covers the three queries: if any of them throws a std::exception, the error is
  // logged and the results already read are dropped with the local data.
  try {
    const EfficiencyZoneAnalyzer analyzer(*database);
    // The zone has to be read before the distribution, which takes its lower bound to know the
    // optimal band. Without a zone the distribution is still queried, with no band given, and the
    // check after the try block then ends the construction.
    data.optimalZone = analyzer.getOptimalZone(sportType);
    data.comparison = analyzer.compareRecentVsAllTime(sportType);
    data.distribution = analyzer.getZoneDistribution(
        data.optimalZone ? std::optional<int>(data.optimalZone->minBpm) : std::nullopt, sportType);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load the optimal zone of ") + sportType, QString::fromUtf8(e.what()));
    return;
  }
  if (!data.optimalZone || data.distribution.empty()) return;
  empty_ = false;

  const auto& theme = ui::currentTheme();
  const QColor muted = ui::withOpacity(theme.colorScheme.onSurface, 0.6);
  auto* card = new RoundedBox(ui::withOpacity(theme.colorScheme.surfaceContainerHighest, 0.3),
                              ui::withOpacity(theme.colorScheme.outline, 0.3), 8, this);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(styledLabel(l10n::uiText(l10n::SessionText::efficiencyOptimalZone), theme.labelSmall, card, muted));
  QLabel* zone = styledLabel(data.optimalZone->zoneLabel(), theme.titleMedium.withWeight(700), card, kEfficiencyGood);
  zone->setObjectName(QStringLiteral("optimalZoneLabel"));
  left->addWidget(zone);
  row->addLayout(left);
  row->addStretch(1);
  auto* right = new QVBoxLayout;
  right->setSpacing(2);
  QLabel* basis = styledLabel(
      l10n::uiText(l10n::SessionText::efficiencyBasedOn) + QString::number(data.optimalZone->sessionCount) + l10n::uiText(l10n::SessionText::efficiencySessionsSuffix),
      theme.labelSmall, card, muted);
  basis->setObjectName(QStringLiteral("optimalZoneBasis"));
  basis->setAlignment(Qt::AlignRight);
  right->addWidget(basis);
  const ConfidenceLevel level = confidenceLevel(data.optimalZone->confidence);
  QLabel* confidence =
      styledLabel(level.text + l10n::uiText(l10n::SessionText::efficiencyConfidenceSuffix), theme.labelSmall.withWeight(600), card, level.color);
  confidence->setObjectName(QStringLiteral("optimalZoneConfidence"));
  confidence->setAlignment(Qt::AlignRight);
  right->addWidget(confidence);
  row->addLayout(right);
  column->addLayout(row);

  // The match ignores case and accepts the word inside a longer name, so "Trail Running" gets the
  // pace label. This chooses the wording alone; the chart picks the plotted factor from the bands.
  const QString valueLabel = sportType.toLower().contains(QLatin1String("run")) ? l10n::uiText(l10n::SessionText::efficiencyHrPaceFactor)
                                                                                : l10n::uiText(l10n::SessionText::efficiencyHrPowerFactor);
  column->addWidget(new ZoneDistributionChart(data.distribution, valueLabel, 160, card));

  const auto& c = data.comparison;
  // Bands are compared by their lower bound: 140 against 150 shows the shift, 140 against 140
  // shows nothing. Both results must be present, and they are tested first because the comparison
  // dereferences them.
  if (c.allTime && c.recent && c.allTime->minBpm != c.recent->minBpm) {
    QLabel* shift = styledLabel(l10n::uiText(l10n::SessionText::efficiencyRecentShift) + c.allTime->zoneLabel() + QStringLiteral(" → ") +
                                    c.recent->zoneLabel(),
                                theme.bodySmall, card, muted);
    shift->setObjectName(QStringLiteral("optimalZoneShift"));
    column->addWidget(shift);
  }
}

}  // namespace vadavuv::training

#include "moc_optimal_zone_recommendation.cpp"
