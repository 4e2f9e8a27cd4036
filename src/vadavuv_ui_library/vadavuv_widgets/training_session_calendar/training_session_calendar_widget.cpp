#include "vadavuv_ui_library/vadavuv_widgets/training_session_calendar/training_session_calendar_widget.h"

#include "l10n/period_format.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vadavuv::ui {

namespace {
constexpr int kCompactBelow = 42;
constexpr int kStrip = 3;
constexpr int kPadH = 6;
constexpr int kPadV = 3;
}  // namespace

QColor calendarCardIntensityColor(std::optional<int> hr, const QString& type) {
  if (hr && *hr > 0) {
    if (*hr < 120) return QColor::fromRgba(0xFF2B8C7A);
    if (*hr < 140) return QColor::fromRgba(0xFF2C6FB3);
    if (*hr < 160) return QColor::fromRgba(0xFF6B4FA8);
    if (*hr < 175) return QColor::fromRgba(0xFFC28A2C);
    return QColor::fromRgba(0xFFB84B4B);
  }
  const QString t = type.toLower();
  auto has = [&t](const char* w) { return t.contains(QLatin1String(w)); };
  if (has("run") || has("bike") || has("cycling") || has("ride")) return QColor::fromRgba(0xFF2C6FB3);
  if (has("swim") || has("walk")) return QColor::fromRgba(0xFF2B8C7A);
  if (has("strength") || has("gym")) return QColor::fromRgba(0xFFC28A2C);
  return QColor::fromRgba(0xFF6C6C76);
}

QString calendarCardDurationText(qint64 seconds) {
  const qint64 h = seconds / 3600;
  const qint64 m = seconds / 60;
  if (h < 1) {
    if (m > 0) return l10n::minutesText(m);
    return l10n::secondsText(std::max<qint64>(seconds, 0));
  }
  return l10n::hoursMinutesText(h, m % 60, /*omitZeroMinutes=*/true);
}

QString calendarCardMetricsText(std::optional<double> distance, const QString& unit, std::optional<int> hr) {
  QStringList parts;
  if (distance && *distance > 0) parts << toFixed(*distance, 1) + unit;
  if (hr && *hr > 0) parts << QString::number(*hr) + QStringLiteral("bpm");
  if (parts.isEmpty()) return {};
  return QStringLiteral(" • ") + parts.join(QStringLiteral(" • "));
}

TrainingSessionCalendarWidget::TrainingSessionCalendarWidget(TrainingSessionCalendarCardData data,
                                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("trainingSessionCalendarCard"));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  connect(&ThemeController::instance(), &ThemeController::changed, this, qOverload<>(&QWidget::update));
}

bool TrainingSessionCalendarWidget::isCompact() const { return height() - 2 * kPadV < kCompactBelow; }

QColor TrainingSessionCalendarWidget::intensityColor() const {
  return calendarCardIntensityColor(data_.averageHeartRate, data_.type);
}

QString TrainingSessionCalendarWidget::secondLine() const {
  return DateFormatHelper::formatTime(data_.start) + QStringLiteral(" · ") +
         calendarCardDurationText(data_.durationSeconds) +
         calendarCardMetricsText(data_.distance, data_.distanceUnit, data_.averageHeartRate);
}

QStringList TrainingSessionCalendarWidget::lines() const {
  if (isCompact()) {
    const QString type = sportDisplayName(data_.type);
    return {(type.isEmpty() ? l10n::uiText(l10n::PlanningText::planningSession) : type) + QStringLiteral(" · ") + secondLine()};
  }
  QStringList out{sportDisplayName(data_.type), secondLine()};
  if (data_.averageHeartRate && *data_.averageHeartRate > 0)
    out << QString::number(*data_.averageHeartRate) + QStringLiteral(" bpm");
  return out;
}

QSize TrainingSessionCalendarWidget::sizeHint() const { return {160, 62}; }
QSize TrainingSessionCalendarWidget::minimumSizeHint() const { return {40, 18}; }

void TrainingSessionCalendarWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = currentTheme();
  const QColor accent = intensityColor();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = accent;
  fill.setAlphaF(0.16);
  p.setPen(QPen(accent.darker(110), 1));
  p.setBrush(theme.colorScheme.surfaceContainer);
  p.drawRoundedRect(box, 4, 4);
  p.setBrush(fill);
  p.drawRoundedRect(box, 4, 4);
  QPainterPath clip;
  clip.addRoundedRect(box, 4, 4);
  p.save();
  p.setClipPath(clip);
  p.fillRect(QRectF(0, 0, kStrip, height()), accent);
  p.restore();

  const QRect content = rect().adjusted(kStrip + kPadH, kPadV, -kPadH, -kPadV);
  const QStringList text = lines();
  QFont body = theme.bodySmall.font();
  body.setPixelSize(11);
  p.setPen(theme.colorScheme.onSurface);
  if (isCompact()) {
    p.setFont(body);
    const QFontMetrics fm(body);
    p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text.first(), Qt::ElideRight, content.width()));
    return;
  }
  QFont bold = body;
  bold.setWeight(QFont::Bold);
  bold.setPixelSize(12);
  int y = content.top();
  const QFontMetrics bfm(bold);
  p.setFont(bold);
  p.drawText(QRect(content.left(), y, content.width(), bfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             bfm.elidedText(text.at(0), Qt::ElideRight, content.width()));
  y += bfm.height();
  const QFontMetrics fm(body);
  p.setFont(body);
  p.setPen(theme.colorScheme.onSurfaceVariant);
  p.drawText(QRect(content.left(), y, content.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(text.at(1), Qt::ElideRight, content.width()));
  y += fm.height();
  if (text.size() > 2 && y + fm.height() <= content.bottom() + 2) {
    paintLucideIcon(p, QRectF(content.left(), y, 12, fm.height()), LucideIcon::heart, accent, 11);
    p.setPen(theme.colorScheme.onSurfaceVariant);
    p.drawText(QRect(content.left() + 15, y, content.width() - 15, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text.at(2));
  }
}

void TrainingSessionCalendarWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_training_session_calendar_widget.cpp"
