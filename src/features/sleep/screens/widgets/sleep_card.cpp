/*
 * Shows a night as a card that fills in two asynchronous steps. SleepCardWithFuture waits for the
 * day's nights and builds a SleepCard from the first of them; that card then starts its own load
 * of the averages. Each widget keeps a stacked layout whose first page is a status label, replaced
 * by content once there is some. The future watchers are children of their widget, so a result
 * that arrives after the widget is gone reaches nobody.
 */
#include "features/sleep/screens/widgets/sleep_card.h"

#include "common_components/data_display/labeled_data.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::sleep {
namespace {

// Rounds halves away from zero, so 14.5 reads "15" where a plain cast would give "14".
QString sleepCardWhole(double v) { return QString::number(static_cast<qint64>(std::llround(v))); }

}  // namespace

// 27,300 seconds give 7 hours, and the remaining 2,100 seconds give 35 minutes. Leftover seconds
// are dropped, so 27,359 reads the same.
QString sleepCardDuration(qint64 seconds) {
  return l10n::uiText(l10n::SleepText::sleepDurationHoursMinutes).arg(seconds / 3600).arg((seconds % 3600) / 60);
}

SleepCard::SleepCard(Sleep sleep, SleepAveragesLoader averages, OpenFullScreenSleep openFullScreen, QWidget* parent)
    : QWidget(parent), sleep_(std::move(sleep)) {
  setObjectName(QStringLiteral("sleepCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  auto* top = new QWidget(this);
  auto* flow = new ui::FlowLayout(top, 12, 6);
  flow->setContentsMargins(0, 0, 0, 0);
  auto* bed = new QLabel(ui::lucideGlyph(ui::LucideIcon::bed), top);
  bed->setFont(ui::lucideFont(18));
  flow->addWidget(bed);
  for (const QString& t :
       {ui::DateFormatHelper::formatDate(this, sleep_.date), sleepCardDuration(sleep_.duration), sleep_.providerLabel()}) {
    auto* l = new QLabel(t, top);
    l->setObjectName(QStringLiteral("sleepCardHeader"));
    l->setStyleSheet(QStringLiteral("font-size:18px; font-weight:500;"));
    flow->addWidget(l);
  }
  open_ = new ui::VadavuvIconButton(ui::LucideIcon::externalLink, 16, true, top);
  open_->setObjectName(QStringLiteral("sleepCardOpenFullScreen"));
  open_->setTooltipText(l10n::uiText(l10n::SleepText::sleepCardOpen));
  // The night is read from the card at the moment of the press. With an empty callback the button
  // still shows but a press does nothing.
  open_->setOnPressed([this, openFullScreen] {
    if (openFullScreen) openFullScreen(sleep_);
  });
  flow->addWidget(open_);
  column->addWidget(top);

  auto* below = new QWidget(this);
  stack_ = new QStackedLayout(below);
  status_ = new QLabel(l10n::uiText(l10n::SleepText::sleepCardLoading), below);
  status_->setObjectName(QStringLiteral("sleepCardStatus"));
  status_->setTextFormat(Qt::PlainText);
  // The first page added becomes the current one, so the loading text shows until showAverages()
  // switches pages.
  stack_->addWidget(status_);
  figuresRow_ = new QWidget(below);
  stack_->addWidget(figuresRow_);
  column->addWidget(below);

  // No loader reads like a failed load. The signal is emitted while the constructor still runs,
  // before a caller can connect to it.
  if (!averages) {
    showAverages(std::nullopt);
    return;
  }
  auto* watcher = new QFutureWatcher<std::optional<std::map<QString, double>>>(this);
  connect(watcher, &QFutureWatcher<std::optional<std::map<QString, double>>>::finished, this, [this, watcher] {
    // The watcher is emitting this very signal, so it must not be deleted directly; it stays
    // usable until control returns to the event loop.
    watcher->deleteLater();
    std::optional<std::map<QString, double>> result;
    try {
      // result() rethrows an exception stored in the future.
      result = watcher->result();
    } catch (...) {
      result.reset();  // a failed read reads as no data
    }
    showAverages(result);
  });
  // Set after connecting, so that a future that has already finished is still reported.
  watcher->setFuture(averages());
}

// Runs once per card, from the constructor or the finished handler, because it installs the layout
// of figuresRow_ and a widget takes only one.
void SleepCard::showAverages(const std::optional<std::map<QString, double>>& averages) {
  if (!averages) {
    status_->setText(l10n::uiText(l10n::SleepText::sleepCardLoadError));
    stack_->setCurrentWidget(status_);
    Q_EMIT averagesLoaded();
    return;
  }
  // A field missing from the map reads "0"; only a missing map counts as an error.
  const auto avg = [&](const char* key) {
    auto it = averages->find(QString::fromLatin1(key));
    return sleepCardWhole(it == averages->end() ? 0.0 : it->second);
  };
  auto* flow = new ui::FlowLayout(figuresRow_, 0, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  const auto figure = [&](const QString& label, const QString& value, const QString& average) {
    auto* item = new ui::components::LabeledData(label, value, average, ui::components::DataOrientation::vertical, figuresRow_);
    item->setContentsMargins(16, 0, 16, 0);
    flow->addWidget(item);
  };
  figure(l10n::uiText(l10n::SleepText::sleepCardHr), QString::number(sleep_.hrAvg), avg("hr_average"));
  // "hrv" is a name, in Finnish too.
  figure(QStringLiteral("hrv"), QString::number(sleep_.hrvAvg), avg("hrv_average"));
  // Heart rate and HRV always get a figure, while breathing and score are left out when the night
  // has none.
  if (sleep_.breathingAvg)
    figure(l10n::uiText(l10n::SleepText::sleepCardBreathing), sleepCardWhole(*sleep_.breathingAvg), avg("breathing_average"));
  if (sleep_.sleepScore)
    figure(l10n::uiText(l10n::SleepText::sleepCardScore), QString::number(*sleep_.sleepScore), avg("sleep_score"));
  stack_->setCurrentWidget(figuresRow_);
  Q_EMIT averagesLoaded();
}

SleepCardWithFuture::SleepCardWithFuture(SleepDayLoader today, SleepAveragesLoader averages,
                                         OpenFullScreenSleep openFullScreen, QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), status_(new QLabel(this)) {
  setObjectName(QStringLiteral("sleepCardWithFuture"));
  status_->setAlignment(Qt::AlignCenter);
  status_->setMinimumHeight(100);
  status_->setText(l10n::uiText(l10n::SleepText::sleepCardLoading));
  stack_->addWidget(status_);
  // A missing loader counts as no sleep, not as a failure, and loaded() is not emitted.
  if (!today) {
    state_ = State::empty;
    status_->setText(l10n::uiText(l10n::SleepText::sleepCardNoSleep));
    return;
  }
  auto* watcher = new QFutureWatcher<SleepDayLoad>(this);
  connect(watcher, &QFutureWatcher<SleepDayLoad>::finished, this, [this, watcher, averages, openFullScreen] {
    watcher->deleteLater();
    SleepDayLoad result;
    try {
      result = watcher->result();
    } catch (const std::exception& e) {
      // An exception takes the same path as an error the loader reports. Only its presence matters
      // below; the label shows a fixed text.
      result.error = QString::fromUtf8(e.what());
    }
    if (result.error) {
      state_ = State::failed;
      status_->setText(l10n::uiText(l10n::SleepText::sleepCardFailed));
      status_->setStyleSheet(QStringLiteral("color:%1; font-size:11px;").arg(ui::currentTheme().colorScheme.error.name()));
    } else if (result.sleeps.empty()) {
      state_ = State::empty;
      status_->setText(l10n::uiText(l10n::SleepText::sleepCardNoSleep));
    } else {
      state_ = State::loaded;
      // Nothing is sorted here, so the loader must put the wanted night first. The averages are
      // requested only now, never for a failed or empty day.
      card_ = new SleepCard(result.sleeps.front(), averages, openFullScreen, this);
      stack_->addWidget(card_);
      stack_->setCurrentWidget(card_);
    }
    Q_EMIT loaded();
  });
  watcher->setFuture(today());
}

// Empty once the card has replaced the status label.
QString SleepCardWithFuture::statusText() const { return stack_->currentWidget() == status_ ? status_->text() : QString(); }

}  // namespace vadavuv::sleep

#include "moc_sleep_card.cpp"
