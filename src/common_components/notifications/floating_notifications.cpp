/*
 * Stacks notification cards in the bottom right corner above a child widget that fills the rest.
 * Each change signal from the controller makes rebuild() replace all cards; rebuilding, resizing
 * and layout requests of the column all end in placeColumn(), which alone computes the geometry.
 * Cards do not remove themselves: the close button passes the notification's id to the controller,
 * and the card goes with the next rebuild.
 */
#include "common_components/notifications/floating_notifications.h"

#include <algorithm>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::ui::components {
namespace {

// Gap to the right and bottom edges; twice this is taken off the window's width and height to
// limit the column.
constexpr int kMargin = 16;
constexpr int kCardMaxWidth = 400;

ui::LucideIcon iconOf(NotificationType type) {
  switch (type) {
    case NotificationType::info: return ui::LucideIcon::info;
    case NotificationType::success: return ui::LucideIcon::circleCheck;
    case NotificationType::warning: return ui::LucideIcon::triangleAlert;
    case NotificationType::error: return ui::LucideIcon::circleAlert;
    case NotificationType::update: return ui::LucideIcon::refreshCw;
  }
  // Only a value outside the enumerators gets here.
  return ui::LucideIcon::info;
}

QColor colorOf(NotificationType type) {
  switch (type) {
    case NotificationType::info: return QColor(0x21, 0x96, 0xF3);
    case NotificationType::success: return QColor(0x4C, 0xAF, 0x50);
    case NotificationType::warning: return QColor(0xFF, 0x98, 0x00);
    case NotificationType::error: return QColor(0xF4, 0x43, 0x36);
    // Read from the theme when the card is built, unlike the fixed colours above.
    case NotificationType::update: return ui::currentTheme().colorScheme.primary;
  }
  return {};
}

}  // namespace

// Copies what it needs from the item, so the item need not outlive the constructor.
NotificationCard::NotificationCard(const NotificationItem& item, NotificationController& controller, QWidget* parent)
    : QFrame(parent), id_(item.id) {
  const auto& theme = ui::currentTheme();
  setObjectName(QStringLiteral("notificationCard"));
  setMaximumWidth(kCardMaxWidth);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(8);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 80));
  setGraphicsEffect(shadow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* icon = new ui::VadavuvIcon(iconOf(item.type), 20, this);
  icon->setColor(colorOf(item.type));
  header->addWidget(icon);
  auto* title = new QLabel(item.title, this);
  // Markup in a title is shown literally instead of being interpreted; the message below does the
  // same.
  title->setTextFormat(Qt::PlainText);
  title->setObjectName(QStringLiteral("notificationTitle"));
  title->setFont(theme.titleSmall.font());
  header->addWidget(title, 1);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  close->setObjectName(QStringLiteral("notificationClose"));
  const QString id = item.id;
  // The guarded pointer turns null when the controller is destroyed, so a late click does nothing.
  QPointer<NotificationController> target(&controller);
  close->setOnPressed([target, id] {
    if (target) target->dismiss(id);
  });
  header->addWidget(close);
  layout->addLayout(header);

  layout->addSpacing(8);
  auto* message = new QLabel(item.message, this);
  message->setTextFormat(Qt::PlainText);
  message->setObjectName(QStringLiteral("notificationMessage"));
  // Wrapping makes the card's height depend on its width, which is why placeColumn() asks for a
  // height at a given width.
  message->setWordWrap(true);
  message->setFont(theme.bodySmall.font());
  layout->addWidget(message);

  if (!item.actions.empty()) {
    layout->addSpacing(16);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(0);
    // Takes the free space on the left and so keeps the buttons at the right edge.
    actions->addStretch(1);
    for (const auto& action : item.actions) {
      actions->addSpacing(8);
      auto* button = new ui::VadavuvTextButton(action.label, this);
      // The callback is copied: it may dismiss the notification that owns it.
      button->setOnPressed([callback = action.onPressed] {
        if (callback) callback();
      });
      actions->addWidget(button);
    }
    layout->addLayout(actions);
  }
}

void NotificationCard::paintEvent(QPaintEvent*) {
  const auto& scheme = ui::currentTheme().colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Inset by half of the 0.5 px pen, so the outline is not clipped at the widget's edge.
  path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
  painter.fillPath(path, scheme.surface);
  painter.setPen(QPen(scheme.outline, 0.5));
  painter.drawPath(path);
}

FloatingNotifications::FloatingNotifications(QWidget* child, std::shared_ptr<NotificationController> controller,
                                             QWidget* parent)
    : QWidget(parent),
      child_(child),
      controller_(std::move(controller)),
      column_(new QWidget(this)) {
  // The child now belongs to this widget and is deleted with it.
  if (child_) child_->setParent(this);
  auto* layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  connect(controller_.get(), &NotificationController::changed, this, &FloatingNotifications::rebuild);
  // A card's text settles after it is first placed (its style, the wrap at its final width): the
  // column is placed again then, or a long message is cut off.
  column_->installEventFilter(this);
  rebuild();
}

bool FloatingNotifications::eventFilter(QObject* watched, QEvent* event) {
  if (watched == column_ && event->type() == QEvent::LayoutRequest) {
    // The event is only observed: the base result is returned unchanged, so the column still
    // receives its own layout request.
    const bool handled = QWidget::eventFilter(watched, event);
    placeColumn();
    return handled;
  }
  return QWidget::eventFilter(watched, event);
}

// Builds every card anew from the controller's list instead of comparing it with the old one, so a
// card keeps no state of its own across changes.
void FloatingNotifications::rebuild() {
  auto* layout = static_cast<QVBoxLayout*>(column_->layout());
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Deferred: the card may be running the action that led here.
      w->hide();
      // Detached at once, so column_ no longer holds the old card while its deletion waits for the
      // event loop.
      w->setParent(nullptr);
      w->deleteLater();
    }
    // takeAt() gives up ownership of the item. Deleting it does not delete the card, and spacing
    // items have no widget at all.
    delete item;
  }
  for (const auto& item : controller_->notifications()) {
    layout->addSpacing(8);
    auto* card = new NotificationCard(item, *controller_, column_);
    // Right alignment lets each card keep its own width instead of being stretched to the widest
    // one.
    layout->addWidget(card, 0, Qt::AlignRight);
  }
  // Must be set before placeColumn(), which gives the child an inset of 0 when the column is
  // hidden.
  column_->setVisible(!controller_->notifications().empty());
  placeColumn();
}

// Fills the child, then sizes and places the column, and last tells the child how much room the
// column takes: a column 120 px high gives 120 + 8 = 128.
void FloatingNotifications::placeColumn() {
  if (child_) child_->setGeometry(rect());
  column_->adjustSize();
  // Narrower than its cards' own width (a phone), the wrapped messages need more lines.
  const int columnWidth = std::min(column_->sizeHint().width(), width() - 2 * kMargin);
  // In a window 360 px wide the column gets at most 360 - 32 = 328, and the height is asked for
  // that width, not for the preferred one.
  const int wanted = column_->hasHeightForWidth() ? column_->heightForWidth(columnWidth) : column_->sizeHint().height();
  // The height is limited too: a window 600 px high allows 568, and a taller stack is cut to that.
  const QSize size(columnWidth, std::min(wanted, height() - 2 * kMargin));
  // Above the phone's tab bar, which stays pressable.
  const int bar = noticeBottomBarInset(child_ ? child_.data() : this);
  // In a 1000 x 700 window without a bar, a 400 x 120 column lands at x = 1000 - 16 - 400 = 584
  // and y = 700 - 16 - 120 = 564.
  column_->setGeometry(width() - kMargin - size.width(), height() - kMargin - bar - size.height(), size.width(),
                       size.height());
  // The constructor's setParent() puts the child on top of the column, so the column has to be
  // raised to be seen and pressed.
  column_->raise();
  // The child's toasts stand above the open notifications, not over them (its toaster reads
  // this property of its host).
  if (child_) child_->setProperty("vadavuvToastBottomInset", !column_->isHidden() ? size.height() + kMargin / 2 : 0);
}

void FloatingNotifications::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the child and the column, so without this call both would keep their old
  // geometry.
  placeColumn();
}

}  // namespace vadavuv::ui::components

#include "moc_floating_notifications.cpp"
