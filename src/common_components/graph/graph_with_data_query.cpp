/*
 * Shows one of three stacked pages (progress, text message or chart) according to the state of the
 * chart controller found under a tag. The constructor builds the pages, creates the notifier and
 * connects its change signal to refresh, which picks the page and redraws the chart only when its
 * inputs differ from the last drawn ones. If the notifier cannot be created, the widget stays on a
 * fixed message and refresh is never connected. The JSON correlation map is converted here into
 * the typed form the chart legend takes.
 */
#include "common_components/graph/graph_with_data_query.h"

#include <QPointer>

#include "common_components/query/metric_query_runner.h"
#include "common_components/graph/graph_widget_state_notifier.h"
#include "common_components/data_display/widget_state_view.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"

#include <QLabel>
#include <QStackedLayout>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {

namespace {

// One series with a single row is enough to draw the chart; an empty list of series gives false.
bool hasAnyRows(const std::vector<ui::VadavuvVariableWithData>& series) {
  return std::any_of(series.begin(), series.end(), [](const auto& s) { return !s.seriesData.empty(); });
}

ui::ChartAxisType hoverAxisOf(ui::XAxisType type) {
  return type == ui::XAxisType::category ? ui::ChartAxisType::numeric : ui::ChartAxisType::dateTime;
}

}  // namespace

// A map that is not an object or is empty yields nullopt. A part that is missing or of the wrong
// type is left empty and does not discard the others.
std::optional<ui::CorrelationDisplayData> correlationDisplayDataFrom(const Json& data) {
  if (!data.is_object() || data.empty()) return std::nullopt;
  ui::CorrelationDisplayData out;
  if (const auto m = data.find("correlationMatrix"); m != data.end() && m->is_object()) {
    for (const auto& [row, columns] : m->items()) {
      // The row is created before its content is checked, so a row that is not an object still
      // appears, without columns.
      auto& inner = out.correlationMatrix[QString::fromStdString(row)];
      if (!columns.is_object()) continue;
      for (const auto& [column, v] : columns.items()) {
        // NaN marks a cell without a number, which keeps it apart from a real correlation of 0.
        inner[QString::fromStdString(column)] = v.is_number() ? v.get<double>() : std::nan("");
      }
    }
  }
  if (const auto c = data.find("variableColors"); c != data.end() && c->is_object()) {
    for (const auto& [name, color] : c->items()) {
      // A colour that is not a number falls back to a fixed blue, so the variable keeps its entry.
      out.variableColors.emplace_back(QString::fromStdString(name),
                                      color.is_number() ? QColor::fromRgba(color.get<std::uint32_t>()) : QColor(0x21, 0x96, 0xF3));
    }
  }
  if (const auto p = data.find("variableDataPoints"); p != data.end() && p->is_object()) {
    for (const auto& [name, values] : p->items()) {
      auto& list = out.variableDataPoints[QString::fromStdString(name)];
      if (!values.is_array()) continue;
      // Gaps keep their place: the values 1, null, 3 become 1, NaN, 3, so a value's index still
      // matches its row.
      for (const Json& v : values) list.push_back(v.is_number() ? v.get<double>() : std::nan(""));
    }
  }
  return out;
}

GraphWithDataQuery::GraphWithDataQuery(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec,
                                       const QString& tag, DayContextMenuSources dayMenu, ui::ChartHoverBus* hoverBus,
                                       QWidget* parent)
    : QWidget(parent) {
  const NoticedPages frame = layOutNoticeOverPages(this, QStringLiteral("graphNotice"));
  notice_ = frame.notice;
  stack_ = frame.stack;
  QWidget* pages = frame.pages;
  loading_ = new ui::VadavuvProgressIndicator(QString(), -1.0, pages);
  message_ = new QLabel(pages);
  message_->setTextFormat(Qt::PlainText);
  message_->setObjectName(QStringLiteral("graphMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setContentsMargins(8, 8, 8, 8);
  graph_ = new BasicGraphWidget(pages);
  GraphFeatureConfig features;
  features.contextMenuEnabled = true;
  // The menu builder is kept by the chart and may be called later, so it holds a guarded pointer:
  // once this widget is destroyed the pointer reads null and the menu comes out empty.
  QPointer<QWidget> menuContext = this;
  features.contextMenuItemsBuilder = [menuContext, dayMenu = std::move(dayMenu)](const GraphContextMenuData& data) {
    return menuContext ? defaultGraphContextMenuItems(data, dayMenu, menuContext) : std::vector<ui::VadavuvMenuItem>{};
  };
  graph_->setFeatures(std::move(features));
  stack_->addWidget(loading_);
  stack_->addWidget(message_);
  stack_->addWidget(graph_);

  // A failed lookup leaves notifier_ null. refresh dereferences notifier_ without a check, so this
  // path must return before the connection and the first refresh below.
  try {
    notifier_ = std::make_unique<GraphWidgetStateNotifier>(controllers, spec, tag);
  } catch (const std::exception&) {
    state_ = State::unavailable;
    message_->setText(QStringLiteral("Graph state unavailable."));
    stack_->setCurrentWidget(message_);
    return;
  }
  if (hoverBus) {
    connectChartToHoverBus(hoverBus, graph_->chart(), tag, hoverAxisOf(notifier_->configuration().xAxisType));
  }
  connect(notifier_.get(), &WidgetStateNotifier::changed, this, &GraphWithDataQuery::refresh);
  // The controller may already hold data, and the connection reports only later changes, so the
  // first page is chosen by a direct call.
  refresh();
}

GraphWithDataQuery::~GraphWithDataQuery() {
  if (notifier_) notifier_->dispose();
}

QString GraphWithDataQuery::message() const { return message_->text(); }

// isHidden tells whether the label itself was hidden, so the text is reported even while the
// window around it is not yet shown.
QString GraphWithDataQuery::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

void GraphWithDataQuery::setFeatures(GraphFeatureConfig features) { graph_->setFeatures(std::move(features)); }

// The order of the checks decides which page wins: loading hides an earlier error, and an error
// hides any series still held. The chart is reached only when none of the earlier cases applies.
void GraphWithDataQuery::refresh() {
  const auto& n = *notifier_;
  // A domain that could not be read is named; the other domains' series are still drawn.
  const QString notice = n.isLoading() || n.hasError() ? QString() : failedDomainsNotice(n.failedDomains());
  showWidgetNotice(notice_, notice);
  if (n.isLoading()) {
    state_ = State::loading;
    stack_->setCurrentWidget(loading_);
    return;
  }
  if (n.hasError()) {
    state_ = State::error;
    message_->setText(n.errorMessage());
    stack_->setCurrentWidget(message_);
    return;
  }
  // The flag alone is not enough: the controller sets hasData once it has built a series, even if
  // that series has no rows.
  if (!n.hasData() || !hasAnyRows(n.seriesWithData())) {
    state_ = State::noData;
    // With data flagged but no rows in any series, the metrics are what to change.
    message_->setText(n.hasData() ? l10n::uiText(l10n::GraphText::graphModifyMetrics) : l10n::uiText(l10n::GraphText::graphNoDataCheck));
    stack_->setCurrentWidget(message_);
    return;
  }
  state_ = State::chart;
  // Before the first drawing drawnConfiguration_ is empty, which forces a draw. Anything setGraph
  // depends on that can change by itself has to be part of this comparison.
  if (!drawnConfiguration_ || !(*drawnConfiguration_ == n.configuration()) || !(drawnSeries_ == n.seriesWithData()) ||
      drawnCorrelations_ != n.correlationData()) {
    drawnConfiguration_ = n.configuration();
    drawnSeries_ = n.seriesWithData();
    drawnCorrelations_ = n.correlationData();
    graph_->setCorrelationData(correlationDisplayDataFrom(n.correlationData()));
    graph_->setGraph(n.configuration(), n.seriesWithData(), n.dateRange(), n.controller()->now());
  }
  // The page is switched even when nothing was redrawn, so a reload that brings the same data goes
  // from the progress page back to the existing chart.
  stack_->setCurrentWidget(graph_);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_with_data_query.cpp"
