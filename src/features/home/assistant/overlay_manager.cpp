/*
 * Builds floating assistant cards over a window and keeps track of the open ones. OverlayManager
 * fills in the options and creates a BaseAiChatOverlay as a child of the window; the overlay sizes
 * its card in place() and does so again when the window resizes or the content asks for a new
 * layout. Close button, scrim press and narrow window go through closeLater() to onClose, where
 * the manager hides and releases the overlay. After dispose() the manager opens no more cards.
 */
#include "features/home/assistant/overlay_manager.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

QColor overlayAccent() {
  return ui::currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
}

// The card's surface: scaffold colour, 14 px corners, the accent border when asked.
class OverlayCard : public QFrame {
 public:
  OverlayCard(bool accentBorder, QWidget* parent) : QFrame(parent), accentBorder_(accentBorder) {
    setObjectName(QStringLiteral("aiComposerCard"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel in on each side, so the 1 px border lies fully inside the card: its left stroke
    // covers 0 to 1 instead of -0.5 to 0.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, ui::currentTheme().pageBackground);
    if (accentBorder_) {
      p.setPen(QPen(ui::withOpacity(overlayAccent(), 0.4), 1));
      p.drawPath(path);
    }
  }

 private:
  bool accentBorder_;
};

}  // namespace

// `window` must not be null, as an event filter is installed on it here. The child is taken over
// by the card's scroll area. onClose has to hide or delete the overlay, since a close request does
// nothing beyond calling it.
BaseAiChatOverlay::BaseAiChatOverlay(Options options, QWidget* window)
    : QWidget(window), options_(std::move(options)), heightAnimation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("aiChatOverlay"));
  card_ = new OverlayCard(options_.showAccentBorder, this);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showHeader) {
    auto* header = new QWidget(card_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* title = new QLabel(options_.title, header);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("aiChatOverlayTitle"));
    title->setFont(ui::currentTheme().titleMedium.font());
    title->setTextFormat(Qt::PlainText);
    row->addWidget(title, 1);
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, header);
    close->setObjectName(QStringLiteral("aiChatOverlayClose"));
    close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
    close->setOnPressed([this] { closeLater(); });
    row->addWidget(close);
    column->addWidget(header);
    header_ = header;
  }
  if (options_.showDivider) {
    auto* divider = new QFrame(card_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
  }
  // This gap and the 1 px divider are counted again in wantedCardHeight(); change them in both
  // places.
  if (options_.showHeader || options_.showDivider) column->addSpacing(8);
  auto* scroll = new QScrollArea(card_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget;
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(options_.contentPadding);
  if (options_.child) holderLayout->addWidget(options_.child);
  scroll->setWidget(holder);
  column->addWidget(scroll, 1);
  heightAnimation_->setDuration(220);
  heightAnimation_->setEasingCurve(QEasingCurve::OutCubic);
  // Animates the height alone; position and width come from place().
  connect(heightAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    card_->resize(card_->width(), v.toInt());
  });
  // A child outside a layout isn't resized with its parent, so the overlay follows the window
  // through this filter.
  window->installEventFilter(this);
  if (options_.child) options_.child->installEventFilter(this);
  place();
  show();
  raise();
}

// Adds header, divider and gap to the padded content and caps the sum at maxHeight; taller content
// scrolls. With maxHeight 500 and a 50 px header, chrome is 50 + 1 + 8 = 59: content of 300 with
// 12 px of padding gives 59 + 312 = 371, while content of 600 is cut to 441 and gives 500.
int BaseAiChatOverlay::wantedCardHeight() const {
  // The header as tall as its title and button lay out (the font decides), not a guess.
  const int chrome = (header_ ? header_->sizeHint().height() : 0) + (options_.showDivider ? 1 : 0) +
                     ((options_.showHeader || options_.showDivider) ? 8 : 0);
  const int content = options_.child ? options_.child->sizeHint().height() : 0;
  const int inner = std::min(std::max(0, options_.maxHeight - chrome),
                             content + options_.contentPadding.top() + options_.contentPadding.bottom());
  return std::min(options_.maxHeight, chrome + inner);
}

void BaseAiChatOverlay::place() {
  QWidget* window = parentWidget();
  if (!window) return;
  if (window->width() < kMinWindowWidth) {
    // A card opened on a wide window closes itself once the window is narrow.
    hide();
    closeLater();
    return;
  }
  setGeometry(window->rect());
  const int width = options_.width;
  int left = window->width() - width - 20;
  // `left` wins over `right`; with neither, the card keeps 20 px from the right edge. In a window
  // 1200 px wide, a 400 px card with right = 20 lands at 1200 - 20 - 400 = 780.
  if (options_.left) {
    left = int(*options_.left);
  } else if (options_.right) {
    left = int(window->width() - *options_.right - width);
  }
  const int top = int(options_.top.value_or(20));
  const int wanted = wantedCardHeight();
  // A visible card keeps its present height here so that the animation below starts from it, even
  // midway through an earlier one. A card not yet visible takes the wanted height at once.
  card_->setGeometry(left, top, width, card_->height() > 0 && card_->isVisible() ? card_->height() : wanted);
  if (card_->height() != wanted) {
    heightAnimation_->stop();
    heightAnimation_->setStartValue(card_->height());
    heightAnimation_->setEndValue(wanted);
    heightAnimation_->start();
  }
}

// Waits for the event loop, because onClose may destroy the button or card whose handler is still
// running. Requests made before then collapse into one call; the flag is cleared first, so an
// overlay that its owner keeps open can ask again.
void BaseAiChatOverlay::closeLater() {
  if (closing_) return;
  closing_ = true;
  QTimer::singleShot(0, this, [this] {
    closing_ = false;
    if (options_.onClose) options_.onClose();
  });
}

bool BaseAiChatOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  // LayoutRequest reaches the child when its size hint may have changed, for example after its
  // text grew by a line.
  if (watched == options_.child && event->type() == QEvent::LayoutRequest && isVisible()) place();
  return QWidget::eventFilter(watched, event);
}

void BaseAiChatOverlay::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 77)); }

void BaseAiChatOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // A press that the card's own widgets ignore travels up to here too, so the position decides
  // whether it hit the scrim.
  if (!card_->geometry().contains(event->position().toPoint())) closeLater();
}

OverlayManager::~OverlayManager() { dispose(); }

void OverlayManager::showAiWidgetCreatorOverlay(QWidget* context, QWidget* creator) {
  hideAiWidgetCreatorOverlay();
  if (disposed_ || !context || !context->window()) return;
  BaseAiChatOverlay::Options options;
  options.title = l10n::uiText(l10n::HomeText::homeCreateWidgetWithAi);
  options.child = creator;
  // The overlay is a child of the window and not of the manager, so its callback may run after the
  // manager is gone.
  QPointer<OverlayManager> self(this);
  options.onClose = [self] {
    if (self) self->hideAiWidgetCreatorOverlay();
  };
  options.right = 20;
  options.top = 20;
  options.width = 400;
  options.maxHeight = 500;
  options.showHeader = options.showDivider = options.showAccentBorder = true;
  options.contentPadding = QMargins(0, 0, 0, 12);
  creator_ = new BaseAiChatOverlay(std::move(options), context->window());
}

void OverlayManager::hideAiWidgetCreatorOverlay() {
  if (creator_) {
    creator_->hide();
    // This can run inside the overlay's own onClose call, so the overlay is deleted later; hide()
    // takes it off the screen now.
    creator_->deleteLater();
  }
  creator_ = nullptr;
}

// Takes over `composer`: it goes into the card, or is deleted when no card opens. The earlier card
// is hidden first, which also clears the old state before the new one is set.
void OverlayManager::showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 x,
                                                  std::optional<OverlayAnchor> position, qint64 y,
                                                  const ui::VadavuvWidgetSpecV2& widget) {
  hideCopyWithAdditionsOverlay();
  if (disposed_) {
    delete composer;
    return;
  }
  copyWithAdditionsState.set(CopyWithAdditionsOverlayState{widget, x, y});
  QWidget* window = context ? context->window() : nullptr;
  if (!window || window->width() < BaseAiChatOverlay::kMinWindowWidth) {
    // Narrow windows show no card; the phone list highlights the source instead.
    delete composer;
    return;
  }
  BaseAiChatOverlay::Options options;
  options.title = l10n::uiText(l10n::HomeText::homeCopyAndDescribe);
  options.child = composer;
  QPointer<OverlayManager> self(this);
  options.onClose = [self] {
    if (self) self->hideCopyWithAdditionsOverlay();
  };
  OverlayPosition at;
  if (position) at = calculateOverlayPosition(*position, window->width(), window->height());
  options.left = at.left;
  // A computed left edge drops `right`; otherwise the card hangs from the right edge, 20 px in
  // when no distance was computed.
  options.right = at.left ? std::nullopt : std::optional<double>(at.right.value_or(20));
  options.top = at.top.value_or(20);
  options.width = 400;
  options.maxHeight = 360;
  copy_ = new BaseAiChatOverlay(std::move(options), window);
}

void OverlayManager::hideCopyWithAdditionsOverlay() {
  if (copy_) {
    copy_->hide();
    copy_->deleteLater();
  }
  copy_ = nullptr;
  if (!disposed_ && copyWithAdditionsState()) copyWithAdditionsState.set(std::nullopt);
}

void OverlayManager::dispose() {
  if (disposed_) return;
  hideAiWidgetCreatorOverlay();
  hideCopyWithAdditionsOverlay();
  // Set last: hideCopyWithAdditionsOverlay() clears the state only while this flag is still false.
  disposed_ = true;
}

}  // namespace vadavuv::home

#include "moc_overlay_manager.cpp"
