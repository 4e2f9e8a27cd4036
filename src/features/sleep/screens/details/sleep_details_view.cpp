/*
 * Builds the scrolling page of one night from the Sleep it is given. The constructor creates every
 * widget once, top to bottom, and leaves out the parts the night has no data for; afterwards only
 * the body's width limit changes, on each resize. The hypnogram and the sample charts all receive
 * the same controller, which is what links them.
 */
#include "features/sleep/screens/details/sleep_details_view.h"

#include "common_components/data_display/labeled_data.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/charts/sleep_hypnogram_chart.h"
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"
#include "features/sleep/screens/widgets/sleep_metric_statistics_table.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace vadavuv::sleep {
namespace {

// A missing duration reads as a span of zero, so a figure that should disappear instead has to be
// tested by the caller, as the awake time is.
QString sleepSpan(std::optional<qint64> seconds) {
  return ui::prettyFormat(std::chrono::seconds(seconds.value_or(0)));
}

// Plain text is set because a QLabel otherwise guesses the format and could take a caption for
// rich text.
QLabel* sleepSectionCaption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setStyleSheet(QStringLiteral("font-size:14px; letter-spacing:0.5px; font-weight:400;"));
  return l;
}

// The colour is chosen from the theme at creation: white at about 10% opacity (26 of 255) on dark,
// black at about 8% (20 of 255) on light.
QFrame* sleepDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  const bool dark = ui::currentTheme().isDark();
  line->setStyleSheet(dark ? QStringLiteral("background: rgba(255,255,255,26);") : QStringLiteral("background: rgba(0,0,0,20);"));
  return line;
}

}  // namespace

QString mapSleepType(const QString& type) {
  // The kinds the providers store have a name of their own in each language; their English one
  // is the stored type capitalised, as any other type is shown.
  static const std::pair<const char*, l10n::TextKey> known[] = {
      {"long_sleep", l10n::SleepText::sleepTypeLongSleep}, {"sleep", l10n::SleepText::sleepTypeSleep},
      {"nap", l10n::SleepText::sleepTypeNap},              {"late_nap", l10n::SleepText::sleepTypeLateNap},
      {"rest", l10n::SleepText::sleepTypeRest},
  };
  // The whole name has to match, in any case: "LATE_NAP" finds "late_nap", while "late_nap_2"
  // falls through to the general rule below.
  for (const auto& [stored, name] : known)
    if (type.compare(QLatin1String(stored), Qt::CaseInsensitive) == 0) return l10n::uiText(name);
  // replace() changes the string in place, hence the copy of the const argument. Every underscore
  // becomes a space before the capitalising.
  return ui::cap(QString(type).replace(QLatin1Char('_'), QLatin1Char(' ')));
}

// Without a controller the page makes one of its own, so the charts below are never handed a null
// pointer and still share one among themselves.
SleepDetails::SleepDetails(Sleep sleep, std::shared_ptr<SleepChartsController> controller, QWidget* parent)
    : QWidget(parent),
      sleep_(std::move(sleep)),
      controller_(controller ? std::move(controller) : std::make_shared<SleepChartsController>(nullptr)) {
  setObjectName(QStringLiteral("sleepDetails"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  // Lets the page follow the viewport's width; otherwise it would keep its own size and the width
  // limit on the body would not track the window.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll_);
  auto* page = new QWidget(scroll_);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The hypnogram heads the page and scrolls away with it.
  if (!sleep_.hypnogram.empty()) {
    // The chart id joins a prefix for the kind of chart with the night's id; the sample charts
    // further down build theirs the same way.
    hypnogram_ = new SleepHypnogramChart(sleep_.hypnogram, sleep_.startTime, sleep_.endTime,
                                         QString::fromLatin1(kSleepHypnogramChartPrefix) + sleep_.id, controller_.get(), page);
    hypnogram_->setFixedHeight(400);
    column->addWidget(hypnogram_);
  }

  auto* centre = new QHBoxLayout;
  centre->setContentsMargins(32, 32, 32, 32);
  body_ = new QWidget(page);
  body_->setObjectName(QStringLiteral("sleepDetailsBody"));
  // The body has the only stretch factor and takes all the width up to its maximum; what is left
  // goes to the two side stretches and centres it. On a page 1100 px wide, 1036 remain inside the
  // margins, the body stops at 900 and each side gets 68.
  centre->addStretch(0);
  centre->addWidget(body_, 1);
  centre->addStretch(0);
  column->addLayout(centre);
  // Takes the spare height of a short night, so the content stays at the top instead of spreading
  // out.
  column->addStretch(1);
  auto* b = new QVBoxLayout(body_);
  b->setContentsMargins(0, 0, 0, 0);
  b->setSpacing(0);

  // Takes the base QLayout, so both flow rows below can use it. The figures all carry the same
  // object name: a search for it returns every one of them, not a particular one.
  const auto addFigure = [](QLayout* row, QWidget* parentWidget, const QString& label, const QString& value) {
    auto* figure = new ui::components::CompactLabeledData(label, value, std::nullopt, parentWidget);
    figure->setObjectName(QStringLiteral("sleepDetailsFigure"));
    row->addWidget(figure);
  };

  auto* titleRow = new QWidget(body_);
  auto* titleFlow = new ui::FlowLayout(titleRow, 24, 8);
  titleFlow->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(mapSleepType(sleep_.type), titleRow);
  title->setObjectName(QStringLiteral("sleepDetailsTitle"));
  title->setStyleSheet(QStringLiteral("font-size:24px; font-weight:700;"));
  titleFlow->addWidget(title);
  addFigure(titleFlow, titleRow, l10n::uiText(l10n::SleepText::sleepDetailsDate), ui::DateFormatHelper::formatDate(this, sleep_.date));
  // The device is optional and is tested before it is read; without one the figure is left out.
  if (sleep_.device) addFigure(titleFlow, titleRow, l10n::uiText(l10n::SessionText::detailsDevice), sleep_.device->product);
  addFigure(titleFlow, titleRow, l10n::uiText(l10n::SleepText::sleepDetailsProvider), sleep_.providerLabel());
  addFigure(titleFlow, titleRow, l10n::uiText(l10n::SleepText::sleepDetailsDuration), sleepSpan(sleep_.duration));
  b->addWidget(titleRow);
  b->addSpacing(12);

  auto* stageRow = new QWidget(body_);
  auto* stageFlow = new ui::FlowLayout(stageRow, 24, 24);
  stageFlow->setContentsMargins(0, 0, 0, 0);
  // Deep, REM and light sleep are shown even when the night lacks them, as zero, so these three
  // figures are on every page.
  addFigure(stageFlow, stageRow, l10n::uiText(l10n::CommonText::clockDeepSleep), sleepSpan(sleep_.deepSleepDuration));
  addFigure(stageFlow, stageRow, l10n::uiText(l10n::CommonText::clockRemSleep), sleepSpan(sleep_.remDuration));
  addFigure(stageFlow, stageRow, l10n::uiText(l10n::CommonText::clockLightSleep), sleepSpan(sleep_.lightSleepDuration));
  // Unlike the stages above, awake time is left out both when missing and when 0.
  if (sleep_.awakeDuration && *sleep_.awakeDuration > 0)
    addFigure(stageFlow, stageRow, l10n::uiText(l10n::SleepText::sleepDetailsAwakeTime), sleepSpan(sleep_.awakeDuration));
  // Only a missing score hides this figure; a stored 0 is shown as "0".
  if (sleep_.sleepScore) addFigure(stageFlow, stageRow, l10n::uiText(l10n::SleepText::sleepDetailsSleepScore), QString::number(*sleep_.sleepScore));
  // Polar keeps 0 for a night its watch gave no recharge status: there is no readiness to show.
  if (sleep_.readinessScore)
    addFigure(stageFlow, stageRow, l10n::uiText(l10n::HomeText::homeKindReadiness),
              *sleep_.readinessScore > 0 ? QString::number(*sleep_.readinessScore) : l10n::uiText(l10n::SleepText::sleepDetailsNotRecorded));
  b->addWidget(stageRow);
  b->addSpacing(32);

  // Caption, table and spacing come or go together, so no heading stands over an empty place. The
  // divider after them is added either way.
  if (SleepMetricStatisticsTable::hasStatistics(sleep_)) {
    b->addWidget(sleepSectionCaption(l10n::uiText(l10n::SleepText::sleepDetailsStatistics), body_));
    b->addSpacing(16);
    b->addWidget(new SleepMetricStatisticsTable(sleep_, body_));
    b->addSpacing(48);
  }
  b->addWidget(sleepDivider(body_));
  b->addSpacing(48);

  struct Block {
    bool present;
    l10n::TextKey caption;
    const char* prefix;
    const char* variable;
  };
  // The order here is the order on the page. Presence is judged on the night's own sample lists,
  // and an absent series takes its caption and divider with it.
  const Block blocks[] = {
      {!sleep_.hrSamples.empty(), l10n::SleepText::sleepDetailsHeartRateCaption, kSleepHrChartPrefix, "hr"},
      {!sleep_.hrvSamples.empty(), l10n::SleepText::sleepDetailsHrvCaption, kSleepHrvChartPrefix, "hrv"},
      {!sleep_.breathingSamples.empty(), l10n::SleepText::sleepDetailsBreathingCaption, kSleepBreathingChartPrefix, "breathing"},
  };
  for (const auto& block : blocks) {
    if (!block.present) continue;
    b->addWidget(sleepSectionCaption(l10n::uiText(block.caption), body_));
    b->addSpacing(16);
    // Each chart gets a single variable, so it shows no filter chips; those come with more than
    // one.
    auto* chart = new SleepMultiTypeChart(sleep_, QString::fromLatin1(block.prefix) + sleep_.id, controller_.get(),
                                          {QString::fromLatin1(block.variable)}, body_);
    chart->setFixedHeight(360);
    b->addWidget(chart);
    b->addSpacing(48);
    b->addWidget(sleepDivider(body_));
    b->addSpacing(48);
  }
  // The page is handed over once its layout is in place, as QScrollArea requires, and the scroll
  // area then owns it.
  scroll_->setWidget(page);
  // Sets the limit and the phone flag before any resize event arrives, so isPhoneLayout() already
  // has an answer when the constructor returns.
  applyWidth();
}

SleepDetails::~SleepDetails() = default;

// Needs body_, so it can run only after the constructor has created it. QWIDGETSIZE_MAX is Qt's
// value for no limit: a phone-sized page uses the full width, and growing past that size brings
// the 900 px limit back.
void SleepDetails::applyWidth() {
  phone_ = ui::app_layout::isMobileSize(static_cast<const QWidget*>(this));
  body_->setMaximumWidth(phone_ ? QWIDGETSIZE_MAX : 900);
}

void SleepDetails::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth();
}

}  // namespace vadavuv::sleep

#include "moc_sleep_details_view.cpp"
