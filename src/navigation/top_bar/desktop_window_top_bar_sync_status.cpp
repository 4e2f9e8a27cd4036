/*
 * Draws a small spinner while the shared sync source reports itself busy and, on hover, a card
 * listing what each integration is doing. Busy signals run applyBusy, which sizes the indicator,
 * shows or hides the spinner and drops the card when the sync ends. Hovering calls showTooltip,
 * which creates the card as a child of the top-level window and has rebuildTooltip fill it;
 * progress signals refill it while it is open. The content comes from a static builder that reads
 * the source and the current theme anew on each call.
 */
#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/contracts/sync_progress_source.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {
namespace {

// Serves both as the cap on the progress box's width and as the width tooltipPosition reckons
// with, so one value has to drive both.
constexpr int kTooltipWidth = 400;

// A dot of a given colour and diameter.
class Dot : public QWidget {
 public:
  Dot(int size, QColor color, QWidget* parent = nullptr) : QWidget(parent), color_(std::move(color)) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
  }

 private:
  QColor color_;
};

// A rounded, bordered box.
class RoundedBox : public QWidget {
 public:
  RoundedBox(QColor fill, QColor border, qreal radius, QWidget* parent = nullptr)
      : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the centre of the 1 px pen on pixel centres, so the border stays
    // crisp and inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(path, fill_);
    // Boxes without a border pass a fully transparent colour; the stroke is then skipped.
    if (border_.alpha() > 0) {
      p.setPen(QPen(border_, 1));
      p.drawPath(path);
    }
  }

 private:
  QColor fill_, border_;
  qreal radius_;
};

// Plain text is forced because QLabel otherwise guesses the format, and integration names or
// status texts containing markup would be rendered as rich text.
QLabel* styledLabel(const QString& text, const TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
  return label;
}

}  // namespace

// The colour is read from the theme once, here; a later change needs setColor. The animation is
// only configured: it starts with the first show event, and the loop count of -1 keeps it turning
// until it is stopped.
SpinnerIndicator::SpinnerIndicator(int size, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), stroke_(strokeWidth), color_(currentTheme().colorScheme.primary), spin_(new QVariantAnimation(this)) {
  setFixedSize(size, size);
  spin_->setStartValue(0.0);
  spin_->setEndValue(360.0);
  spin_->setDuration(1000);
  spin_->setLoopCount(-1);
  // The ticks only request repaints; paintEvent reads the angle from the animation itself.
  connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SpinnerIndicator::setColor(const QColor& color) {
  color_ = color;
  update();
}

// Tying the animation to visibility means a hidden spinner causes no timer ticks or repaints.
void SpinnerIndicator::showEvent(QShowEvent*) { spin_->start(); }
void SpinnerIndicator::hideEvent(QHideEvent*) { spin_->stop(); }

void SpinnerIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap));
  // The pen is centred on the arc, so half its width is taken off each side: a 12 px spinner with
  // a stroke of 2 draws in a 10 px square from 1 to 11.
  const QRectF r = QRectF(rect()).adjusted(stroke_ / 2, stroke_ / 2, -stroke_ / 2, -stroke_ / 2);
  // drawArc counts in sixteenths of a degree, counter-clockwise when positive. The minus sign
  // makes the spinner turn clockwise: an animation value of 90 gives -1440. The span of 270
  // degrees leaves a quarter open.
  const int start = static_cast<int>(-spin_->currentValue().toReal() * 16);
  p.drawArc(r, start, 270 * 16);
}

// A null source is allowed: nothing is connected and the indicator stays at zero size.
DesktopWindowTopBarSyncStatus::DesktopWindowTopBarSyncStatus(std::shared_ptr<SyncProgressSource> source,
                                                             QWidget* parent)
    : QWidget(parent), source_(std::move(source)), spinner_(new SpinnerIndicator(12, 2, this)) {
  setObjectName(QStringLiteral("syncStatusIndicator"));
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(spinner_);
  if (source_) {
    connect(source_.get(), &SyncProgressSource::busyChanged, this, [this](bool) { applyBusy(); });
    // While the card is closed there is nothing to refresh, since showTooltip builds from the
    // current state anyway.
    connect(source_.get(), &SyncProgressSource::progressChanged, this, [this] {
      if (tooltip_) rebuildTooltip();
    });
  }
  // The source may already be busy at this point, and no signal would announce that.
  applyBusy();
}

// The card belongs to the top-level window, not to this widget, so it would outlive the indicator
// if it were not removed here.
DesktopWindowTopBarSyncStatus::~DesktopWindowTopBarSyncStatus() { removeOverlay(); }

QSize DesktopWindowTopBarSyncStatus::sizeHint() const {
  if (!source_ || !source_->isBusy()) return {0, 0};
  return {20, 20};
}

// Brings size, spinner and hover state in line with the source. When a sync ends under the
// pointer, the hover flag and the card are cleared here rather than left to a leave event.
void DesktopWindowTopBarSyncStatus::applyBusy() {
  const bool busy = source_ && source_->isBusy();
  // Not busy: a zero-size box, so nothing can be hovered.
  setFixedSize(busy ? QSize(20, 20) : QSize(0, 0));
  spinner_->setVisible(busy);
  if (!busy) {
    hovering_ = false;
    removeOverlay();
  }
  update();
}

void DesktopWindowTopBarSyncStatus::paintEvent(QPaintEvent*) {
  if (!source_ || !source_->isBusy()) return;
  const ColorScheme& c = currentTheme().colorScheme;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  p.fillPath(path, withOpacity(c.primary, 0.1));
  p.setPen(QPen(hovering_ ? c.primary : QColor(Qt::transparent), 1));
  p.drawPath(path);
}

void DesktopWindowTopBarSyncStatus::enterEvent(QEnterEvent*) {
  if (!source_ || !source_->isBusy()) return;
  hovering_ = true;
  update();
  showTooltip();
}

void DesktopWindowTopBarSyncStatus::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
  removeOverlay();
}

// Starts at the indicator's left edge; if 400 px do not fit there, the card's right edge lines up
// with the indicator's instead. With a 1000 px window and a 20 px indicator at x 900, left becomes
// 900 + 20 - 400 = 520. The result is then kept 8 px from both window edges; the outer max makes
// the left margin win in windows under 416 px.
QPoint DesktopWindowTopBarSyncStatus::tooltipPosition(QPoint topLeft, QSize size, int windowWidth) {
  int left = topLeft.x();
  if (windowWidth < topLeft.x() + kTooltipWidth) left = topLeft.x() + size.width() - kTooltipWidth;
  left = std::max(8, std::min(left, windowWidth - kTooltipWidth - 8));
  return {left, topLeft.y() + size.height() + 4};
}

// Replaces a card that is still open. Being a child of the window, the card can extend beyond the
// top bar, and raise() puts it above its siblings.
void DesktopWindowTopBarSyncStatus::showTooltip() {
  removeOverlay();
  QWidget* top = window();
  auto* card = new QWidget(top);
  card->setObjectName(QStringLiteral("syncProgressTooltip"));
  // The card takes no mouse events, so it cannot steal the hover from the indicator.
  card->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 0, 0, 0);
  // Must be set before rebuildTooltip, which returns at once without a card.
  tooltip_ = card;
  rebuildTooltip();
  card->adjustSize();
  card->move(tooltipPosition(mapTo(top, QPoint(0, 0)), size(), top->width()));
  card->raise();
  card->show();
}

// Swaps the content but keeps the card and its position, so an open tooltip does not jump as
// progress comes in.
void DesktopWindowTopBarSyncStatus::rebuildTooltip() {
  if (!tooltip_ || !source_) return;
  QLayout* layout = tooltip_->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both are
    // deleted.
    delete item->widget();
    delete item;
  }
  layout->addWidget(buildSyncProgressTooltip(*source_));
  tooltip_->adjustSize();
}

// Deletion waits for the event loop, so the pointer is cleared at once; otherwise a progress
// signal arriving in between would refill a card about to go. Calling it without a card does
// nothing.
void DesktopWindowTopBarSyncStatus::removeOverlay() {
  if (tooltip_) tooltip_->deleteLater();
  tooltip_ = nullptr;
}

// Returns a new box without a parent; the caller has to adopt it, as rebuildTooltip does by adding
// it to a layout. An empty list of integrations yields just a short message.
QWidget* DesktopWindowTopBarSyncStatus::buildSyncProgressTooltip(const SyncProgressSource& source) {
  const VadavuvThemeData& theme = currentTheme();
  const ColorScheme& c = theme.colorScheme;
  const QStringList syncing = source.syncingIntegrations();
  if (syncing.isEmpty()) {
    auto* box = new RoundedBox(c.surface, c.outline, 12);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(styledLabel(l10n::uiText(l10n::ShellText::noActiveSyncs), theme.bodyMedium, c.onSurface, box));
    return box;
  }
  auto* box = new RoundedBox(c.surface, withOpacity(c.outline, 0.3), 12);
  box->setMinimumWidth(250);
  box->setMaximumWidth(kTooltipWidth);
  auto* shadow = new QGraphicsDropShadowEffect(box);
  shadow->setColor(withOpacity(Qt::black, 0.15));
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 6);
  box->setGraphicsEffect(shadow);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  auto* spinner = new SpinnerIndicator(16, 2, box);
  header->addWidget(spinner);
  header->addSpacing(8);
  header->addWidget(styledLabel(l10n::uiText(l10n::ShellText::syncInProgress), theme.titleSmall.withWeight(700), c.onSurface, box), 1);
  column->addLayout(header);
  column->addSpacing(12);

  // Fetched once for all cards; the order of the cards follows the syncing list, not this map.
  const auto progress = source.getAllSyncProgress();
  for (const QString& name : syncing) {
    auto* card = new RoundedBox(withOpacity(c.surfaceContainerHighest, 0.3), QColor(Qt::transparent), 8, box);
    card->setObjectName(QStringLiteral("syncIntegrationCard"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(10, 10, 10, 10);
    cardLayout->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->addWidget(new Dot(10, c.primary, card));
    title->addSpacing(8);
    title->addWidget(styledLabel(name, theme.labelLarge.withWeight(600), c.onSurface, card), 1);
    cardLayout->addLayout(title);
    TextStyle italic = theme.labelSmall;
    QLabel* status = styledLabel(source.statusText(name), italic, withOpacity(c.onSurface, 0.8), card);
    QFont italicFont = status->font();
    italicFont.setItalic(true);
    status->setFont(italicFont);
    // The indent of 18 is the 10 px dot plus the 8 px gap above, so the status starts under the
    // name.
    status->setContentsMargins(18, 4, 0, 0);
    cardLayout->addWidget(status);
    // An integration without progress entries still gets its card, with just name and status.
    auto found = progress.find(name);
    if (found != progress.end() && !found->second.empty()) {
      cardLayout->addSpacing(6);
      for (const SyncDataTypeProgress& entry : found->second) {
        // A failed entry with a count below 1 gets no line.
        if (entry.status == SyncDataTypeStatus::failed && entry.count < 1) continue;
        QColor dot = withOpacity(c.onSurface, 0.6), text = withOpacity(c.onSurface, 0.7);
        if (entry.status == SyncDataTypeStatus::completed) {
          dot = c.primary;
          text = withOpacity(c.onSurface, 0.9);
        } else if (entry.status == SyncDataTypeStatus::failed) {
          dot = text = c.error;
        }
        auto* line = new QHBoxLayout;
        line->setContentsMargins(18, 0, 0, 2);
        // Top alignment keeps the dot beside the first line when the text wraps.
        line->addWidget(new Dot(6, dot, card), 0, Qt::AlignTop);
        line->addSpacing(6);
        QLabel* label = styledLabel(entry.getDisplayText(), theme.labelSmall, text, card);
        label->setObjectName(QStringLiteral("syncProgressLine"));
        label->setWordWrap(true);
        line->addWidget(label, 1);
        cardLayout->addLayout(line);
      }
    }
    column->addWidget(card);
    column->addSpacing(12);
  }
  return box;
}

}  // namespace vadavuv::ui::components

#include "moc_desktop_window_top_bar_sync_status.cpp"
