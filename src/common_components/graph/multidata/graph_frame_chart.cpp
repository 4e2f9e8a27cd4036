/*
 * Chooses once, in the constructor, between the plot and the empty state, and keeps that choice
 * for the widget's lifetime, so changed data needs a new widget. graph_ and emptyLabel_ are never
 * both set: the one that does not apply stays null, and empty_ tells which case holds.
 */
#include "common_components/graph/multidata/graph_frame_chart.h"

#include "common_components/graph/basic_graph_widget.h"
#include "l10n/texts/graph_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

GraphFrameChart::GraphFrameChart(const GraphConfiguration& configuration,
                                 const std::vector<VadavuvVariableWithData>& data,
                                 const std::optional<DateTimeRange>& shownRange, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!data.empty()) {
    graph_ = new BasicGraphWidget(this);
    graph_->setObjectName(QStringLiteral("graphFrameGraph"));
    graph_->setRotateXAxisLabels(true);
    graph_->setGraph(configuration, data, shownRange);
    // Series of which none has a row would draw an empty plot over a made-up axis and a legend
    // of zeros: the empty state says the metrics have no data in the range instead.
    if (graph_->drawsAnyRow()) {
      empty_ = false;
      layout->addWidget(graph_);
      return;
    }
    // Deleted directly, as it has not entered the layout yet. The pointer is cleared too, since
    // graph() hands it out and callers can then test it for null.
    delete graph_;
    graph_ = nullptr;
  }
  setObjectName(QStringLiteral("graphFrameEmpty"));
  layout->addStretch(1);
  auto* bike = new VadavuvIconSvg(VadavuvSvgVariant::bike, this);
  bike->setFixedSize(64, 64);
  layout->addWidget(bike, 0, Qt::AlignHCenter);
  // An empty vector and series without rows get different texts, although both end in the same
  // layout.
  emptyLabel_ = new QLabel(data.empty() ? l10n::uiText(l10n::GraphText::graphFrameNoMetrics)
                                        : l10n::uiText(l10n::GraphText::graphModifyMetrics),
                           this);
  emptyLabel_->setTextFormat(Qt::PlainText);
  emptyLabel_->setWordWrap(true);
  emptyLabel_->setAlignment(Qt::AlignCenter);
  emptyLabel_->setFont(currentTheme().bodyMedium.font());
  layout->addWidget(emptyLabel_);
  layout->addStretch(1);
}

// Null string while the plot is shown, because the label is made only for the empty state.
QString GraphFrameChart::emptyText() const { return emptyLabel_ ? emptyLabel_->text() : QString(); }

}  // namespace vadavuv::ui::components

#include "moc_graph_frame_chart.cpp"
