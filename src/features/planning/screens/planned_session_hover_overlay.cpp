#include "features/planning/screens/planned_session_hover_overlay.h"

#include "features/tags/template_tags.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace vadavuv::planning {

namespace {

QLabel* text(const QString& s, QWidget* parent, int px = 12, QFont::Weight w = QFont::Normal, const QColor& color = {}) {
  auto* l = new QLabel(s, parent);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(w);
  l->setFont(f);
  if (color.isValid()) l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
  return l;
}

QColor statusColor(PlannedSessionStatus s) {
  switch (s) {
    case PlannedSessionStatus::scheduled: return QColor::fromRgba(0xFF1E88E5);
    case PlannedSessionStatus::completed: return QColor::fromRgba(0xFF43A047);
    case PlannedSessionStatus::skipped: return QColor::fromRgba(0xFF757575);
    case PlannedSessionStatus::rescheduled: return QColor::fromRgba(0xFFFB8C00);
  }
  return QColor::fromRgba(0xFF757575);
}

}  // namespace

QString PlannedSessionHoverOverlay::statusLabel(PlannedSessionStatus status) {
  switch (status) {
    case PlannedSessionStatus::scheduled: return QStringLiteral("Scheduled");
    case PlannedSessionStatus::completed: return QStringLiteral("Completed");
    case PlannedSessionStatus::skipped: return QStringLiteral("Skipped");
    case PlannedSessionStatus::rescheduled: return QStringLiteral("Rescheduled");
  }
  return {};
}

QString PlannedSessionHoverOverlay::sportLabel(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim: return QStringLiteral("Swim");
    case WorkoutType::bike: return QStringLiteral("Bike");
    case WorkoutType::run: return QStringLiteral("Run");
    case WorkoutType::xTrain: return QStringLiteral("Cross Training");
    case WorkoutType::mtb: return QStringLiteral("Mountain Bike");
    case WorkoutType::strength: return QStringLiteral("Strength");
    case WorkoutType::xcSki: return QStringLiteral("Cross Country Ski");
    case WorkoutType::rowing: return QStringLiteral("Rowing");
    case WorkoutType::walk: return QStringLiteral("Walk");
    case WorkoutType::other: break;
  }
  return QStringLiteral("Other");
}

QString PlannedSessionHoverOverlay::stepsText(std::size_t steps) {
  return QString::number(steps) + (steps == 1 ? QStringLiteral(" Step") : QStringLiteral(" Steps"));
}

QString PlannedSessionHoverOverlay::durationText(double hours) {
  const int h = static_cast<int>(hours);
  const int m = static_cast<int>(std::lround((hours - h) * 60));
  if (h == 0) return QString::number(m) + QLatin1Char('m');
  return QString::number(h) + QStringLiteral("h ") + (m >= 1 ? QString::number(m) + QLatin1Char('m') : QString());
}

QPoint PlannedSessionHoverOverlay::placement(QPoint anchorTopLeft, int anchorWidth, QSize window) {
  int x = anchorTopLeft.x() + anchorWidth + 8;
  int y = anchorTopLeft.y();
  if (x + kCardWidth > window.width() - 16) x = anchorTopLeft.x() - 268;
  if (y + kCardMaxHeight > window.height() - 16) y = window.height() - kCardMaxHeight - 16;
  if (y < 16) y = 16;
  return {x, y};
}

PlannedSessionHoverOverlay::PlannedSessionHoverOverlay(QWidget* anchor, const PlannedTrainingSession& session,
                                                       const TrainingSessionTemplate& t, db::Database* database,
                                                       QWidget* window)
    : QWidget(window) {
  setObjectName(QStringLiteral("plannedSessionHoverOverlay"));
  setGeometry(window->rect());
  setAttribute(Qt::WA_NoSystemBackground);
  const auto& cs = ui::currentTheme().colorScheme;
  auto* card = new QFrame(this);
  card_ = card;
  card->setObjectName(QStringLiteral("plannedSessionHoverCard"));
  card->setStyleSheet(QStringLiteral("#plannedSessionHoverCard { background:%1; border:1px solid %2; border-radius:8px; }")
                          .arg(cs.surface.name(), ui::withOpacity(cs.outlineVariant, 0.6).name(QColor::HexArgb)));
  card->setFixedWidth(kCardWidth);
  card->installEventFilter(this);
  auto* outer = new QVBoxLayout(card);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(card);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background:transparent;"));
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(12);
  // Header
  const QColor sport = ui::SportTypeIcon::getDefaultColor(static_cast<ui::WorkoutType>(static_cast<int>(t.workoutType)));
  auto* header = new QHBoxLayout();
  auto* icon = new ui::SportTypeIcon(static_cast<ui::WorkoutType>(static_cast<int>(t.workoutType)), 24, body);
  header->addWidget(icon);
  auto* titles = new QVBoxLayout();
  titles->setSpacing(2);
  titles->addWidget(text(t.title, body, 14, QFont::DemiBold));
  titles->addWidget(text(sportLabel(t.workoutType), body, 12, QFont::Medium, sport));
  header->addLayout(titles, 1);
  column->addLayout(header);
  // Schedule
  auto* schedule = new QFrame(body);
  schedule->setStyleSheet(QStringLiteral("QFrame { background:%1; border-radius:6px; }")
                              .arg(ui::withOpacity(cs.surfaceContainerHighest, 0.5).name(QColor::HexArgb)));
  auto* sc = new QVBoxLayout(schedule);
  sc->setContentsMargins(10, 10, 10, 10);
  sc->setSpacing(6);
  const QDateTime when = session.scheduledDate.toLocalTime();
  sc->addWidget(text(ui::DateFormatHelper::formatDate(anchor, when) + QStringLiteral(" at ") + when.toString(QStringLiteral("HH:mm")),
                     schedule, 12, QFont::Medium));
  sc->addWidget(text(statusLabel(session.status), schedule, 12, QFont::DemiBold, statusColor(session.status)));
  column->addWidget(schedule);
  if (t.description && !t.description->isEmpty())
    column->addWidget(text(*t.description, body, 12, QFont::Normal, cs.onSurfaceVariant));
  // Metrics
  QStringList metrics;
  if (t.totalTimePlanned) metrics << durationText(*t.totalTimePlanned) + QStringLiteral(" Duration");
  if (t.distancePlanned) metrics << QString::number(*t.distancePlanned / 1000.0, 'f', 1) + QStringLiteral(" km Distance");
  if (t.tssPlanned) metrics << QString::number(*t.tssPlanned, 'f', 0) + QStringLiteral(" TSS");
  if (t.ifPlanned) metrics << QString::number(*t.ifPlanned, 'f', 2) + QStringLiteral(" IF");
  if (!t.structure.empty()) metrics << stepsText(t.structure.size());
  auto* metricsLabel = text(metrics.join(QStringLiteral("   ")), body, 11, QFont::DemiBold);
  metricsLabel->setObjectName(QStringLiteral("hoverCardMetrics"));
  column->addWidget(metricsLabel);
  // Tags
  if (!t.tagIds.empty() && database) {
    try {
      QStringList names;
      for (const auto& tag : tags::getTemplateTagsWithAbstractTag(*database, t.id)) names << tag.displayName();
      if (!names.isEmpty()) {
        column->addWidget(text(QStringLiteral("Tags"), body, 11, QFont::Medium, cs.onSurfaceVariant));
        column->addWidget(text(names.join(QStringLiteral(" · ")), body, 11));
      }
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Failed to load template tags"), QString::fromUtf8(e.what()));
    }
  }
  if (session.notes && !session.notes->isEmpty()) {
    column->addWidget(text(QStringLiteral("Notes"), body, 11, QFont::Medium, cs.onSurfaceVariant));
    auto* notes = text(*session.notes, body, 12, QFont::Normal, cs.onSurfaceVariant);
    QFont f = notes->font();
    f.setItalic(true);
    notes->setFont(f);
    column->addWidget(notes);
  }
  column->addStretch(1);
  scroll->setWidget(body);
  card->setFixedHeight(std::min(kCardMaxHeight, body->sizeHint().height() + 4));
  const QPoint topLeft = anchor->mapTo(window, QPoint(0, 0));
  card->move(placement(topLeft, anchor->width(), window->size()));
  exitTimer_ = new QTimer(this);
  exitTimer_->setSingleShot(true);
  exitTimer_->setInterval(200);
  connect(exitTimer_, &QTimer::timeout, this, [this] {
    if (!pointerInside_) close();
  });
  show();
  raise();
}

void PlannedSessionHoverOverlay::close() {
  if (closed_) return;
  closed_ = true;
  exitTimer_->stop();
  hide();
  Q_EMIT closed();
  deleteLater();
}

void PlannedSessionHoverOverlay::mousePressEvent(QMouseEvent* event) {
  if (!card_->geometry().contains(event->position().toPoint())) close();
}

bool PlannedSessionHoverOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == card_) {
    if (event->type() == QEvent::Enter) {
      exitTimer_->stop();
      pointerInside_ = true;
    } else if (event->type() == QEvent::Leave) {
      pointerInside_ = false;
      exitTimer_->start();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::planning
