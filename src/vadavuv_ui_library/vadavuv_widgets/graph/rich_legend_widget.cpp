/*
 * Builds a chart's legend: one item per series, or per child of a composite, with its maximum,
 * average and minimum, and a correlation heatmap below when asked for. The free functions turn
 * series into entries and texts, and the widget turns entries into item widgets. setSeries stores
 * its input, and rebuild discards the old items and makes new ones from that stored input. A theme
 * change, or a resize that alters the item width limit, runs the same rebuild, so both rely on the
 * stored series and options being current.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/rich_legend_widget.h"

#include "l10n/texts/graph_texts.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_heatmap_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/series_builders/series_style.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vadavuv::ui {

namespace rich_legend {

namespace {

// Average, minimum and maximum of the numbers under `key`; 0s without any.
MetricStatistics computed(const std::vector<Json>& rows, const std::string& key) {
  // Starting from opposite infinities lets the first number replace both bounds; the counter
  // decides at the end whether they may be used.
  double sum = 0, lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  std::size_t n = 0;
  for (const Json& r : rows) {
    if (!r.is_object()) continue;
    const auto it = r.find(key);
    if (it == r.end() || !it->is_number()) continue;
    const double v = it->get<double>();
    // One NaN or infinity would spoil the sum, so such values are skipped and not counted: 4, NaN
    // and 8 give average 6, minimum 4 and maximum 8. Rows lacking the key do not lower the average
    // either.
    if (!std::isfinite(v)) continue;
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ++n;
  }
  MetricStatistics s;
  s.average = n ? sum / static_cast<double>(n) : 0.0;
  s.min = n ? lo : 0.0;
  s.max = n ? hi : 0.0;
  return s;
}

}  // namespace

std::vector<LegendEntry> legendEntries(const std::vector<VadavuvVariableWithData>& series) {
  std::vector<LegendEntry> out;
  for (const auto& s : series) {
    const auto& v = s.variable;
    // A composite with children is represented by them alone and gets no entry of its own; one
    // without children falls through and is listed like a plain series.
    if (v.isComposite() && !v.children.empty()) {
      for (const auto& child : childrenByPosition(v)) {
        const QString key = vadavuvVariableSeriesValueKey(child, true);
        std::optional<MetricStatistics> stats;
        // Supplied statistics are preferred, and the rows are scanned only for a child that has
        // none. The same key serves both lookups; if it occurs twice in the supplied list, the
        // later pair wins.
        if (s.childMetricStatistics) {
          for (const auto& [k, st] : *s.childMetricStatistics) {
            if (k == key) stats = st;
          }
        }
        out.push_back({child, stats ? *stats : computed(s.seriesData, key.toStdString())});
      }
      continue;
    }
    out.push_back({v, s.statistics ? *s.statistics : computed(s.seriesData, vadavuvVariableSeriesValueKey(v).toStdString())});
  }
  return out;
}

// A width of 400 gives 400, 700 gives 320 and 1000 gives 360. Zero, negative and non-finite widths
// give 320, so a widget without a size yet still has a usable limit.
double legendItemMaxWidth(double available) {
  if (!std::isfinite(available) || !(available > 0)) return 320;
  if (available >= 900) return 360;
  if (available >= 600) return 320;
  return available;
}

QString legendDisplayName(const VadavuvVariable& variable) {
  // A series the user did not name, or whose name only repeats the key, reads by its metric's
  // name, not its key.
  return variable.name.isEmpty() || variable.name == variable.metric ? metricDisplayName(variable.metric) : variable.name;
}

// The order is maximum, average, minimum and must match legendStatTexts, because buildItem joins
// the two lists by index.
QStringList legendStatPrefixes(GraphLegendStyle style) {
  using l10n::GraphText;
  const bool labels = style == GraphLegendStyle::classic || style == GraphLegendStyle::compact;
  return labels ? QStringList{l10n::uiText(GraphText::legendMaxLabel), l10n::uiText(GraphText::legendAvgLabel), l10n::uiText(GraphText::legendMinLabel)}
                : QStringList{l10n::uiText(GraphText::legendMaxPill), l10n::uiText(GraphText::legendAvgPill), l10n::uiText(GraphText::legendMinPill)};
}

QStringList legendStatTexts(const LegendEntry& entry) {
  // Statistics arrive as JSON values; one that is not a number is formatted as 0. The metric is
  // passed along because the formatting depends on it.
  const auto text = [&](const Json& value) {
    return attemptToFormatVariableData(entry.variable.metric,
                                       value.is_number() ? QVariant(value.get<double>()) : QVariant(0.0));
  };
  return {text(entry.statistics.max), text(entry.statistics.average), text(entry.statistics.min)};
}

}  // namespace rich_legend

namespace {

// The item box of a style: fill, border and corner radius.
class LegendItemFrame : public QWidget {
 public:
  LegendItemFrame(QColor fill, QColor border, qreal radius, QWidget* parent)
      : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // An invalid QColor stands for "none". With neither fill nor border there is nothing to draw,
    // which is the case for the classic style.
    if (!fill_.isValid() && !border_.isValid()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.isValid() ? QPen(border_, 1) : Qt::NoPen);
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole border
    // inside the widget instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_, border_;
  qreal radius_;
};

QLabel* smallLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // QLabel guesses the format by default; plain text makes it show any markup characters in the
  // text literally.
  l->setTextFormat(Qt::PlainText);
  const auto& theme = currentTheme();
  l->setFont(theme.labelSmall.font());
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
  l->setPalette(p);
  return l;
}

}  // namespace

RichLegendWidget::RichLegendWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("graphLegend"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // flowBox_ and its layout live as long as the legend; rebuilds only empty and refill them.
  flowBox_ = new QWidget(this);
  new FlowLayout(flowBox_, 8, 6);
  layout->addWidget(flowBox_);
  // The items take the theme's colours when built.
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this] { rebuild(); });
}

// Takes down what the last rebuild made. The widgets go through deleteLater, so they exist until
// the event loop gets to them, while their layout items are taken out and deleted at once;
// deleting a layout item does not delete its widget. The heatmap is hidden first so that it does
// not show beside its replacement in the meantime. entries_ is left alone, since rebuild assigns
// it anew.
void RichLegendWidget::clear() {
  for (QWidget* w : items_) w->deleteLater();
  items_.clear();
  while (QLayoutItem* item = flowBox_->layout()->takeAt(0)) delete item;
  if (correlations_) {
    correlations_->hide();
    correlations_->deleteLater();
    correlations_ = nullptr;
  }
}

void RichLegendWidget::setSeries(const std::vector<VadavuvVariableWithData>& series, Options options) {
  series_ = series;
  options_ = options;
  rebuild();
}

void RichLegendWidget::rebuild() {
  clear();
  const Options& options = options_;
  // Must be set before the items are built, because buildItem reads it to decide between one row
  // and two.
  maxItemWidth_ = static_cast<int>(rich_legend::legendItemMaxWidth(width() > 0 ? width() : 0));
  entries_ = rich_legend::legendEntries(series_);
  for (const auto& entry : entries_) {
    QWidget* item = buildItem(entry, options.legendStyle);
    items_ << item;
    flowBox_->layout()->addWidget(item);
  }
  // Layouts skip hidden widgets, so without entries the box takes neither height nor spacing above
  // the heatmap.
  flowBox_->setVisible(!entries_.empty());
  if (options.showCorrelations && options.correlationMode != CorrelationMode::none && options.correlations &&
      !options.correlations->correlationMatrix.empty()) {
    QStringList names;
    // These names become the heatmap's rows and columns. They come from the correlation data when
    // it lists its variables, else from the legend's display names.
    for (const auto& [name, color] : options.correlations->variableColors) names << name;
    if (names.isEmpty()) {
      for (const auto& e : entries_) names << rich_legend::legendDisplayName(e.variable);
    }
    correlations_ = new CorrelationDisplayWidget(options.correlations->correlationMatrix, names,
                                                 options.correlationMode, this);
    layout()->addWidget(correlations_);
  }
  // Caps each item so the flow layout can place several in a line; the limit matches the one the
  // row decision was made with.
  for (QWidget* item : items_) item->setMaximumWidth(maxItemWidth_);
}

QWidget* RichLegendWidget::buildItem(const rich_legend::LegendEntry& entry, GraphLegendStyle style) {
  const auto& theme = currentTheme();
  const QColor color = QColor::fromRgba(entry.variable.color);
  QColor fill, border;
  qreal radius = 0;
  switch (style) {
    // Both colours stay invalid, so the frame paints nothing.
    case GraphLegendStyle::classic: break;
    case GraphLegendStyle::compact:
      border = kit::withOpacity(theme.colorScheme.outline, 0.18);
      radius = 10;
      break;
    case GraphLegendStyle::compactPills:
      fill = kit::withOpacity(color, 0.06);
      border = kit::withOpacity(color, 0.22);
      radius = 12;
      break;
    case GraphLegendStyle::cards:
      fill = theme.colorScheme.surface;
      border = kit::withOpacity(color, 0.28);
      radius = 14;
      break;
  }
  auto* frame = new LegendItemFrame(fill, border, radius, flowBox_);
  frame->setObjectName(QStringLiteral("legendItem"));
  if (style == GraphLegendStyle::cards) {
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setColor(QColor(0, 0, 0, 15));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(12);
    // The frame takes ownership of the effect, so it goes away with the item.
    frame->setGraphicsEffect(shadow);
  }
  // Header: swatch and name, the name cut at 180 px.
  auto* header = new QWidget(frame);
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);
  auto* swatch = new QLabel(header);
  swatch->setFixedSize(10, 10);
  // HexArgb writes the alpha channel too, so a translucent series colour keeps its opacity in the
  // style sheet.
  swatch->setStyleSheet(QStringLiteral("background:%1; border-radius:2px;").arg(color.name(QColor::HexArgb)));
  auto* name = new QLabel(header);
  name->setObjectName(QStringLiteral("legendName"));
  QFont nameFont = theme.labelMedium.font();
  nameFont.setWeight(QFont::DemiBold);
  name->setFont(nameFont);
  const QString display = rich_legend::legendDisplayName(entry.variable);
  // Measured with the same font the label uses, else the cut would miss the limit; the tooltip
  // keeps the full name.
  name->setText(QFontMetrics(nameFont).elidedText(display, Qt::ElideRight, 180));
  name->setToolTip(display);
  h->addWidget(swatch);
  h->addWidget(name);

  const QStringList stats = rich_legend::legendStatTexts(entry);
  const QStringList prefixes = rich_legend::legendStatPrefixes(style);
  const bool pills = style == GraphLegendStyle::compactPills || style == GraphLegendStyle::cards;
  auto* statsBox = new QWidget(frame);
  auto* statsFlow = new QHBoxLayout(statsBox);
  statsFlow->setContentsMargins(0, 0, 0, 0);
  statsFlow->setSpacing(pills ? 4 : 8);
  // Relies on both lists holding exactly three strings.
  for (int i = 0; i < 3; ++i) {
    auto* l = smallLabel(prefixes[i] + stats[i], statsBox);
    l->setObjectName(QStringLiteral("legendStat"));
    if (pills) {
      const QColor tint = kit::withOpacity(theme.colorScheme.primary, style == GraphLegendStyle::cards ? 0.16 : 0.08);
      // A style sheet replaces the palette: the text colour goes into it too.
      l->setStyleSheet(QStringLiteral("background:%1; color:%2; border-radius:8px; padding:1px 6px;")
                           .arg(tint.name(QColor::HexArgb), theme.colorScheme.onSurfaceVariant.name(QColor::HexArgb)));
    }
    statsFlow->addWidget(l);
  }
  statsFlow->addStretch(1);
  // The stats go beside the name while they fit the item's width, else under it.
  const int margins = style == GraphLegendStyle::classic ? 0 : 16;
  // The 8 is the row spacing set below, and the 16 is the left and right content margin of 8 each,
  // so the three places must change together. With a 120 px header and 180 px of stats the sum is
  // 324: too wide for a limit of 320, so the stats go underneath, but fitting at 360. The classic
  // style always stacks.
  const bool row = style != GraphLegendStyle::classic &&
                   header->sizeHint().width() + 8 + statsBox->sizeHint().width() + margins <= maxItemWidth_;
  QBoxLayout* content = row ? static_cast<QBoxLayout*>(new QHBoxLayout(frame))
                            : static_cast<QBoxLayout*>(new QVBoxLayout(frame));
  content->setContentsMargins(style == GraphLegendStyle::classic ? QMargins(0, 0, 0, 0) : QMargins(8, 4, 8, 4));
  content->setSpacing(row ? 8 : 2);
  content->addWidget(header);
  content->addWidget(statsBox, 1);
  return frame;
}

// Rebuilds only when the limit changes: going from 700 to 800 px keeps 320 and the items, while
// below 600 px the limit is the width itself, so each new width rebuilds. The cast must match the
// one in rebuild, else the comparison would fail on every resize.
void RichLegendWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (static_cast<int>(rich_legend::legendItemMaxWidth(width())) != maxItemWidth_) rebuild();
}

// Gives the legend as plain text, one line per entry, from entries_ and not from the labels, so
// names appear uncut. It is empty when there are no entries.
QString RichLegendWidget::text() const {
  QStringList lines;
  for (const auto& e : entries_) {
    const QStringList stats = rich_legend::legendStatTexts(e);
    // The multi-argument arg fills all places in one pass, so a "%2" inside a name is not taken
    // for a placeholder.
    lines << l10n::uiText(l10n::GraphText::legendStatsLine)
                 .arg(rich_legend::legendDisplayName(e.variable), stats[0], stats[1], stats[2]);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vadavuv::ui

#include "moc_rich_legend_widget.cpp"
