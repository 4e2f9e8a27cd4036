/*
 * Offers a plain form for adding a chart widget or renaming an existing one. The form runs as a
 * dialog that returns the user's answer; its fields are mirrored into local variables, and the
 * result goes to the caller's save callback. A new widget is assembled by the chart spec builder
 * from table rows picked by position, while an edit works on a copy of the given spec.
 */
#include "features/home/interim_widget_dialog.h"

#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

struct MetricChoice {
  const char* metric;
  const char* title;
};
// The combo box is filled in this order and its index picks the row again on save, so the upper
// bound of the clamp there must follow the number of rows.
constexpr MetricChoice kMetrics[] = {{"training.distance", "Distance"},
                                     {"training.duration", "Training duration"},
                                     {"training.hr_average", "Average heart rate"},
                                     {"training.calories", "Calories"}};

}  // namespace

ui::VadavuvWidgetSpecV2 makeTrainingChartSpec(const QString& id, const QString& metric, const QString& title,
                                              ui::GraphType graphType, ui::XAxisType xAxis, int days) {
  const QDateTime now = QDateTime::currentDateTime();
  // Today counts as one of the days, hence the minus one: 30 days on 30 June run from the start of
  // 1 June to the end of 30 June.
  const ui::VadavuvTimeRange range{now.date().addDays(-(days - 1)).startOfDay(), now.date().endOfDay(),
                                   ui::VadavuvTimeRangeQuickSelection::custom};
  ui::ChartSeries series;
  series.key = QStringLiteral("series");
  series.graphType = graphType;
  series.color = 0xFF2196F3;
  series.showAverage = true;
  ui::ChartPresentation presentation;
  presentation.xAxisType = xAxis;
  presentation.series = {series};
  ui::AnalyticsQueryData query;
  query.timeRange = range;
  // The metric carries the key of the series, which ties the queried values to the way they are
  // drawn. Both must stay the same.
  query.metrics = {ui::QueryMetric{series.key, metric, title, ui::CalculationType::sum, {}, std::nullopt}};
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = title;
  spec.presentation = presentation;
  // The query and the spec get the same range; a change to one needs the same change in the other.
  spec.data = query;
  spec.timeRange = range;
  const auto dims = ui::VadavuvWidgetSpecV2::getDefaultDimensions(ui::WidgetView::chart);
  spec.layout.width = dims.width;
  spec.layout.height = dims.height;
  return spec;
}

void fillPlainWidgetDialog(HomePageDialogs& dialogs, std::function<QString()> newId) {
  // A handler that is already set wins, so this form only fills a gap.
  if (dialogs.addEditWidget) return;
  // newId is captured by value because the handler runs long after this function has returned.
  dialogs.addEditWidget = [newId](QWidget* context, std::optional<ui::VadavuvWidgetSpecV2> initial,
                                  std::optional<qint64>, std::optional<qint64>,
                                  std::function<void(const ui::VadavuvWidgetSpecV2&)> save) {
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    auto* title = new QLineEdit(initial ? initial->title : QString(), content);
    title->setObjectName(QStringLiteral("widgetTitleField"));
    title->setPlaceholderText(l10n::uiText(l10n::HomeText::homeTitleField));
    form->addRow(l10n::uiText(l10n::HomeText::homeTitleField), title);
    auto* metric = new QComboBox(content);
    for (const auto& m : kMetrics) metric->addItem(QString::fromLatin1(m.title), QString::fromLatin1(m.metric));
    auto* kind = new QComboBox(content);
    kind->addItem(l10n::uiText(l10n::HomeText::homeChartBars), int(ui::GraphType::bar));
    kind->addItem(l10n::uiText(l10n::GraphText::graphTypeLine), int(ui::GraphType::line));
    kind->addItem(l10n::uiText(l10n::GraphText::graphTypeArea), int(ui::GraphType::area));
    auto* period = new QComboBox(content);
    period->addItem(l10n::uiText(l10n::HomeText::homePeriodDaily), 0);
    period->addItem(l10n::uiText(l10n::HomeText::homePeriodWeekly), 1);
    period->addItem(l10n::uiText(l10n::HomeText::homePeriodMonthly), 2);
    if (!initial) {
      form->addRow(l10n::uiText(l10n::GraphText::graphMetric), metric);
      form->addRow(l10n::uiText(l10n::HomeText::homeChart), kind);
      form->addRow(l10n::uiText(l10n::HomeText::homePeriod), period);
    }
    ui::VadavuvDialogOptions<bool> options;
    options.title = initial ? l10n::uiText(l10n::HomeText::homeEditWidgetTitle) : l10n::uiText(l10n::HomeText::homeAddWidgetTitle);
    options.maxWidth = 460;
    options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
        {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel}, {l10n::uiText(l10n::CommonText::saveLabel), true}};
    // These copies hold the input, so nothing after show() reads the form's widgets. They start at
    // the fields' present state, because the signals report later changes only: a combo box stands
    // on its first entry, index 0, once items are added. The lambdas refer to these locals, which
    // live on while show() waits for the answer.
    QString titleText = title->text();
    int metricIndex = 0, kindIndex = 0, periodIndex = 0;
    QObject::connect(title, &QLineEdit::textChanged, [&titleText](const QString& t) { titleText = t; });
    QObject::connect(metric, &QComboBox::currentIndexChanged, [&metricIndex](int i) { metricIndex = i; });
    QObject::connect(kind, &QComboBox::currentIndexChanged, [&kindIndex](int i) { kindIndex = i; });
    QObject::connect(period, &QComboBox::currentIndexChanged, [&periodIndex](int i) { periodIndex = i; });
    // Closing the dialog without choosing an action gives no value and counts as cancel. Without a
    // save callback the input is dropped as well.
    if (!ui::VadavuvDialog::show<bool>(context, content, options).value_or(false) || !save) return;
    if (initial) {
      auto edited = *initial;
      // A blank title keeps the old one; the rest of the spec is passed on unchanged.
      if (!titleText.trimmed().isEmpty()) edited.title = titleText.trimmed();
      save(edited);
      return;
    }
    // The clamp also covers -1, which a combo box reports when nothing is selected.
    const auto& chosen = kMetrics[std::clamp(metricIndex, 0, 3)];
    // These arrays follow the order of the combo box entries. Period index 1, weekly, gives the
    // week axis and 182 days, which is 26 weeks; kind index 2 gives an area chart.
    const ui::GraphType types[] = {ui::GraphType::bar, ui::GraphType::line, ui::GraphType::area};
    const ui::XAxisType axes[] = {ui::XAxisType::date, ui::XAxisType::week, ui::XAxisType::month};
    const int days[] = {30, 182, 365};
    const int p = std::clamp(periodIndex, 0, 2);
    const QString name = titleText.trimmed().isEmpty() ? QString::fromLatin1(chosen.title) : titleText.trimmed();
    // The new id is requested only here, so a cancelled dialog uses none up.
    save(makeTrainingChartSpec(newId(), QString::fromLatin1(chosen.metric), name, types[std::clamp(kindIndex, 0, 2)],
                               axes[p], days[p]));
  };
}

}  // namespace vadavuv::home
