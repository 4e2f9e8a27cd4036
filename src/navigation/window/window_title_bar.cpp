/*
 * Draws a detail window's title bar and turns mouse input on it into callbacks; the bar itself
 * does not move or resize the window. A press arms the drag, moves report the distance since the
 * last event, and the release ends it. The snap button opens a popup that deletes itself on
 * closing, and its choice goes out through the same callback as a double click.
 */
#include "navigation/window/window_title_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/window/window_frame_geometry.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {

namespace {

constexpr int kTitleBarHeight = 32;
constexpr qreal kTitleBarRadius = 8;

QString closeTooltip() {
#ifdef Q_OS_MACOS
  return l10n::uiText(l10n::ShellText::closeWindowTooltipMac);
#else
  return l10n::uiText(l10n::ShellText::closeWindowTooltip);
#endif
}

}  // namespace

WindowTitleBar::WindowTitleBar(const QString& title, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), title_(title), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("windowTitleBar"));
  setFixedHeight(kTitleBarHeight);
  setCursor(Qt::OpenHandCursor);
  setAttribute(Qt::WA_Hover);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(0);
  row->addStretch(1);

  snapButton_ = new VadavuvIconButton(LucideIcon::appWindow, 16, true, this);
  snapButton_->setObjectName(QStringLiteral("snapMenuButton"));
  // A child widget inherits its parent's cursor, so without this the button would show the bar's
  // open hand.
  snapButton_->setCursor(Qt::ArrowCursor);
  snapButton_->setOnPressed([this] { toggleSnapMenu(); });
  row->addWidget(snapButton_);
  row->addSpacing(8);

  // Whether this button and the close button exist is settled here, once; without the callback the
  // pointer stays null.
  if (callbacks_.onHideToTab) {
    hideButton_ = new VadavuvIconButton(LucideIcon::minimize2, 16, true, this);
    hideButton_->setObjectName(QStringLiteral("hideToTabButton"));
    hideButton_->setTooltipText(l10n::uiText(l10n::ShellText::hideToTab));
    hideButton_->setCursor(Qt::ArrowCursor);
    hideButton_->setOnPressed([this] {
      if (callbacks_.onHideToTab) callbacks_.onHideToTab();
    });
    row->addWidget(hideButton_);
    row->addSpacing(8);
  }
  if (callbacks_.onClose) {
    closeButton_ = new VadavuvIconButton(LucideIcon::x, 16, true, this);
    closeButton_->setObjectName(QStringLiteral("closeWindowButton"));
    closeButton_->setTooltipText(closeTooltip());
    closeButton_->setCursor(Qt::ArrowCursor);
    closeButton_->setOnPressed([this] {
      // The press may delete this bar together with its window.
      if (auto close = callbacks_.onClose) close();
    });
    row->addWidget(closeButton_);
  }
  // Colours are read from the theme at paint time, so a repaint is enough to follow a theme
  // change.
  connect(&ThemeController::instance(), &ThemeController::changed, this, qOverload<>(&QWidget::update));
}

void WindowTitleBar::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  update();
}

void WindowTitleBar::toggleSnapMenu() {
  if (snapMenu_) {
    snapMenu_->close();
    return;
  }
  QPointer<WindowTitleBar> self(this);
  snapMenu_ = new WindowSnapMenu(
      [self](SnapPosition position) {
        if (!self) return;
        // The popup is closed before the snap is reported, so the window changes with the menu
        // already gone from the screen.
        if (self->snapMenu_) self->snapMenu_->close();
        if (self->callbacks_.onSnap) self->callbacks_.onSnap(position);
      },
      this);
  // Closing deletes the menu, and clearing the pointer then lets the next toggle build a new one
  // instead of using a dead one.
  connect(snapMenu_, &QObject::destroyed, this, [this] { snapMenu_ = nullptr; });
  // The size must be settled first, since the position below uses the menu's width. The right
  // edges line up: a 24 px button and a 140 px menu give a local x of -116.
  snapMenu_->adjustSize();
  const QPoint below = snapButton_->mapToGlobal(QPoint(snapButton_->width() - snapMenu_->width(), snapButton_->height()));
  snapMenu_->move(below);
  snapMenu_->show();
}

void WindowTitleBar::paintEvent(QPaintEvent*) {
  const VadavuvThemeData& theme = currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A drag keeps the bar lit even when the pointer has left it.
  const bool lit = hovering_ || dragging_;
  QPainterPath path;
  const QRectF r = rect();
  // Rounded on top, square at the bottom.
  path.moveTo(r.left(), r.bottom() + 1);
  path.lineTo(r.left(), r.top() + kTitleBarRadius);
  // Qt measures angles counterclockwise from three o'clock, so this starts at the left side and
  // sweeps clockwise to the top.
  path.arcTo(QRectF(r.left(), r.top(), 2 * kTitleBarRadius, 2 * kTitleBarRadius), 180, -90);
  path.lineTo(r.right() + 1 - kTitleBarRadius, r.top());
  path.arcTo(QRectF(r.right() + 1 - 2 * kTitleBarRadius, r.top(), 2 * kTitleBarRadius, 2 * kTitleBarRadius), 90, -90);
  path.lineTo(r.right() + 1, r.bottom() + 1);
  path.closeSubpath();
  p.fillPath(path, withOpacity(theme.colorScheme.secondary, lit ? 0.6 : 0.3));

  const TextStyle style = theme.titleSmall;
  p.setFont(style.font());
  p.setPen(theme.colorScheme.onSurface);
  const int rightEdge = snapButton_->geometry().left() - 8;
  // The title keeps 8 px free at both ends: with the snap button at x 120 it gets 104 px. A bar
  // too narrow for that gives width 0 rather than a negative one.
  const QRectF textRect(8, 0, std::max(0, rightEdge - 8), height());
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
             p.fontMetrics().elidedText(title_, Qt::ElideRight, int(textRect.width())));
  if (lit) {
    // Centred on the whole bar and painted after the title, so it lies over a title long enough to
    // reach the middle.
    paintLucideIcon(p, QRectF(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16), LucideIcon::gripHorizontal,
                    withOpacity(theme.colorScheme.onSurface, 0.5), 16);
  }
}

void WindowTitleBar::enterEvent(QEnterEvent*) {
  hovering_ = true;
  update();
}

void WindowTitleBar::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
}

void WindowTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  // Global coordinates are needed because the bar moves along with its window during a drag, which
  // would distort positions measured inside it.
  lastGlobal_ = event->globalPosition();
  event->accept();
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return QWidget::mouseMoveEvent(event);
  const QPointF global = event->globalPosition();
  // This is the step since the previous event, not the total: global x 300, 305, 312 reports 5 and
  // then 7.
  const QPointF movement = global - lastGlobal_;
  lastGlobal_ = global;
  // A press without real movement must not count as a drag, so a plain click leaves the dragging
  // state alone.
  if (movement.isNull()) return;
  // Set before the movement is reported, so the listener learns that a drag has begun before its
  // first step.
  setDragging(true);
  if (callbacks_.onDrag) callbacks_.onDrag(movement);
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  // After a plain click this changes nothing and no callback runs.
  setDragging(false);
}

// Qt sends this event in place of the second press, so pressed_ stays false and moving during the
// second click does not drag the window.
void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  if (callbacks_.onSnap) callbacks_.onSnap(SnapPosition::fullScreen);
}

void WindowTitleBar::setDragging(bool dragging) {
  // Called for each move, so the check limits the cursor change and the callback to the start and
  // end of a drag.
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  setCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
  update();
  if (callbacks_.onDraggingChanged) callbacks_.onDraggingChanged(dragging);
}

WindowSnapMenu::WindowSnapMenu(std::function<void(SnapPosition)> onChoose, QWidget* parent)
    : QWidget(parent, Qt::Popup), onChoose_(std::move(onChoose)) {
  setObjectName(QStringLiteral("windowSnapMenu"));
  setAttribute(Qt::WA_DeleteOnClose);
  const VadavuvThemeData& theme = currentTheme();
  QPalette pal = palette();
  // Taken once when the menu is built; as each opening builds a new menu, a changed theme shows
  // the next time.
  pal.setColor(QPalette::Window, theme.colorScheme.surfaceContainer);
  setPalette(pal);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(2);
  for (SnapPosition position : kSnapPositions) {
    auto* button = new VadavuvTextButton(snapPositionLabel(position), this);
    button->setLeadingIcon(LucideIcon::appWindow, 16);
    button->setObjectName(QStringLiteral("snap_") + snapPositionName(position));
    button->setOnPressed([this, position] { choose(position); });
    column->addWidget(button);
  }
}

void WindowSnapMenu::choose(SnapPosition position) {
  // Choosing closes (and deletes) the menu; keep the callback alive past that.
  auto onChoose = onChoose_;
  if (onChoose) onChoose(position);
}

// Children are found in the order they were created, which is the order of kSnapPositions.
QStringList WindowSnapMenu::labels() const {
  QStringList result;
  for (auto* button : findChildren<VadavuvTextButton*>()) result << button->label();
  return result;
}

}  // namespace vadavuv::ui::components

#include "moc_window_title_bar.cpp"
