/*
 * Draws the rounded frame of a tile and stacks three layers in it: the content, an optional
 * overlay and the actions button. Enter and leave events and a press-and-hold timer feed two flags
 * through `setFlags`, which calls `refreshOverlay` only when one of them changes. A press on the
 * button runs `showActionsMenu`, which asks the options for entries, binds each to the button's
 * rectangle and passes them to the `showMenu` callback. A separate helper builds the common list
 * of entries from caller-supplied actions.
 */
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"

#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace vadavuv::ui {

// With neither callback set this does nothing, so an entry without an action can be invoked.
void DashboardActionButtonMenuItem::invokeTap(const QRect& anchor) const {
  if (onTapWithPosition) {
    onTapWithPosition(anchor);
  } else if (onTap) {
    onTap();
  }
}

QString DashboardActionButtonMenuItem::toString() const {
  return QStringLiteral("DashboardActionButtonMenuItem(id: %1, label: %2, isDestructive: %3)")
      .arg(id, label, isDestructive ? QStringLiteral("true") : QStringLiteral("false"));
}

DashboardMenuItems DashboardMenuHelper::buildCommonItems(bool isMobile, SpecAction onCopy, SpecAction onCopyWithChanges,
                                                         SpecAction onEdit, SpecAction onExport, SpecAction onRefresh,
                                                         std::function<void(const QString&)> onRemove,
                                                         SpecAction onFullScreen, const VadavuvWidgetSpecV2& widget) {
  // Each closure holds its own copy of the spec, because the entries are run later, when the
  // caller's reference may no longer be valid.
  const VadavuvWidgetSpecV2 spec = widget;
  // An empty action still gives a callable entry: its row stays in the menu and choosing it does
  // nothing.
  auto call = [spec](const SpecAction& action) { return [action, spec] { if (action) action(spec); }; };
  DashboardMenuItems items;
  items.push_back({"refresh", "Refresh widget", LucideIcon::refreshCw, call(onRefresh)});
  items.push_back({"edit", "Edit widget", LucideIcon::pencil, call(onEdit)});
  const auto view = spec.view();
  if (view == WidgetView::chart || view == WidgetView::trainingSessionSamples || view == WidgetView::table ||
      view == WidgetView::sessionMap || view == WidgetView::basicCalendar) {
    items.push_back({"fullscreen", "Show fullscreen", LucideIcon::maximize2, call(onFullScreen)});
  }
  items.push_back({"export", "Export widget", LucideIcon::externalLink, call(onExport)});
  if (!isMobile) {
    items.push_back({"copy", "Copy widget", LucideIcon::copy, call(onCopy)});
    items.push_back({"copy-with-changes", "Copy widget with changes", LucideIcon::sparkles, call(onCopyWithChanges)});
  }
  DashboardActionButtonMenuItem remove{"remove", "Remove widget", LucideIcon::trash, [onRemove, id = spec.id] {
                                         if (onRemove) onRemove(id);
                                       }};
  remove.isDestructive = true;
  items.push_back(remove);
  return items;
}

DashboardWidgetWithActionButtons::DashboardWidgetWithActionButtons(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  if (options_.contentBuilder) content_ = options_.contentBuilder(this);
  // Presses land on the content rather than on this frame, so holds are noticed through a filter.
  // A press that a child of the content accepts does not reach it.
  if (content_) content_->installEventFilter(this);
  longPressTimer_ = new QTimer(this);
  longPressTimer_->setSingleShot(true);
  longPressTimer_->setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
  connect(longPressTimer_, &QTimer::timeout, this, [this] { setFlags(hovered_, true); });
  button_ = new VadavuvIconButton(LucideIcon::ellipsis, options_.isMobile ? 16 : 14, false, this);
  button_->setObjectName(QStringLiteral("widgetActionsButton"));
  button_->setTooltipText(l10n::uiText(l10n::HomeText::homeWidgetActions));
  button_->setOnPressed([this] { showActionsMenu(); });
  // Runs last because it places and raises `button_`, which must exist by then.
  refreshOverlay();
}

// Hover is ignored on phones: with `isMobile` and `hovered_` both true, the button still needs
// edit mode or a long press.
bool DashboardWidgetWithActionButtons::actionsButtonShown() const {
  if (options_.isEditing || longPressed_) return true;
  return !options_.isMobile && hovered_;
}

// The overlay is rebuilt here too, although its builder is not told about edit mode.
void DashboardWidgetWithActionButtons::setEditing(bool editing) {
  if (options_.isEditing == editing) return;
  options_.isEditing = editing;
  refreshOverlay();
}

// The early return keeps repeated events with the same state from destroying and rebuilding the
// overlay.
void DashboardWidgetWithActionButtons::setFlags(bool hovered, bool longPressed) {
  if (hovered == hovered_ && longPressed == longPressed_) return;
  hovered_ = hovered;
  longPressed_ = longPressed;
  refreshOverlay();
}

void DashboardWidgetWithActionButtons::refreshOverlay() {
  if (extraOverlay_) {
    // Deletion waits for the event loop, since one of the overlay's own handlers may have led
    // here; hiding it takes it off the screen at once.
    extraOverlay_->deleteLater();
    extraOverlay_->hide();
    extraOverlay_ = nullptr;
  }
  if (options_.overlayBuilder) {
    extraOverlay_ = options_.overlayBuilder(this, hovered_, longPressed_);
    if (extraOverlay_) {
      extraOverlay_->setParent(this);
      extraOverlay_->adjustSize();
      extraOverlay_->move(8, 8);
      // `setParent` hides a widget, so it has to be shown again explicitly.
      extraOverlay_->show();
      extraOverlay_->raise();
    }
  }
  button_->setVisible(actionsButtonShown());
  // The new overlay has just been raised, so the button must be raised after it to stay clickable.
  button_->raise();
  // Reuses the layout code without a real event; `resizeEvent` accepts null for this call.
  resizeEvent(nullptr);
}

void DashboardWidgetWithActionButtons::showActionsMenu() {
  if (!options_.menuItemsBuilder) return;
  DashboardMenuItems entries = options_.menuItemsBuilder(options_.isEditing, options_.isMobile, 0, 0);
  if (entries.empty()) return;
  const QRect anchor(button_->mapToGlobal(QPoint(0, 0)), button_->size());
  DashboardMenuItems copies;
  for (const auto& entry : entries) {
    auto copy = entry;
    // The wrapper copies the entry and the anchor, so whoever shows the menu only has to call
    // `onTap`, and `invokeTap` still picks the positional callback where there is one.
    copy.onTap = [entry, anchor] { entry.invokeTap(anchor); };
    copy.onTapWithPosition = nullptr;
    copies.push_back(copy);
  }
  if (options_.showMenu) options_.showMenu(this, copies, anchor);
}

void DashboardWidgetWithActionButtons::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setFlags(true, longPressed_);
}

void DashboardWidgetWithActionButtons::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // The long-press flag survives the pointer leaving, so a button revealed by a hold stays until
  // the next press on the content clears the flag.
  setFlags(false, longPressed_);
}

bool DashboardWidgetWithActionButtons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_) {
    if (event->type() == QEvent::MouseButtonPress) {
      if (longPressed_) setFlags(hovered_, false);
      // Starting a running timer restarts it, so the hold is measured from the latest press. A
      // release stops it; a move does so only when no button is down.
      longPressTimer_->start();
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) {
      if (event->type() == QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        longPressTimer_->stop();
      }
    }
  }
  // The filter only observes: the content still receives these events.
  return QWidget::eventFilter(watched, event);
}

bool DashboardWidgetWithActionButtons::hasHeightForWidth() const { return content_ && content_->hasHeightForWidth(); }

int DashboardWidgetWithActionButtons::heightForWidth(int width) const {
  return hasHeightForWidth() ? content_->heightForWidth(width) : -1;
}

void DashboardWidgetWithActionButtons::resizeEvent(QResizeEvent* event) {
  if (event) QWidget::resizeEvent(event);
  if (content_) content_->setGeometry(rect());
  const QSize size = button_->sizeHint();
  // Keeps 8 px free at the top and right: on a tile 300 wide, a button 28 wide starts at x = 264.
  button_->setGeometry(width() - 8 - size.width(), 8, size.width(), size.height());
}

void DashboardWidgetWithActionButtons::paintEvent(QPaintEvent*) {
  const auto& theme = currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset centres the 1 px border on whole pixels, so it is neither blurred nor cut
  // off at the widget's edge.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.fillPath(path, theme.colorScheme.surfaceContainerLow);
  p.setPen(QPen(withOpacity(theme.colorScheme.outlineVariant, 0.6), 1));
  p.drawPath(path);
}

}  // namespace vadavuv::ui

#include "moc_dashboard_widget_with_action_buttons.cpp"
