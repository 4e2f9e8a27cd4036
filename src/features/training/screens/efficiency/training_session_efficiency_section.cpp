/*
 * Lays out the efficiency part of a session page: a heading with an info button, a flow of metric
 * tiles, and a block of cards. The constructor loads data_ once, and build then creates a widget
 * for the figures that are present, handing the cards to buildCardBlock. Some cards need more than
 * data_: the optimal zone card queries the database held in services_. After construction,
 * resizeEvent switches the split and decoupling cards between side by side and stacked, and the
 * info button opens a dialog whose texts depend on whether the session is a run.
 */
#include "features/training/screens/efficiency/training_session_efficiency_section.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/rounded_box.h"
#include "features/training/screens/components/session_key_figures.h"
#include "features/training/screens/efficiency/efficiency_charts.h"
#include "features/training/screens/efficiency/efficiency_recommendations_widget.h"
#include "features/training/screens/efficiency/optimal_zone_recommendation.h"
#include "features/training/screens/efficiency/relative_drift_decoupling_widget.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "features/training/screens/split_analysis/split_analysis_card.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Converts a speed per beat as well as a plain speed, since the heart-rate part of the ratio is
// unaffected.
constexpr double kMilesPerKm = 0.621371;

// Wraps content in a tinted, rounded box and returns the box, which the caller still has to place
// in a layout. The box becomes the parent of content and deletes it with itself, so content may be
// created without a parent.
RoundedBox* card(QWidget* content, const QString& name, QWidget* parent) {
  const auto& scheme = ui::currentTheme().colorScheme;
  auto* box = new RoundedBox(ui::withOpacity(scheme.surfaceContainerHighest, 0.3), ui::withOpacity(scheme.outline, 0.3),
                             8, parent);
  box->setObjectName(name);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  content->setParent(box);
  column->addWidget(content);
  return box;
}

// Labels and values of the two bars are matched by position, so early must stay paired with
// firstHalfRatio and late with secondHalfRatio. The colour list is left empty, as neither half is
// rated. decouplingPercent is already a percentage and is printed unscaled.
QWidget* decouplingCard(const EfficiencyDecouplingResult& result, const QString& ratioLabel, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(styledLabel(l10n::uiText(l10n::SessionText::efficiencyDecouplingHeading), theme.labelSmall, content,
                                ui::withOpacity(theme.colorScheme.onSurface, 0.6)));
  QLabel* drift = styledLabel(l10n::formatFixed(result.decouplingPercent, 1) + l10n::uiText(l10n::SessionText::efficiencyDriftSuffix),
                              theme.titleMedium.withWeight(700), content);
  drift->setObjectName(QStringLiteral("decouplingDrift"));
  column->addWidget(drift);
  column->addWidget(buildLabelledBarChart({l10n::uiText(l10n::SessionText::efficiencyEarly), l10n::uiText(l10n::SessionText::efficiencyLate)},
                                          {result.firstHalfRatio, result.secondHalfRatio}, {}, ratioLabel, 120,
                                          content));
  return card(content, QStringLiteral("decouplingCard"), parent);
}

// The chart title stays empty because the heading label above it already names the card. Callers
// pass a non-empty list, since the chart draws nothing without points and the card would show a
// bare heading.
QWidget* trendCard(const std::vector<EfficiencyTrendPoint>& points, bool running, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(styledLabel(l10n::uiText(l10n::SessionText::efficiencyTrendHeading), theme.labelSmall, content,
                                ui::withOpacity(theme.colorScheme.onSurface, 0.6)));
  column->addWidget(new EfficiencyTrendChart(
      points, QString(), running ? l10n::uiText(l10n::SessionText::efficiencyHrPaceFactor) : l10n::uiText(l10n::SessionText::efficiencyHrPowerFactor), 140, content));
  return card(content, QStringLiteral("trendCard"), parent);
}

}  // namespace

// Returns pairs of title and explanation in the order the dialog shows them. A run gives four:
// pace factor, decoupling, early and late ratio, split analysis. Other sports give five, with the
// power factor in first place and relative drift added at the end, as both of these rest on power.
std::vector<std::pair<QString, QString>> efficiencyInfoSections(bool running) {
  std::vector<std::pair<QString, QString>> out;
  if (running) {
    out.emplace_back(l10n::uiText(l10n::SessionText::efficiencyHrPaceFactor),
                     l10n::uiText(l10n::SessionText::efficiencyInfoHrPace));
  } else {
    out.emplace_back(l10n::uiText(l10n::SessionText::efficiencyHrPowerFactor),
                     l10n::uiText(l10n::SessionText::efficiencyInfoHrPower));
  }
  out.emplace_back(l10n::uiText(l10n::SessionText::efficiencyDecoupling),
                   l10n::uiText(l10n::SessionText::efficiencyInfoDecoupling));
  out.emplace_back(l10n::uiText(l10n::SessionText::efficiencyEarlyLateRatio),
                   l10n::uiText(l10n::SessionText::efficiencyInfoEarlyLate));
  out.emplace_back(l10n::uiText(l10n::SessionText::efficiencySplitAnalysis),
                   l10n::uiText(l10n::SessionText::efficiencyInfoSplit));
  if (!running) {
    out.emplace_back(l10n::uiText(l10n::SessionText::efficiencyRelativeDrift),
                     l10n::uiText(l10n::SessionText::efficiencyInfoRelativeDrift));
  }
  return out;
}

// The order matters: services is moved into services_ first, so loading must read the member and
// not the emptied parameter, and build must run after loading because it reads data_. services_ is
// kept since buildCardBlock takes the database from it.
TrainingSessionEfficiencySection::TrainingSessionEfficiencySection(const TrainingSession& session,
                                                                   const athlete::AthleteSettings& athleteSettings,
                                                                   EfficiencySectionServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("trainingSessionEfficiencySection"));
  data_ = loadEfficiencyViewData(session, athleteSettings, services_);
  build(athleteSettings, session.type);
}

// Runs once, from the constructor; it installs the widget's layout, and a QWidget accepts no
// second one while the first exists. With empty data it stops after the layout, so the section
// stays blank and pairRow_ is never created.
void TrainingSessionEfficiencySection::build(const athlete::AthleteSettings& athleteSettings,
                                             const QString& sportType) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (data_.isEmpty()) return;

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::efficiencyHeading), this));
  auto* info = new ui::VadavuvIconButton(ui::LucideIcon::info, 16, true, this);
  info->setObjectName(QStringLiteral("efficiencyInfoButton"));
  info->setOnPressed([this] { showInfoDialog(); });
  header->addWidget(info);
  header->addStretch(1);
  column->addLayout(header);
  column->addSpacing(16);

  // Speeds are stored in km/h; miles only change what is shown. The user's unit system holds
  // while the page's own settings are still loading, as for the page's other figures.
  const bool miles = athleteSettings.speedUnit == athlete::SpeedUnit::miles || ui::displayImperialUnits();
  // The unit text and speedFactor below both depend on miles and must be changed together, or a
  // figure would stand beside the wrong unit.
  const QString speedUnit = miles ? l10n::uiText(l10n::SessionText::efficiencyMphPerBpm) : l10n::uiText(l10n::SessionText::efficiencyKmhPerBpm);
  // With miles on, 0.2 km/h per beat becomes 0.2 * 0.621371 = 0.124274 and reads 0.124. Three
  // decimals are kept because a speed divided by a heart rate is a small number.
  auto speedFactor = [miles](double v) { return l10n::formatFixed(miles ? v * kMilesPerKm : v, 3); };
  auto* tiles = new QWidget(this);
  tiles->setObjectName(QStringLiteral("efficiencyTiles"));
  auto* flow = new ui::FlowLayout(tiles, 24, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  // Captures by reference, which holds because it is called only while build is running. The
  // properties repeat the label, value and unit, so they can be read from the tile without
  // searching its child widgets.
  auto addTile = [&](const QString& label, const QString& value, const QString& unit) {
    auto* tile = new CompactLabeledData(label, value, unit, tiles);
    tile->setProperty("metricLabel", label);
    tile->setProperty("valueText", value);
    tile->setProperty("unitText", unit);
    flow->addWidget(tile);
  };
  // The tests here and below ask whether a figure exists, not whether it is above zero: a missing
  // one gets no tile, while a decoupling of 0 still shows as 0.0 %.
  if (data_.hrPaceFactor) addTile(l10n::uiText(l10n::SessionText::efficiencyHrPaceFactor), speedFactor(*data_.hrPaceFactor), speedUnit);
  if (data_.hrPowerFactor)
    addTile(l10n::uiText(l10n::SessionText::efficiencyHrPowerFactor), l10n::formatFixed(*data_.hrPowerFactor, 2), QStringLiteral("W/bpm"));
  if (data_.runningEconomy && data_.isRunning)
    addTile(l10n::uiText(l10n::SessionText::efficiencyRunningEconomy), speedFactor(*data_.runningEconomy), speedUnit);
  if (data_.decoupling)
    addTile(l10n::uiText(l10n::SessionText::efficiencyDecoupling), l10n::formatFixed(*data_.decoupling, 1), QStringLiteral("%"));
  // Several sports: each sub-session's figures under its sport's name.
  for (const auto& part : data_.parts) {
    const QString sport = QStringLiteral(" (%1)").arg(ui::sportDisplayName(part.sport));
    // Judged from the part's own sport, not from data_.isRunning, because in a session of several
    // sports a run can stand beside a ride. The sport suffix keeps tiles of the same metric apart.
    const bool running = EfficiencyCalculator::isRunningType(part.sport);
    if (part.metrics.hrPaceFactor)
      addTile(l10n::uiText(l10n::SessionText::efficiencyHrPaceFactor) + sport, speedFactor(*part.metrics.hrPaceFactor), speedUnit);
    if (part.metrics.hrPowerFactor)
      addTile(l10n::uiText(l10n::SessionText::efficiencyHrPowerFactor) + sport, l10n::formatFixed(*part.metrics.hrPowerFactor, 2),
              QStringLiteral("W/bpm"));
    if (running && part.metrics.runningEconomy)
      addTile(l10n::uiText(l10n::SessionText::efficiencyRunningEconomy) + sport, speedFactor(*part.metrics.runningEconomy), speedUnit);
    if (part.metrics.decoupling)
      addTile(l10n::uiText(l10n::SessionText::efficiencyDecoupling) + sport, l10n::formatFixed(*part.metrics.decoupling, 1),
              QStringLiteral("%"));
  }
  column->addWidget(tiles);

  // These three decide whether the block is built at all. Relative drift, the optimal zone and the
  // recommendations are added inside buildCardBlock, so they appear only together with at least
  // one of the three.
  if (data_.splitAnalysis || data_.decouplingResult || !data_.trendPoints.empty()) {
    column->addSpacing(16);
    column->addWidget(buildCardBlock(sportType));
  }
  column->addSpacing(32);
  // Takes up spare height, so the content stays at the top instead of spreading out.
  column->addStretch(1);
}

// Adds the groups in a fixed order: split and decoupling, trend, relative drift, optimal zone,
// recommendations. Widgets get block as their parent directly or through their card, so they are
// deleted along with it.
QWidget* TrainingSessionEfficiencySection::buildCardBlock(const QString& sportType) {
  auto* block = new QWidget(this);
  block->setObjectName(QStringLiteral("efficiencyCards"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bool first = true;
  // Call this right before adding a group, and only if the group is really added. It puts 16
  // between neighbours and nothing before the first: with just a trend and recommendations, the
  // first call adds no space and the second adds 16.
  auto gap = [&] {
    if (!first) column->addSpacing(16);
    first = false;
  };

  if (data_.splitAnalysis || data_.decouplingResult) {
    gap();
    // The width before the first layout pass is provisional, so this direction is just a starting
    // point that resizeEvent corrects. The layout is kept in a member for that purpose, while
    // addLayout below gives its ownership to the column.
    pairRow_ = new QBoxLayout(width() > kWideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    pairRow_->setSpacing(16);
    if (data_.splitAnalysis) {
      // Both cards get a stretch of 1 and so share the row evenly when side by side; the top
      // alignment lets each keep its own height.
      pairRow_->addWidget(card(new SplitAnalysisCard(*data_.splitAnalysis), QStringLiteral("splitCard"), block), 1,
                          Qt::AlignTop);
    }
    if (data_.decouplingResult) {
      const QString ratio = data_.isRunning ? l10n::uiText(l10n::SessionText::efficiencySpeedPerHr) : l10n::uiText(l10n::SessionText::efficiencyPowerPerHr);
      pairRow_->addWidget(decouplingCard(*data_.decouplingResult, ratio, block), 1, Qt::AlignTop);
    }
    column->addLayout(pairRow_);
  }
  if (!data_.trendPoints.empty()) {
    gap();
    column->addWidget(trendCard(data_.trendPoints, data_.isRunning, block));
  }
  if (data_.relativeDriftResult) {
    gap();
    column->addWidget(new RelativeDriftDecouplingWidget(*data_.relativeDriftResult, 200, block));
  }
  if (data_.isRunning || data_.isCycling) {
    // The constructor runs the queries at once, so isEmpty() already has its final answer on the
    // next line. Asking before gap() avoids a blank space for a card that is not shown.
    auto* zone = new OptimalZoneRecommendation(sportType, services_.database, block);
    if (!zone->isEmpty()) {
      gap();
      column->addWidget(zone);
    } else {
      // The widget is already a child of block but sits in no layout. Unless hidden, it would
      // appear at the block's top left corner, over the other cards, once the block is shown.
      zone->hide();
    }
  }
  if (!data_.recommendations.empty()) {
    gap();
    column->addWidget(new EfficiencyRecommendationsWidget(data_.recommendations, block));
  }
  return block;
}

// pairRow_ is null when there is neither a split nor a decoupling card, and resize events arrive
// all the same. A width of exactly kWideWidth still stacks the cards, as in buildCardBlock; the
// two comparisons have to agree.
void TrainingSessionEfficiencySection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!pairRow_) return;
  const auto direction = event->size().width() > kWideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (pairRow_->direction() != direction) pairRow_->setDirection(direction);
}

void TrainingSessionEfficiencySection::showInfoDialog() {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("efficiencyInfoContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // The returned list is a temporary that the loop keeps alive to its end, so title and text may
  // be references into it.
  for (const auto& [title, text] : efficiencyInfoSections(data_.isRunning)) {
    auto* section = new QVBoxLayout;
    section->setSpacing(4);
    section->addWidget(styledLabel(title, theme.titleSmall.withWeight(700), content));
    QLabel* body = styledLabel(text, theme.bodyMedium.withSize(13), content,
                               ui::withOpacity(theme.colorScheme.onSurface, 0.8));
    body->setWordWrap(true);
    section->addWidget(body);
    column->addLayout(section);
  }
  auto* scroll = new QScrollArea;
  // Lets the content follow the width of the viewport, so the wrapped texts break anew instead of
  // keeping a fixed width.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Called after content has its layout, as QScrollArea requires. The scroll area takes ownership
  // here, which is why content was created without a parent.
  scroll->setWidget(content);
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::SessionText::efficiencyDialogTitle);
  // A single close button; its value 0 merely satisfies the dialog's int result type, and nothing
  // here reads the outcome.
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{{l10n::uiText(l10n::CommonText::commonClose), 0}};
  ui::VadavuvDialog::show<int>(this, scroll, std::move(options));
}

}  // namespace vadavuv::training

#include "moc_training_session_efficiency_section.cpp"
