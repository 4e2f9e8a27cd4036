/*
 * Shows the window manager's tabs as a row of chips inside a horizontal scroll area. The strip
 * keeps no tab data of its own: a controller update, a theme change or a width change leads to a
 * rebuild that drops the chips and creates new ones from the controller. A chip's state is
 * therefore fixed for its lifetime, and its colours, border, font weight and tooltip follow from
 * it. Taps and close presses go back to the controller by tab id.
 */
#include "navigation/tabs/window_tab_bar_widget.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui::components {

namespace {

constexpr int kStripHeight = 36;
constexpr int kChipMinWidth = 120;
constexpr int kChipMaxWidth = 220;

// For a tab of type active, isActive alone picks topmost or visible. For the others the id is
// compared with the active window id, and with no active id the result is plain hidden.
WindowTabChipState stateOf(const WindowTab& tab, const std::optional<QString>& activeWindowId) {
  if (tab.type == WindowTabType::active) return tab.isActive ? WindowTabChipState::topmost : WindowTabChipState::visible;
  return activeWindowId && *activeWindowId == tab.id ? WindowTabChipState::hiddenMarked : WindowTabChipState::hidden;
}

}  // namespace

WindowTabChip::WindowTabChip(const WindowTab& tab, WindowTabChipState state, std::function<void()> onTap,
                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), id_(tab.id), title_(tab.title), state_(state), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("windowTabChip"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 2, 10, 2);
  // The stretch pushes the close button to the right edge. The title has no widget; paintEvent
  // draws it into the space that stays free.
  row->addStretch(1);
  closeButton_ = new VadavuvIconButton(LucideIcon::x, 16, true, this);
  closeButton_->setObjectName(QStringLiteral("closeTabButton"));
  closeButton_->setTooltipText(l10n::uiText(l10n::ShellText::closeTab));
  closeButton_->setOnPressed(std::move(onClose));
  row->addWidget(closeButton_);
  setMinimumWidth(kChipMinWidth);
  setMaximumWidth(kChipMaxWidth);
  setToolTip(tooltipText());
}

QString WindowTabChip::tooltipText() const {
  QString words;
  switch (state_) {
    case WindowTabChipState::topmost: words = l10n::uiText(l10n::ShellText::tabVisibleActive); break;
    case WindowTabChipState::visible: words = l10n::uiText(l10n::ShellText::tabVisible); break;
    case WindowTabChipState::hiddenMarked:
    case WindowTabChipState::hidden: words = l10n::uiText(l10n::ShellText::tabHidden); break;
  }
  // The title is added only when eliding has changed it, so the tooltip depends on the chip's
  // present width.
  return shownTitle() == title_ ? words : title_ + QLatin1Char('\n') + words;
}

QFont WindowTabChip::titleFont() const {
  QFont font = currentTheme().labelSmall.font();
  font.setWeight(QFont::Weight(titleWeight()));
  return font;
}

// From the left margin to 4 px before the close button, 4 px of space above and below; before
// the row is laid out, where the button will stand at the width the chip asks for.
QRect WindowTabChip::titleRect() const {
  // An empty layout geometry means the chip has not been laid out yet, and sizeHint() then stands
  // in for the real size. This cannot recurse, because sizeHint() measures the full title and does
  // not call titleRect().
  const QMargins margins = layout()->contentsMargins();
  const bool placed = !layout()->geometry().isEmpty();
  const int buttonLeft = placed ? closeButton_->geometry().left()
                                : sizeHint().width() - margins.right() - closeButtonWidth();
  // The width stops at 0 when the button leaves no room. With a left margin of 10 and the button
  // at 92, the title gets 92 - 4 - 10 = 78 px.
  return QRect(margins.left(), 4, std::max(0, buttonLeft - 4 - margins.left()), (placed ? height() : sizeHint().height()) - 8);
}

int WindowTabChip::closeButtonWidth() const {
  // The larger of hint and minimum is taken, since a layout does not make the button narrower than
  // its minimum width.
  return std::max(closeButton_->sizeHint().width(), closeButton_->minimumWidth());
}

QString WindowTabChip::shownTitle() const {
  return QFontMetrics(titleFont()).elidedText(title_, Qt::ElideRight, titleRect().width());
}

void WindowTabChip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width can cut the title or make it whole again, which changes what the tooltip has to
  // say.
  setToolTip(tooltipText());
}

qreal WindowTabChip::borderWidth() const { return state_ == WindowTabChipState::hidden ? 0 : 1.5; }

QColor WindowTabChip::borderColor() const {
  const ColorScheme& c = currentTheme().colorScheme;
  switch (state_) {
    case WindowTabChipState::topmost: return c.primary;
    case WindowTabChipState::visible: return withOpacity(c.primary, 0.5);
    case WindowTabChipState::hiddenMarked: return withOpacity(c.secondary, 0.3);
    case WindowTabChipState::hidden: return QColor(Qt::transparent);
  }
  return {};
}

int WindowTabChip::titleWeight() const {
  switch (state_) {
    case WindowTabChipState::topmost: return 600;
    case WindowTabChipState::visible:
    case WindowTabChipState::hiddenMarked: return 500;
    case WindowTabChipState::hidden: return 400;
  }
  return 400;
}

// Asks for room for the uncut title within the chip's limits. With a text advance of 70.3, spacing
// 6 and a 24 px button the sum is 10 + 72 + 4 + 6 + 24 + 10 = 126; a sum below 120 or above 220 is
// clamped, and a longer title is then elided.
QSize WindowTabChip::sizeHint() const {
  // Measured as the layout places them: the margins, the button's own width and the row's
  // spacing before it, and a pixel for a title whose advance is fractional.
  const QMargins margins = layout()->contentsMargins();
  const int spacing = std::max(0, layout()->spacing());
  const int text = int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title_))) + 1;
  const int width = margins.left() + text + 4 + spacing + closeButtonWidth() + margins.right();
  return QSize(std::clamp(width, kChipMinWidth, kChipMaxWidth), kStripHeight - 4);
}

void WindowTabChip::paintEvent(QPaintEvent*) {
  const VadavuvThemeData& theme = currentTheme();
  const ColorScheme& c = theme.colorScheme;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 2 px inset leaves room below the box for the shadow, which is the same box moved down by 2
  // px.
  const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (state_ == WindowTabChipState::topmost) {
    // The topmost chip lifts off the strip a little.
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, 2), 6, 6);
    p.fillPath(shadow, withOpacity(c.primary, 0.15));
  }
  QPainterPath surface;
  surface.addRoundedRect(box, 8, 8);
  // The surface goes over the shadow, so the shadow shows mainly along the lower edge; the hover
  // tint has to follow the surface or it would be covered.
  p.fillPath(surface, c.surface);
  if (hovered_) p.fillPath(surface, withOpacity(c.primary, 0.05));
  if (borderWidth() > 0) {
    QPainterPath border;
    // Half of the 1.5 px pen width is taken off each side, so the stroke's outer edge falls on the
    // box edge.
    border.addRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    p.setPen(QPen(borderColor(), borderWidth()));
    p.drawPath(border);
  }
  p.setFont(titleFont());
  p.setPen(state_ == WindowTabChipState::hidden ? c.onSurfaceVariant : c.onSurface);
  p.drawText(titleRect(), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
}

void WindowTabChip::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void WindowTabChip::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void WindowTabChip::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the chip before release does not count as a tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    // The local copy keeps the callable alive while it runs, even if the tap leads to this chip
    // being destroyed.
    if (auto tap = onTap_) tap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

WindowTabBarWidget::WindowTabBarWidget(std::shared_ptr<VadavuvWindowManagerController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("windowTabBar"));
  auto* layout = new QHBoxLayout(this);
  // The 1 px bottom margin keeps the scroll area off the separator line that paintEvent draws
  // there.
  layout->setContentsMargins(0, 0, 0, 1);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  row_ = new QWidget(scroll_);
  row_->setAutoFillBackground(false);
  rowLayout_ = new QHBoxLayout(row_);
  rowLayout_->setContentsMargins(8, 0, 8, 0);
  rowLayout_->setSpacing(0);
  scroll_->setWidget(row_);
  layout->addWidget(scroll_);
  // Without a controller the strip still works as a widget, but shouldShow() stays false and it
  // has no height.
  if (controller_) {
    connect(controller_.get(), &VadavuvWindowManagerController::updated, this, &WindowTabBarWidget::rebuild);
  }
  new WindowWidthWatcher(this, [this] { rebuild(); });
  connect(&ThemeController::instance(), &ThemeController::changed, this, &WindowTabBarWidget::rebuild);
  rebuild();
}

std::vector<WindowTabChip*> WindowTabBarWidget::chips() const {
  std::vector<WindowTabChip*> result;
  // The trailing stretch is a layout item without a widget, so the cast gives null and it is
  // skipped. Chips waiting for deletion have already left the layout.
  for (int i = 0; i < rowLayout_->count(); ++i) {
    if (auto* chip = qobject_cast<WindowTabChip*>(rowLayout_->itemAt(i)->widget())) result.push_back(chip);
  }
  return result;
}

QSize WindowTabBarWidget::sizeHint() const { return QSize(showing_ ? 400 : 0, showing_ ? kStripHeight : 0); }

void WindowTabBarWidget::rebuild() {
  // A chip's close button may be what asked for this rebuild: its chip goes later.
  while (QLayoutItem* item = rowLayout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deferred deletion leaves the old chip alive until the event loop runs, so it is hidden now
      // to keep it from showing beside its replacement.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands over the layout item but not its widget, so the item is deleted here
    // separately.
    delete item;
  }
  // Updated before the height changes, so that a resize caused by this rebuild finds the flag
  // already correct and does not start another one.
  showing_ = shouldShow();
  // Kept visible at no height, so that width changes still reach it.
  setFixedHeight(showing_ ? kStripHeight : 0);
  scroll_->setVisible(showing_);
  // Past this point controller_ is not null, because shouldShow() checks it first.
  if (!showing_) return;
  // The chip callbacks hold a weak pointer: they do not keep the controller alive, and they do
  // nothing once it is gone.
  QPointer<VadavuvWindowManagerController> controller(controller_.get());
  for (const WindowTab& tab : controller_->tabs()) {
    // The id is copied for the lambdas, since the reference to the tab is valid only during this
    // loop.
    const QString id = tab.id;
    auto* chip = new WindowTabChip(
        tab, stateOf(tab, controller_->activeWindowId()),
        [controller, id] {
          if (controller) controller->restoreTab(id);
        },
        [controller, id] {
          if (controller) controller->removeTab(id);
        },
        row_);
    rowLayout_->addWidget(chip);
  }
  // Takes up the spare width so that the chips stay together on the left.
  rowLayout_->addStretch(1);
  updateGeometry();
}

bool WindowTabBarWidget::shouldShow() const {
  return controller_ && controller_->hasTabs() && !app_layout::isMobileSize(this);
}

void WindowTabBarWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The strip may have moved into another window since the last check.
  if (shouldShow() != showing_) rebuild();
}

void WindowTabBarWidget::paintEvent(QPaintEvent*) {
  if (!showing_) return;
  const ColorScheme& c = currentTheme().colorScheme;
  QPainter p(this);
  p.fillRect(rect(), c.surfaceContainerLow.isValid() ? c.surfaceContainerLow : c.surface);
  p.fillRect(QRect(0, height() - 1, width(), 1), withOpacity(c.outline, 0.2));
}

}  // namespace vadavuv::ui::components

#include "moc_window_tab_bar_widget.cpp"
