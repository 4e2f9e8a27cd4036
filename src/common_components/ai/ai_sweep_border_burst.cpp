/*
 * Draws the arc as a border whose gradient is turned by an endlessly looping animation. trigger()
 * starts that animation together with a single-shot timer, and the timer's endBurst() stops the
 * sweep and hides the widget again. `active_` ties the two together: outside a burst progress() is
 * 0 and paintEvent() draws nothing. The geometry follows the host through an event filter, whether
 * or not a burst runs.
 */
#include "common_components/ai/ai_sweep_border_burst.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QConicalGradient>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace vadavuv::ui::components {

AiSweepBorderBurst::AiSweepBorderBurst(QWidget* host, double borderRadius, QMargins padding)
    : QWidget(host), radius_(borderRadius), padding_(padding), sweep_(new QVariantAnimation(this)), burstTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("aiSweepBorderBurst"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  sweep_->setStartValue(0.0);
  sweep_->setEndValue(1.0);
  sweep_->setDuration(kSweepMs);
  sweep_->setLoopCount(-1);
  connect(sweep_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  burstTimer_->setObjectName(QStringLiteral("burstTimer"));
  burstTimer_->setSingleShot(true);
  // At 2400 ms against 1500 ms a revolution, the arc makes 1.6 turns and vanishes in the middle of
  // one.
  burstTimer_->setInterval(kBurstMs);
  connect(burstTimer_, &QTimer::timeout, this, [this] { endBurst(); });
  // A child is not told of its parent's resizes by itself, so the host's events are watched;
  // `host` must not be null.
  host->installEventFilter(this);
  place();
  hide();
}

QColor AiSweepBorderBurst::accentColor() {
  return currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
}

double AiSweepBorderBurst::progress() const { return active_ ? sweep_->currentValue().toDouble() : 0.0; }

void AiSweepBorderBurst::trigger() {
  if (!enabled_ || !parentWidget() || !parentWidget()->isVisible()) return;
  // Both clocks start over, so a second trigger 2000 ms into a burst keeps the arc running until
  // 4400 ms.
  burstTimer_->stop();
  active_ = true;
  sweep_->stop();
  sweep_->setCurrentTime(0);
  sweep_->start();
  burstTimer_->start();
  place();
  show();
  raise();
}

void AiSweepBorderBurst::endBurst() {
  // The arc goes at once, without a fade.
  sweep_->stop();
  sweep_->setCurrentTime(0);
  active_ = false;
  hide();
}

void AiSweepBorderBurst::place() {
  if (parentWidget()) setGeometry(parentWidget()->rect().marginsRemoved(padding_));
}

bool AiSweepBorderBurst::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void AiSweepBorderBurst::paintEvent(QPaintEvent*) {
  if (!active_) return;
  const double w = width();
  const double h = height();
  const QColor accent = accentColor();
  const auto at = [&](double opacity) { return withOpacity(accent, opacity); };
  QColor mixed = accent;
  const QColor red(0xDC, 0x26, 0x26);
  // This lies 55 % of the way from the accent to red: the dark theme's (254, 202, 202) becomes
  // about (235, 112, 112).
  mixed.setRgbF(accent.redF() + (red.redF() - accent.redF()) * 0.55, accent.greenF() + (red.greenF() - accent.greenF()) * 0.55,
                accent.blueF() + (red.blueF() - accent.blueF()) * 0.55);
  // Qt's conical gradient runs counter-clockwise from its angle; turning it by the progress
  // carries the bright part once round per revolution.
  QConicalGradient gradient(QPointF(w / 2, h / 2), -progress() * 360.0);
  // Both ends are transparent, so no seam shows where the circle closes.
  gradient.setColorAt(0.0, at(0.0));
  gradient.setColorAt(0.2, at(0.55));
  gradient.setColorAt(0.5, mixed);
  gradient.setColorAt(0.7, at(0.55));
  gradient.setColorAt(1.0, at(0.0));
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The path is inset by 1 because the 2 px pen is centred on it; otherwise the widget's edge
  // would cut off the outer half of the line.
  path.addRoundedRect(QRectF(1, 1, w - 2, h - 2), radius_, radius_);
  p.setPen(QPen(QBrush(gradient), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

}  // namespace vadavuv::ui::components

#include "moc_ai_sweep_border_burst.cpp"
