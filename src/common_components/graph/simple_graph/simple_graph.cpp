/*
 * Turns a list of x/y points into a line or bar chart, or into a centred message when there is
 * nothing to draw. Points are plotted at their index, 0 to n-1, and the real x values survive only
 * as texts that label the ticks, name the points in the trackball and pick bar colours. The
 * constructor and setData feed rebuild, which fills the parallel vectors xTexts_ and ys_, hands
 * the series to the chart and finally switches the stack page. The free functions of simple_graph
 * do the conversions from Json and can be used without a widget.
 */
#include "common_components/graph/simple_graph/simple_graph.h"

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include <QDateTime>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {

namespace simple_graph {

namespace {
// Integers up to and including this bound are printed as plain numbers, so an x of 12 stays "12"
// and is not read as a moment in 1970.
constexpr qint64 kEpochMillisFloor = 1'000'000'000'000LL;

// Rounds the moment down to local midnight of its day; none for anything but an integer above the
// floor.
std::optional<QDateTime> epochDate(const Json& x) {
  if (!x.is_number_integer() || x.get<qint64>() <= kEpochMillisFloor) return std::nullopt;
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(x.get<qint64>());
  if (!at.isValid()) return std::nullopt;
  return at.date().startOfDay();
}

// Strings are taken out directly because dump() would put them in quotes; other kinds give their
// Json text, such as 7.5 or true.
QString plainText(const Json& x) {
  if (x.is_string()) return QString::fromStdString(x.get<std::string>());
  return QString::fromStdString(x.dump());
}
}  // namespace

// Only the first dotted segment goes, since the pattern is anchored: "a.b.c_d" becomes "B.c D".
// The rest of each word is lowered too, so "HRV_max" reads "Hrv Max".
QString formatFieldName(const QString& field) {
  QString s = field;
  s.replace(QRegularExpression(QStringLiteral("^\\w+\\.")), QString());
  s.replace(QLatin1Char('_'), QLatin1Char(' '));
  QStringList words;
  // Skipping empty parts keeps doubled or leading underscores from leaving extra blanks.
  for (const QString& w : s.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    words << w.left(1).toUpper() + w.mid(1).toLower();
  return words.join(QLatin1Char(' '));
}

// Null is answered before the formatter is asked, so a formatter passed here is never called with
// null. Otherwise the formatter decides alone and the date and text rules below do not apply.
QString formatXAxisValue(const Json& x, const XValueFormatter& formatter) {
  if (x.is_null()) return {};
  if (formatter) return formatter(x);
  if (x.is_number_integer() && x.get<qint64>() > kEpochMillisFloor) {
    if (const auto d = epochDate(x)) return d->date().toString(Qt::ISODate);
    return QString::number(x.get<qint64>());
  }
  return plainText(x);
}

// Surrounding blanks are accepted, so " 72.5 " gives 72.5. The conversion follows the C locale
// whatever the user's settings are: "72,5" is no number.
std::optional<double> parseNumericValue(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value.get<std::string>());
  if (text.isEmpty() || text == QLatin1String("-")) return std::nullopt;
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

XValueFormatter dateOnlyFormatter(const QString& themePattern) {
  QString pattern = themePattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : themePattern;
  // Cuts from the hours to the end with the blanks before them: "dd.MM.yyyy HH:mm:ss" leaves
  // "dd.MM.yyyy". A pattern that writes its time differently is kept whole.
  pattern.replace(QRegularExpression(QStringLiteral("\\s*HH:mm.*$")), QString());
  // The pattern is captured by value because the formatter outlives this call.
  return [pattern](const Json& x) -> QString {
    if (x.is_null()) return {};
    QDateTime at;
    if (x.is_number_integer() && x.get<qint64>() > kEpochMillisFloor) {
      at = QDateTime::fromMSecsSinceEpoch(x.get<qint64>());
    } else if (x.is_string()) {
      const QString text = QString::fromStdString(x.get<std::string>());
      at = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
      // A text that is no ISO date, such as a category name, is shown unchanged.
      if (!at.isValid()) return text;
      // The day shown is the local one: 23:30 UTC on 1 May prints as 2 May where local time is two
      // hours ahead.
      at = at.toLocalTime();
    } else {
      return plainText(x);
    }
    return ui::graph::formatDatePattern(at, pattern);
  };
}

}  // namespace simple_graph

SimpleGraph::SimpleGraph(SimpleGraphSeries data, Options options, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), options_(std::move(options)) {
  setObjectName(QStringLiteral("simpleGraph"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("simpleGraphTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setFont(ui::currentTheme().titleMedium.font());
  layout->addWidget(title_);
  auto* body = new QWidget(this);
  stack_ = new QStackedLayout(body);
  message_ = new QLabel(body);
  message_->setTextFormat(Qt::PlainText);
  message_->setObjectName(QStringLiteral("simpleGraphMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  chart_ = new ui::ChartView(body);
  chart_->setObjectName(QStringLiteral("simpleGraphChart"));
  chart_->setLegendVisible(false);
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  chart_->setZoomPan(ui::ChartZoomPanOptions{false, false, false, false, 0.1});
  chart_->setTrackballEnabled(true);
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  stack_->addWidget(message_);
  stack_->addWidget(chart_);
  layout->addWidget(body, 1);
  // Comes last because rebuild uses the title, the message, the chart and the stack.
  rebuild();
}

void SimpleGraph::setData(SimpleGraphSeries data, Options options) {
  // Compared before the moves below, which overwrite the old data and type.
  const bool again = simpleGraphNeedsRebuild(data_, options_.graphType, data, options.graphType);
  data_ = std::move(data);
  options_ = std::move(options);
  title_->setText(options_.title);
  title_->setVisible(!options_.title.isEmpty());
  if (again) rebuild();
}

// Judged by the visible page, not by the label's text, because message_ keeps its last text after
// the chart has taken over.
QString SimpleGraph::message() const { return stack_->currentWidget() == message_ ? message_->text() : QString(); }

// An index past the end gives an empty text, and a point without a readable value gives "N/A".
// Both parts are escaped since the result is markup. They go in through one arg call, so a "%2"
// inside an x text is not taken for a placeholder.
QString SimpleGraph::trackballLabel(std::size_t index) const {
  if (index >= xTexts_.size()) return {};
  const QString y = ys_[index] ? ui::attemptToFormatVariableData(data_.yField, *ys_[index]) : QStringLiteral("N/A");
  return QStringLiteral("<b>%1: %2</b>").arg(xTexts_[index].toHtmlEscaped(), y.toHtmlEscaped());
}

// Starts from nothing each time: the old series and texts are cleared before the first early
// return, so trackballLabel finds no points of earlier data while a message shows. An exception on
// the way ends as a message in place of the chart.
void SimpleGraph::rebuild() {
  ++rebuilds_;
  setFixedHeight(static_cast<int>(options_.height));
  title_->setText(options_.title);
  title_->setVisible(!options_.title.isEmpty());
  chart_->clearSeries();
  xTexts_.clear();
  ys_.clear();
  const auto show = [this](const QString& text) {
    message_->setText(text);
    stack_->setCurrentWidget(message_);
  };
  try {
    if (!data_.points || data_.points->empty()) return show(l10n::uiText(l10n::GraphText::graphNoData));
    if (data_.yField.isEmpty()) return show(l10n::uiText(l10n::GraphText::graphNoField));
    const QColor color = ui::generateSeededColor(data_.yField);
    auto xs = std::make_shared<std::vector<double>>();
    std::vector<double> ys;
    std::vector<QColor> colors;
    for (std::size_t i = 0; i < data_.points->size(); ++i) {
      const auto& point = (*data_.points)[i];
      xTexts_.push_back(simple_graph::formatXAxisValue(point.x, options_.xValueFormatter));
      ys_.push_back(simple_graph::parseNumericValue(point.y));
      xs->push_back(static_cast<double>(i));
      // NaN holds the place of a missing value so that ys stays as long as xs; ys_ keeps the same
      // gap as an empty optional for the label.
      ys.push_back(ys_.back() ? *ys_.back() : std::nan(""));
      QColor c = color;
      if (data_.pointColors) {
        // The lookup uses the formatted text, so the keys of pointColors must match what the
        // formatter returns, not the raw x value.
        const auto it = data_.pointColors->find(xTexts_.back());
        if (it != data_.pointColors->end()) c = QColor::fromRgba(it->second);
      }
      colors.push_back(c);
    }
    chart_->setXAxisKind(ui::ChartXAxisKind::numeric);
    // Aims at about eight labels: 20 points give ceil(2.5) = 3, a label at every third point, and
    // up to 8 points give 1.
    chart_->setXTickStep(options_.showEveryXLabel ? 1.0 : std::max(1.0, std::ceil(xs->size() / 8.0)));
    // Holds its own copy of the texts. A tick between two points, such as 2.5, lies further than
    // 1e-6 from an index and gets no label.
    chart_->setXLabelFormatter([texts = xTexts_](double x) {
      const auto i = static_cast<long long>(std::llround(x));
      if (i < 0 || i >= static_cast<long long>(texts.size()) || std::fabs(x - static_cast<double>(i)) > 1e-6) return QString();
      return texts[static_cast<std::size_t>(i)];
    });
    // Half a step of room on both sides keeps the first and last bar inside the plot: 5 points
    // span -0.5 to 4.5.
    chart_->setXBounds(-0.5, static_cast<double>(xs->size()) - 0.5);
    ui::ChartValueAxisSpec axis;
    const QString field = data_.yField;
    axis.labelFormatter = [field](double v) { return ui::formatAxisValue(field, v); };
    if (options_.showYAxisTitle) axis.title = l10n::uiText(l10n::GraphText::graphValues);
    chart_->configureValueAxis(ui::kPrimaryValueAxis, axis);
    const QString name = simple_graph::formatFieldName(data_.yField);
    if (options_.graphType == SimpleGraphType::bar) {
      ui::ChartBarSeriesSpec spec;
      spec.name = name;
      spec.color = color;
      spec.width = 0.7;
      const int id = chart_->addBarSeries(spec);
      chart_->setSeriesData(id, ui::ChartSeriesData{xs, std::move(ys)});
      // Colours per point are applied to bars only; a line keeps the one colour seeded from its
      // field.
      chart_->setBarColors(id, std::move(colors));
    } else {
      ui::ChartLineSeriesSpec spec;
      spec.name = name;
      spec.color = color;
      spec.markerSize = 6.0;
      const int id = chart_->addLineSeries(spec);
      chart_->setSeriesData(id, ui::ChartSeriesData{xs, std::move(ys)});
    }
    chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
      const auto i = static_cast<long long>(std::llround(info.x));
      // Negative positions are caught before the cast to an unsigned index; trackballLabel handles
      // those past the end.
      return i < 0 ? QString() : trackballLabel(static_cast<std::size_t>(i));
    });
    chart_->replotNow();
    stack_->setCurrentWidget(chart_);
  } catch (const std::exception& e) {
    show(QStringLiteral("Error displaying chart: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::ui::components

#include "moc_simple_graph.cpp"
