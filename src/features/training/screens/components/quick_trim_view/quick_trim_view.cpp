/*
 * Lets the user choose part of a session with a range slider and passes a trimmed copy to a
 * callback. The chosen range is kept as two fractions of a time span that the constructor fixes,
 * and the times shown, the graph's range and the trim are all derived from them. A slider movement
 * updates the labels at once, but the graph and the trimmed copy wait for timers that restart with
 * each movement. Applying runs a waiting trim first, so the copy handed over matches the range on
 * screen. Each trim is cut from the held session, not from the previous copy.
 */
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"

#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/graph/training_multi_value_graph_with_settings.h"
#include "features/training/screens/components/map/training_session_map.h"
#include "features/training/screens/components/quick_trim_view/trim_range_slider.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Quiet time after the last slider movement before the session is trimmed, so that a drag does not
// cut a new copy at every step.
constexpr int kTrimDelayMs = 300;
// Number of even slices in the slider's profile, and so the length of each non-empty result of
// `profileOf`.
constexpr int kProfilePoints = 160;

// The first and last heart-rate sample of the session; none without any.
std::optional<std::pair<DateTime, DateTime>> heartRateSpan(const TrainingSession& session) {
  std::optional<std::pair<DateTime, DateTime>> span;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      if (lap.hrSamples.isEmpty()) continue;
      const DateTime first = lap.hrSamples.firstTime(), last = lap.hrSamples.lastTime();
      // The first lap with samples sets both ends and later laps can only widen them, so the laps
      // need not be in time order.
      if (!span) {
        span = std::make_pair(first, last);
        continue;
      }
      if (first.isBefore(span->first)) span->first = first;
      if (span->second.isBefore(last)) span->second = last;
    }
  }
  return span;
}

// Means of heart rate (else speed, else altitude) over even slices of the range, scaled so
// that the lowest reads 0.1 and the highest 1; empty slices read 0.
template <class T>
std::vector<double> profileOf(const TrainingSession& session, SampleSeries<T> Lap::*series, const DateTime& start,
                              const DateTime& end) {
  std::vector<double> sums(kProfilePoints, 0.0), counts(kProfilePoints, 0.0);
  // Both this length and the sample offsets below are in microseconds, so their quotient is a
  // plain fraction of the range.
  const double span = double(end.difference(start).count());
  // A range without length would mean a division by zero; the empty result reads as "no profile".
  if (span <= 0) return {};
  bool any = false;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& e : lap.*series) {
        const double v = static_cast<double>(e.value);
        if (!std::isfinite(v)) continue;
        const double f = double(e.us - start.microseconds()) / span;
        if (f < 0.0 || f > 1.0) continue;
        // A sample exactly at the end has f = 1 and would land on index 160, one past the last
        // slice, so it is counted in slice 159. A sample a quarter of the way in goes to slice 40.
        const auto i = std::min<std::size_t>(kProfilePoints - 1, std::size_t(f * kProfilePoints));
        sums[i] += v;
        counts[i] += 1.0;
        any = true;
      }
    }
  }
  // An empty vector, unlike one full of zeros, tells `sessionProfile` to try the next series.
  if (!any) return {};
  double lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < kProfilePoints; ++i) {
    // Empty slices are kept out of the lowest and highest mean; counted as 0 they would squeeze
    // the real values together at the top.
    if (counts[i] == 0) continue;
    sums[i] /= counts[i];
    lo = std::min(lo, sums[i]);
    hi = std::max(hi, sums[i]);
  }
  std::vector<double> out(kProfilePoints, 0.0);
  for (int i = 0; i < kProfilePoints; ++i) {
    if (counts[i] == 0) continue;
    // With means from 100 to 180, a slice at 140 reads 0.1 + 0.9 * 40 / 80 = 0.55. When all means
    // are equal there is no spread to divide by, and each filled slice reads 0.6.
    out[i] = hi > lo ? 0.1 + 0.9 * (sums[i] - lo) / (hi - lo) : 0.6;
  }
  return out;
}

// The choice is made for the whole range, not slice by slice: a single finite heart-rate sample
// inside it is enough to keep speed and altitude out.
std::vector<double> sessionProfile(const TrainingSession& session, const DateTime& start, const DateTime& end) {
  auto profile = profileOf(session, &Lap::hrSamples, start, end);
  if (profile.empty()) profile = profileOf(session, &Lap::speedSamples, start, end);
  if (profile.empty()) profile = profileOf(session, &Lap::altitudeSamples, start, end);
  return profile;
}

QString metricsText(Duration d, double metres) {
  return formatTrimDuration(d) + QStringLiteral(" • ") + formatTrimDistance(metres);
}

// The session's own figures, as its details page shows them: from its start to its end, and
// its stored distance. The range runs between heart-rate samples and the covered distance
// between distance samples, both a little short of these.
QString sessionOwnMetricsText(const TrainingSession& session) {
  return metricsText(seconds(wholeSeconds(session.endTime.difference(session.startTime))), session.totalDistance);
}

// Adds a centred title and value to the column and returns the empty value label for the caller to
// fill. Both labels belong to `parent`.
QLabel* metricsRow(const QString& label, QWidget* parent, QVBoxLayout* column) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  auto* title = new QLabel(label, parent);
  title->setTextFormat(Qt::PlainText);
  title->setFont(theme.titleSmall.font());
  row->addWidget(title);
  auto* value = new QLabel(parent);
  value->setFont(theme.bodyMedium.font());
  row->addWidget(value);
  row->addStretch(1);
  column->addLayout(row);
  return value;
}

}  // namespace

QString formatTrimDuration(Duration d) { return ui::printDuration(d); }

// Takes metres and always writes kilometres: 10500 reads "10.50 km".
QString formatTrimDistance(double metres) { return ui::toFixed(metres / 1000.0, 2) + QStringLiteral(" km"); }

// The parameter has been moved from by the time `distance_` is built, so that is built from the
// member. `session_` must therefore be declared before `distance_` in the class, as members are
// initialised in order of declaration.
QuickTrimView::QuickTrimView(TrainingSession session, SessionCallback onApplyTrim, bool hideActions, QWidget* parent,
                             std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                             SessionMapServices map)
    : QWidget(parent), session_(std::move(session)), onApplyTrim_(std::move(onApplyTrim)), distance_(session_) {
  setObjectName(QStringLiteral("quickTrimView"));
  // The slider spans the heart-rate samples when there are any, otherwise the session's own start
  // and end.
  if (auto span = heartRateSpan(session_)) {
    startTime_ = span->first;
    endTime_ = span->second;
  } else {
    startTime_ = session_.startTime;
    endTime_ = session_.endTime;
  }
  // Stored times in the wrong order collapse to a range of no length, so no negative duration
  // reaches the slider or the labels.
  if (endTime_.isBefore(startTime_)) endTime_ = startTime_;

  trimTimer_ = new QTimer(this);
  trimTimer_->setSingleShot(true);
  trimTimer_->setInterval(kTrimDelayMs);
  connect(trimTimer_, &QTimer::timeout, this, &QuickTrimView::makeTrim);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);

  original_ = metricsRow(l10n::uiText(l10n::SessionText::trimOriginal), this, column);
  original_->setObjectName(QStringLiteral("trimOriginalFigures"));
  original_->setText(sessionOwnMetricsText(session_));
  column->addSpacing(8);

  // The view's own selection, shared by its map and graph.
  selection_ = new SessionSelectionNotifier(this);
  if (session_.hasPositionSamples()) {
    // The whole session's route, not the slider's copy.
    map_ = new TrainingSessionMap(session_, TrainingMultiValueGraphWithSettings::lapPalette(), selection_,
                                  std::move(map), TrainingSessionMap::Options{}, this);
    map_->setFixedHeight(200);
    column->addWidget(map_);
    column->addSpacing(8);
  }

  // The graph needs both the athlete settings and some samples. Without them `graph_` and its
  // timer are not created, which is why their users check for null.
  if (athleteSettings && session_.hasAnySamples()) {
    // The view's own page state: a controller and graph settings of its own.
    auto* controller = new TrainingSessionDetailsController(session_, athleteSettings, this);
    auto* graphSettings = new GraphSettingsNotifier(getAvailableVariables(session_), this);
    auto* selection = selection_;
    TrainingMultiValueGraphOptions options;
    options.onHoverTimeChanged = [](const DateTime&) {};
    // The times the graph passes are ignored: its trim action takes the same path as the button,
    // with the slider's range.
    options.onTrim = [this](const TrainingSession&, const DateTime&, const DateTime&) { applyTrim(); };
    options.trimStart = startTime_;
    options.trimEnd = endTime_;
    // The settings pointer may be moved only here, as the controller above needed its own copy.
    graph_ = new TrainingMultiValueGraphWithSettings(session_, controller, graphSettings, selection,
                                                     std::move(athleteSettings), std::move(options), this);
    graph_->setFixedHeight(400);
    column->addWidget(graph_);
    column->addSpacing(8);
    graphRangeTimer_ = new QTimer(this);
    graphRangeTimer_->setSingleShot(true);
    // Shorter than the trim delay, so the graph follows the slider before the new copy is cut.
    graphRangeTimer_->setInterval(80);
    connect(graphRangeTimer_, &QTimer::timeout, this, &QuickTrimView::flushGraphRange);
  }

  afterTrim_ = metricsRow(l10n::uiText(l10n::SessionText::trimAfterTrim), this, column);
  afterTrim_->setObjectName(QStringLiteral("trimAfterFigures"));
  column->addSpacing(8);

  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* times = new QHBoxLayout;
  startLabel_ = new QLabel(this);
  startLabel_->setObjectName(QStringLiteral("trimStartTime"));
  startLabel_->setTextFormat(Qt::PlainText);
  endLabel_ = new QLabel(this);
  endLabel_->setObjectName(QStringLiteral("trimEndTime"));
  endLabel_->setTextFormat(Qt::PlainText);
  for (QLabel* l : {startLabel_, endLabel_}) l->setFont(theme.bodySmall.font());
  times->addWidget(startLabel_);
  times->addStretch(1);
  times->addWidget(endLabel_);
  column->addLayout(times);

  slider_ = new TrimRangeSlider(this);
  slider_->setObjectName(QStringLiteral("trimRangeSlider"));
  slider_->setProfile(sessionProfile(session_, startTime_, endTime_));
  // Turns a slider position into time elapsed since the start of the range: at 0.25 of one hour it
  // shows 15 minutes.
  slider_->setLabelFormatter([this](double f) {
    return formatTrimDuration(std::chrono::milliseconds(std::llround(totalDurationMs() * f)));
  });
  connect(slider_, &TrimRangeSlider::rangeChanged, this, &QuickTrimView::onRangeChanged);
  column->addWidget(slider_);

  // Without the actions `apply_` is not created, so `refreshControls` tests it before use.
  if (!hideActions) {
    column->addSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::cancelLabel), this);
    cancel_->setOnPressed([this] { Q_EMIT cancelled(); });
    actions->addWidget(cancel_);
    actions->addSpacing(8);
    apply_ = new ui::VadavuvButton(l10n::uiText(l10n::SessionText::trimApply), this);
    apply_->setObjectName(QStringLiteral("applyTrimButton"));
    apply_->setIcon(ui::LucideIcon::scissors);
    apply_->setOnPressed([this] { applyTrim(); });
    actions->addWidget(apply_);
    column->addLayout(actions);
  }
  column->addStretch(1);
  // Has to come last, since it writes to the labels and the button made above.
  refreshControls();
}

QuickTrimView::~QuickTrimView() = default;

// The microsecond count is divided as an integer, so a part of a millisecond is dropped: 1999 µs
// counts as 1 ms.
double QuickTrimView::totalDurationMs() const { return double(endTime_.difference(startTime_).count() / 1000); }

// Fraction 0 is exactly the start. Other results are rounded to whole milliseconds from it, so
// with a one-minute range 0.5 gives the start plus 30000 ms.
DateTime QuickTrimView::timeFromRangeValue(double fraction) const {
  return startTime_.plus(std::chrono::milliseconds(std::llround(totalDurationMs() * fraction)));
}

std::pair<DateTime, DateTime> QuickTrimView::selectedRange() const {
  return {timeFromRangeValue(rangeValues_.first), timeFromRangeValue(rangeValues_.second)};
}

void QuickTrimView::onRangeChanged(double start, double end) {
  // Handles dragged past each other are put in order and values outside the slider are cut off:
  // (0.8, 0.2) is stored as (0.2, 0.8).
  rangeValues_ = {std::clamp(std::min(start, end), 0.0, 1.0), std::clamp(std::max(start, end), 0.0, 1.0)};
  // Writes back only when the order or the limits changed something. Should the slider report the
  // corrected values, they are equal on the second pass and the exchange ends.
  if (slider_->values() != rangeValues_) slider_->setValues(rangeValues_.first, rangeValues_.second);
  // Starting a running timer restarts its countdown. This has to happen before `refreshControls`,
  // which enables the apply button while a trim is waiting.
  trimTimer_->start();
  if (graphRangeTimer_) graphRangeTimer_->start();
  refreshControls();
}

void QuickTrimView::flushGraphRange() {
  // Stopping the timer lets this be called directly as well, without a second update from the
  // waiting timeout.
  if (graphRangeTimer_) graphRangeTimer_->stop();
  if (graph_) graph_->setTrimRange(timeFromRangeValue(rangeValues_.first), timeFromRangeValue(rangeValues_.second));
}

bool QuickTrimView::trimPending() const { return trimTimer_->isActive(); }

void QuickTrimView::flushPendingTrim() {
  if (!trimTimer_->isActive()) return;
  // Stopped before trimming, so the timeout does not cut the same range again.
  trimTimer_->stop();
  makeTrim();
}

// Decides between the session's own times and figures and those of the slider, whose span may be
// shorter than the session.
bool QuickTrimView::rangeIsWhole() const { return rangeValues_.first <= 0.0 && rangeValues_.second >= 1.0; }

void QuickTrimView::makeTrim() {
  // The whole range cuts nothing: the copy keeps the session from its own start to its end.
  const auto [start, end] = rangeIsWhole() ? std::pair{session_.startTime, session_.endTime} : selectedRange();
  trimmedSession_ = trimTrainingSession(session_, start, end);
  // Uses the same two times as the copy, so the flag and the copy describe the same cut.
  trimmedKeepsAny_ = trimKeepsAnySubSession(session_, start, end);
  refreshControls();
  // Called last, when the copy, the flag and the controls already agree, so the callback sees the
  // finished state.
  if (onTrimChanged_) onTrimChanged_(*trimmedSession_);
}

void QuickTrimView::applyTrim() {
  // A movement the timer has not caught up with yet: the copy must be of the range shown.
  flushPendingTrim();
  // Nothing is handed over until a trim has been made: with no copy and no trim waiting, the call
  // has no effect.
  if (trimmedSession_ && onApplyTrim_) onApplyTrim_(*trimmedSession_);
}

void QuickTrimView::refreshControls() {
  const auto [start, end] = selectedRange();
  // Computed from the current range and not from the trimmed copy, so the figures keep up with the
  // slider while a trim is still waiting.
  afterTrim_->setText(rangeIsWhole() ? sessionOwnMetricsText(session_)
                                     : metricsText(end.difference(start), distance_.between(start, end)));
  // Shown with the session's stored UTC offset.
  startLabel_->setText(clockText(start, session_.startTimeUtcOffset));
  endLabel_->setText(clockText(end, session_.startTimeUtcOffset));
  // A waiting trim is enough to enable the button, because `applyTrim` completes it before using
  // the copy.
  if (apply_) apply_->setEnabledInput(trimmedSession_.has_value() || trimPending());
}

}  // namespace vadavuv::training

#include "moc_quick_trim_view.cpp"
