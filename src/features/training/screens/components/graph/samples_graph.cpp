/*
 * Builds the snapshot of a selection: chips, a chart and figures over the same rows. The chips
 * write to the controller, and its changed() signal rebuilds chart and statistics from data_,
 * which is set once in the constructor. A rebuild replaces the widgets, so a pointer from chart()
 * does not outlast the next change. fitChartToHeightLeft() reshapes the finished layout for a
 * tile, and fitted_ makes later rebuilds and resizes keep to that shape.
 */
#include "features/training/screens/components/graph/samples_graph.h"

#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/graph/selection_statistics.h"
#include "features/training/screens/components/graph/session_charts.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::training {

namespace {

// The chips of a tile side by side in one row that the wheel (either way) scrolls sideways
// when they do not fit, without bars, as the phone's dashboard pills.
class ChipRow : public QScrollArea {
 public:
  explicit ChipRow(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is stretched to the viewport but not squeezed below its minimum, so chips that do
    // not fit overflow and give the hidden scroll bar a range to move in.
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  // As high as the chips, whatever the width shows of them.
  QSize sizeHint() const override {
    return {QScrollArea::sizeHint().width(), widget() ? widget()->sizeHint().height() : 0};
  }
  // A minimum width of 0 lets the tile become narrower than its chips, while the full height is
  // still asked for.
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    const QPoint delta = event->angleDelta();
    // The stronger direction of the wheel counts. A turn of (0, -120) gives step -120 and moves
    // the row 60 to the right; setValue() stops at either end.
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
    // Accepted even at the end of the row, so that a scrolling parent does not start to move
    // instead.
    event->accept();
  }
};

}  // namespace

void TrainingSessionSamplesGraphController::initializeVariables(const QStringList& keys) {
  availableVariables_ = keys;
  hiddenVariables_.clear();
  // try_emplace keeps a side that was already chosen; only keys new to the map go left.
  for (const auto& key : keys) axisSides_.try_emplace(key, YAxisSide::left);
  Q_EMIT changed();
}

void TrainingSessionSamplesGraphController::setVariableAxisSide(const QString& key, YAxisSide side) {
  axisSides_[key] = side;
  Q_EMIT changed();
}

void TrainingSessionSamplesGraphController::toggleVariable(const QString& key) {
  if (hiddenVariables_.contains(key)) {
    hiddenVariables_.removeAll(key);
  } else {
    hiddenVariables_ << key;
  }
  Q_EMIT changed();
}

void TrainingSessionSamplesGraphController::setAthleteSettings(std::optional<athlete::AthleteSettings> settings) {
  athleteSettings_ = std::move(settings);
  Q_EMIT changed();
}

TrainingSessionSamplesGraph::TrainingSessionSamplesGraph(std::vector<ChartRow> rows,
                                                         std::optional<athlete::AthleteSettings> athleteSettings,
                                                         const QString& title, const DateTime& startTime,
                                                         const DateTime& endTime,
                                                         const std::map<QString, YAxisSide>& axisSides,
                                                         qint64 sessionUtcOffset, QWidget* parent)
    : QWidget(parent),
      data_(std::make_unique<SessionChartData>(SessionChartData::fromRows(std::move(rows), sessionUtcOffset))),
      controller_(new TrainingSessionSamplesGraphController(this)),
      selectionLength_(endTime.difference(startTime)) {
  setObjectName(QStringLiteral("trainingSessionSamplesGraph"));
  column_ = new QVBoxLayout(this);
  auto* column = column_;
  column->setContentsMargins(16, 16, 16, 16);
  // Without rows only the message is built. chartHolder_, statsCard_ and chart_ then stay null,
  // which is why the later methods test for them before doing anything.
  if (data_->rows.empty()) {
    auto* none = new QLabel(l10n::uiText(l10n::GraphText::graphNoSampleData), this);
    none->setAlignment(Qt::AlignCenter);
    column->addWidget(none);
    return;
  }
  const QStringList variables = snapshotVariables(data_->rows);
  controller_->initializeVariables(variables);
  // Sides of variables the rows do not have are passed over, since setting one would add its key
  // to the map.
  for (const auto& [key, side] : axisSides)
    if (variables.contains(key)) controller_->setVariableAxisSide(key, side);
  controller_->setAthleteSettings(std::move(athleteSettings));

  auto* heading = new QLabel(title, this);
  QFont f = heading->font();
  f.setPixelSize(18);
  f.setBold(true);
  heading->setFont(f);
  column->addWidget(heading);
  headingGap_ = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column->addItem(headingGap_);

  auto* chips = new QWidget(this);
  chips_ = chips;
  auto* flow = new ui::FlowLayout(chips, 8, 4);
  const QStringList sides = {l10n::uiText(l10n::GraphText::graphAxisSideLeft), l10n::uiText(l10n::GraphText::graphAxisSideRight)};
  for (const auto& key : variables) {
    // at() finds each key, because initializeVariables() has given every variable a side.
    const auto side = controller_->axisSides().at(key);
    auto* chip = new ui::VadavuvChipWithDropdown(GraphUtils::formatVariableName(key), true, sides,
                                                 side == YAxisSide::right ? 1 : 0, l10n::uiText(l10n::GraphText::graphAxis), 80, chips);
    chip->setObjectName(QStringLiteral("chip_") + key);
    // The chip's own state is ignored and the variable toggled instead. Both begin as shown, so
    // they stay in step as long as each change of the chip comes through here.
    chip->setOnCheckedChanged([this, key](bool) { controller_->toggleVariable(key); });
    chip->setOnChanged([this, key](int index) {
      controller_->setVariableAxisSide(key, index == 1 ? YAxisSide::right : YAxisSide::left);
    });
    flow->addWidget(chip);
  }
  column->addWidget(chips);

  chartHolder_ = new QWidget(this);
  chartHolder_->setMinimumHeight(300);
  auto* holder = new QVBoxLayout(chartHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  column->addWidget(chartHolder_, 1);

  statsGap_ = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
  column->addItem(statsGap_);
  statsCard_ = new QWidget(this);
  statsCard_->setObjectName(QStringLiteral("snapshotStatistics"));
  auto* card = new QVBoxLayout(statsCard_);
  card->setContentsMargins(0, 0, 0, 0);
  auto* statsTitle = new QLabel(l10n::uiText(l10n::GraphText::graphSelectionStatistics), statsCard_);
  QFont sf = statsTitle->font();
  sf.setBold(true);
  statsTitle->setFont(sf);
  card->addWidget(statsTitle);
  column->addWidget(statsCard_);

  // Connected only after the controller has its variables, sides and settings, so that those
  // changes do not each set off a rebuild on a half-built widget. The first build is done by hand
  // below.
  connect(controller_, &TrainingSessionSamplesGraphController::changed, this, [this] {
    rebuildChart();
    rebuildStatistics();
  });
  rebuildChart();
  rebuildStatistics();
}

// Works on the finished layout and does nothing when there were no rows. fitted_ is set for good:
// nothing turns it back, and rebuildChart() takes its smaller margins from it.
void TrainingSessionSamplesGraph::fitChartToHeightLeft() {
  if (!chartHolder_) return;
  fitted_ = true;
  chartHolder_->setMinimumHeight(0);
  // The tile's own frame gives the room around, and the statistics none: they stay on the
  // session's own page.
  column_->setContentsMargins(8, 8, 8, 0);
  column_->setSpacing(0);
  headingGap_->changeSize(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed);
  statsGap_->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  statsCard_->hide();
  putChipsInOneRow();
  // Spacers altered through changeSize() take effect only once their layout is invalidated.
  column_->invalidate();
  chart_->setPlotMargins(QMargins(4, 4, 4, 4));
  applyTimeLabels();
}

// Moves the existing chips rather than making new ones, so their checked state, chosen side and
// callbacks live on.
void TrainingSessionSamplesGraph::putChipsInOneRow() {
  auto* row = new ChipRow(this);
  row->setObjectName(QStringLiteral("samplesGraphChipRow"));
  auto* strip = new QWidget(row);
  auto* line = new QHBoxLayout(strip);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // takeAt() hands over the layout item but not the widget: the item is deleted here, and the chip
  // gets the strip as its new parent through addWidget().
  while (QLayoutItem* item = chips_->layout()->takeAt(0)) {
    if (QWidget* chip = item->widget()) {
      // Whole chips: the row scrolls rather than squeezing them.
      chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      line->addWidget(chip);
    }
    delete item;
  }
  line->addStretch(1);
  // The strip needs its layout before it goes into the scroll area, which sizes it by that layout
  // and owns it from here on.
  row->setWidget(strip);
  // replaceWidget() returns the old widget's layout item, which the caller has to delete. The old
  // chip box itself remains a child of this widget and is disposed of separately.
  delete column_->replaceWidget(chips_, row);
  chips_->deleteLater();
  chips_ = row;
}

// Called again for each new chart, which knows nothing of the label form chosen before.
void TrainingSessionSamplesGraph::applyTimeLabels() {
  if (!chart_) return;
  configureTimeAxis(chart_, *data_, shortTimeLabels_);
  // Short labels stand upright: turned, they would take the plot's room below it.
  if (shortTimeLabels_) chart_->setXLabelRotation(0);
}

void TrainingSessionSamplesGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only crossing the limit has an effect: a fitted graph going from 700 to 560 px switches to
  // short labels once, and going on to 500 px changes nothing.
  const bool shortLabels = fitted_ && width() < ui::kCompactLayoutWidth;
  if (shortLabels == shortTimeLabels_) return;
  shortTimeLabels_ = shortLabels;
  applyTimeLabels();
}

void TrainingSessionSamplesGraph::rebuildStatistics() {
  if (!statsCard_) return;
  // Nothing of the old figures is in use while they are replaced.
  delete stats_;
  QStringList shown;
  for (const auto& key : controller_->availableVariables())
    if (!controller_->hiddenVariables().contains(key)) shown << key;
  const auto& settings = controller_->athleteSettings();
  // Without athlete settings the figures are in kilometres.
  const bool miles = settings && settings->speedUnit == athlete::SpeedUnit::miles;
  // The selection's own length is passed along, so the duration shown does not depend on where the
  // first and last rows lie.
  const auto figures = selectionStatistics(data_->rows, miles, shown, selectionLength_);
  stats_ = buildSelectionStatisticsWrap(figures, statsCard_);
  statsCard_->layout()->addWidget(stats_);
  // fitted_ is asked here too, or the next chip toggled would bring back the card that fitting has
  // hidden.
  statsCard_->setVisible(!fitted_ && !figures.empty());
}

// Defined here because the header only declares SessionChartData, and the unique_ptr needs the
// complete type to delete it.
TrainingSessionSamplesGraph::~TrainingSessionSamplesGraph() = default;

void TrainingSessionSamplesGraph::rebuildChart() {
  if (!chartHolder_) return;
  // The old chart lives until the event loop runs again, so a rebuild set off from one of its own
  // handlers would not pull it away underneath. chart_ points to the new one at once.
  if (chart_) chart_->deleteLater();
  QStringList shown;
  for (const auto& key : controller_->availableVariables())
    if (!controller_->hiddenVariables().contains(key)) shown << key;
  chart_ = buildMiniChart(*data_, shown, controller_->axisSides(), chartHolder_,
                          sampleValueAxisTitles(shown, controller_->axisSides(), data_->imperial));
  chart_->setObjectName(QStringLiteral("snapshot_graph"));
  chart_->setXAxisVisible(true);
  chart_->setLegendVisible(true);
  const int margin = fitted_ ? 4 : 10;
  chart_->setPlotMargins(QMargins(margin, margin, margin, margin));
  applyTimeLabels();
  chartHolder_->layout()->addWidget(chart_);
}

SamplesGraphWrapper::SamplesGraphWrapper(std::vector<ChartRow> rows,
                                         std::optional<athlete::AthleteSettings> athleteSettings,
                                         const QString& title, const DateTime& startTime, const DateTime& endTime,
                                         const std::map<QString, YAxisSide>& axisSides, qint64 sessionUtcOffset,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("samplesGraphWrapper"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  graph_ = new TrainingSessionSamplesGraph(std::move(rows), std::move(athleteSettings), title, startTime, endTime,
                                           axisSides, sessionUtcOffset, this);
  layout->addWidget(graph_);
  // A starting size for when this stands as a window of its own; a layout that holds it decides
  // the size itself.
  resize(900, 600);
}

}  // namespace vadavuv::training

#include "moc_samples_graph.cpp"
