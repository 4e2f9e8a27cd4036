/*
 * Shows one training session as a card with date, sport and key figures, and fills such a card
 * from a read of recent sessions. Both the first read and each reload go through load(), which
 * runs readWeek() on the work pool or in place, then showRead() picks the failed, empty or loaded
 * view and present() swaps it in. The flags that merge or postpone reads are touched on the UI
 * thread only, so they need no lock. The worker gets its own copy of the loader and hands back a
 * plain result, never a widget.
 */
#include "features/training/screens/components/training_session_card.h"

#include "features/training/screens/components/details_text.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/session_key_figures.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <tuple>

namespace vadavuv::training {

// Around the card's content.
constexpr int kSessionCardMargin = 16;

namespace {

// A real number's plain text with at least one decimal: 5000 -> "5000.0".
QString plainReal(double value) {
  // The finite test comes first because casting NaN or infinity to an integer is undefined. Below
  // 1e15 a whole double fits a qint64 exactly. Everything else, such as 5250.5, takes the shortest
  // form.
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15) {
    return l10n::localizeNumberText(QString::number(static_cast<qint64>(value)) + QStringLiteral(".0"));
  }
  return l10n::formatShortest(value);
}

// The child moves into the box, but the box itself has no parent yet: the caller must place it in
// a layout, as present() does, or it leaks.
QWidget* centred(QWidget* child) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setAlignment(Qt::AlignCenter);
  column->addWidget(child, 0, Qt::AlignCenter);
  return box;
}

}  // namespace

SessionCardFigures sessionCardFigures(const TrainingSession& session) {
  return {ui::prettyFormat(session.duration), QString::number(session.hrAverage), plainReal(session.totalDistance)};
}

// The session is read only here and no reference to it is kept, so it may go once the constructor
// returns. A non-null trailing widget becomes the card's child and is deleted with it.
TrainingSessionCard::TrainingSessionCard(const TrainingSession& session, QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
  setObjectName(QStringLiteral("trainingSessionCard"));
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kSessionCardMargin, kSessionCardMargin, kSessionCardMargin, kSessionCardMargin);
  column->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(new ui::VadavuvIcon(ui::LucideIcon::activity, 20, this));
  auto* date = styledLabel(ui::DateFormatHelper::formatDate(this, session.startTime.toQDateTime()), theme.bodyMedium, this);
  date->setObjectName(QStringLiteral("cardDate"));
  date->setContentsMargins(8, 8, 8, 8);
  top->addWidget(date);
  top->addSpacing(8);
  auto* type = styledLabel(ui::sportDisplayName(session.type), theme.titleLarge, this);
  type->setObjectName(QStringLiteral("cardType"));
  type->setMinimumWidth(40);
  // Ignored drops the label's size hint, so a long sport name can't widen the card. The label
  // takes the space left in the row, down to the 40 px minimum.
  type->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  top->addWidget(type, 1);
  if (trailing_) {
    trailing_->setParent(this);
    trailing_->setContentsMargins(0, 8, 0, 8);
    top->addWidget(trailing_);
  }
  column->addLayout(top);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, theme.colorScheme.outlineVariant);
  line->setPalette(palette);
  column->addWidget(line);

  auto* figures = new QWidget(this);
  figures->setObjectName(QStringLiteral("cardFigures"));
  auto* flow = new ui::FlowLayout(figures, 24, 12);
  flow->setContentsMargins(8, 8, 8, 8);
  const SessionCardFigures f = sessionCardFigures(session);
  using l10n::SessionText;
  // The key only builds the object name and stays the same in every language; the caption is the
  // translated text.
  for (const auto& [key, caption, value] :
       {std::tuple{QStringLiteral("duration"), SessionText::sessionCardDuration, f.duration},
        std::tuple{QStringLiteral("hr avg"), SessionText::sessionCardHrAvg, f.hrAvg},
        std::tuple{QStringLiteral("distance"), SessionText::sessionCardDistance, f.distance}}) {
    auto* item = new CompactLabeledData(l10n::uiText(caption), value, QString(), figures);
    item->setObjectName(QStringLiteral("cardFigure_") + key);
    flow->addWidget(item);
  }
  column->addWidget(figures);
}

void TrainingSessionCard::paintEvent(QPaintEvent*) {
  const auto& scheme = ui::currentTheme().colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(scheme.outlineVariant, 1));
  painter.setBrush(scheme.surfaceContainerLow.isValid() ? scheme.surfaceContainerLow : scheme.surface);
  // A 1 px pen is centred on its path, so the half pixel inset keeps the outline inside the
  // widget: at a width of 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

TrainingCardWithFuture::TrainingCardWithFuture(RangeLoader load, std::function<void(const QString&)> open,
                                               QWidget* parent, bool inBackground)
    : QWidget(parent), load_(std::move(load)), inBackground_(inBackground), open_(std::move(open)) {
  setObjectName(QStringLiteral("trainingCardWithFuture"));
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  auto* busy = new QProgressBar;
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setFixedWidth(120);
  present(State::loading, centred(busy));
  setMinimumHeight(100);
  // Queued, so the loading box is up before the read runs.
  QPointer<TrainingCardWithFuture> self(this);
  QMetaObject::invokeMethod(this, [self] { if (self) self->load(); }, Qt::QueuedConnection);
}

void TrainingCardWithFuture::reload() {
  // A card hidden inside a visible window, for instance on another page, only notes that it is
  // stale, and showEvent() catches up. A card that is its own window, or whose window is hidden,
  // goes on to read.
  if (window() != this && window()->isVisible() && !isVisible()) {
    staleWhileHidden_ = true;
    return;
  }
  // Several calls before the event loop runs again end in a single load().
  if (reloadQueued_) return;
  reloadQueued_ = true;
  QPointer<TrainingCardWithFuture> self(this);
  QMetaObject::invokeMethod(this, [self] {
    if (!self) return;
    // Cleared before load(), so a change reported during the load can queue another one.
    self->reloadQueued_ = false;
    self->load();
  }, Qt::QueuedConnection);
}

void TrainingCardWithFuture::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!staleWhileHidden_) return;
  // Cleared first; the card already counts as visible here, so reload() queues a read instead of
  // marking it stale again.
  staleWhileHidden_ = false;
  reload();
}

// Runs on a worker thread when reading in the background, so it must not touch the card. Every
// exception, an empty loader included, becomes an error text; otherwise it would surface again at
// watcher->result() in the UI thread.
TrainingCardWithFuture::WeekRead TrainingCardWithFuture::readWeek(const RangeLoader& load) {
  WeekRead read;
  try {
    if (!load) throw std::runtime_error("session storage is not available");
    const QDateTime now = QDateTime::currentDateTime();
    // From 7 days back to 1 day ahead: on a Wednesday at noon, from the previous Wednesday noon to
    // Thursday noon.
    read.sessions = load(now.addSecs(-604800), now.addSecs(86400));
  } catch (const std::exception& e) {
    read.error = QString::fromUtf8(e.what());
  } catch (...) {
    read.error = QStringLiteral("unknown error");
  }
  return read;
}

void TrainingCardWithFuture::load() {
  if (!inBackground_) {
    showRead(readWeek(load_));
    return;
  }
  // An import changes the sessions table with every save: the card reads the week once at a
  // time, off the UI thread, and once more after a read that changes overtook.
  if (reading_) {
    // However many requests arrive during a read, one further read follows.
    readAgain_ = true;
    return;
  }
  reading_ = true;
  readAgain_ = false;
  // A watcher the card owns, not a continuation on the card: a card closed before its read ends
  // takes the watcher with it, and the read's end reaches nobody (Qt 6.4's continuation asserts
  // that its context still lives).
  auto* watcher = new QFutureWatcher<WeekRead>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    const WeekRead read = watcher->result();
    watcher->deleteLater();
    // Must be cleared before the load() below, which would otherwise only set readAgain_ and start
    // nothing.
    reading_ = false;
    showRead(read);
    if (readAgain_) load();
  });
  // Set after connecting, so the finished signal can't be missed. The copied loader lets the read
  // run on even if the card is deleted meanwhile.
  watcher->setFuture(QtConcurrent::run(workPool(), [load = load_] { return readWeek(load); }));
}

void TrainingCardWithFuture::showRead(const WeekRead& read) {
  const auto& theme = ui::currentTheme();
  const std::vector<TrainingSession>& sessions = read.sessions;
  // An error wins over the list. Its text goes to the log, while the card shows a general
  // translated message.
  if (read.error) {
    getLogger().warning(QStringLiteral("Recent training not loaded: ") + *read.error);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleAlert, 24, box);
    icon->setColor(theme.colorScheme.error);
    column->addWidget(icon, 0, Qt::AlignCenter);
    column->addSpacing(4);
    auto* text = styledLabel(l10n::uiText(l10n::SessionText::sessionCardFailed), theme.labelSmall, box, theme.colorScheme.error);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignCenter);
    setFixedHeight(100);
    present(State::failed, box);
    return;
  }
  if (sessions.empty()) {
    auto* none = styledLabel(l10n::uiText(l10n::SessionText::sessionCardNone), theme.bodyMedium, nullptr);
    none->setObjectName(QStringLiteral("noSessions"));
    setFixedHeight(100);
    present(State::empty, centred(none));
    return;
  }
  // Only the front session is shown, so the loader's order decides which one it is.
  const TrainingSession& first = sessions.front();
  auto* openButton = new ui::VadavuvIconButton(ui::LucideIcon::externalLink, 16, true);
  openButton->setObjectName(QStringLiteral("openSessionButton"));
  openButton->setTooltipText(l10n::uiText(l10n::SessionText::sessionCardOpen));
  // Copied because the click comes long after the read result is gone.
  const QString id = first.id;
  openButton->setOnPressed([this, id] {
    if (open_) open_(id);
  });
  // The card stands in a dashboard tile whose actions button comes up at its top right under
  // the pointer: the open button keeps clear of it, or the pointer on its way there covers it.
  auto* trailing = new QWidget;
  auto* room = new QHBoxLayout(trailing);
  room->setContentsMargins(0, 0, 0, 0);
  room->addWidget(openButton);
  // The card's own right margin already gives part of the room, so only the rest is added.
  room->addSpacing(ui::DashboardWidgetWithActionButtons::kActionsRoom - kSessionCardMargin);
  // Lifts the fixed height of 100 that an earlier failed or empty view may have set.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  present(State::loaded, new TrainingSessionCard(first, trailing));
}

// Takes over a freshly made widget; passing the current one again would delete it. The old content
// goes through deleteLater(), so it stays valid until control is back in the event loop.
void TrainingCardWithFuture::present(State state, QWidget* content) {
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  stack_->addWidget(content_);
  stack_->setCurrentWidget(content_);
  state_ = state;
}

}  // namespace vadavuv::training

#include "moc_training_session_card.cpp"
