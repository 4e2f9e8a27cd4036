/*
 * Draws a button that looks like an input field and opens date and time popups anchored to a
 * widget. The field knows nothing of the popups: callers open one and receive the choice through a
 * callback. Each popup is built, placed near its anchor, shown and then given focus. Closing one
 * without a choice calls nothing.
 */
#include "vadavuv_ui_library/input/vadavuv_picker_field.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/popup_placement.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vadavuv::ui {

namespace {

constexpr int kPadding = 12;
constexpr int kIconSize = 18;

// A popup window of the kit: surface colour, a thin border, gone (and deleted) once closed,
// Escape closes it.
class PickerPopup : public QFrame {
 public:
  // Qt closes a window of type Popup on a press outside it, and delete-on-close then frees it, so
  // a pointer to it must not be used after closing.
  explicit PickerPopup(QWidget* anchor) : QFrame(anchor, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    const auto& cs = currentTheme().colorScheme;
    // Only the popup's own frame: its lists and calendar are frames too.
    setProperty("kitPickerPopup", true);
    setStyleSheet(QStringLiteral("*[kitPickerPopup=\"true\"] { background:%1; border:1px solid %2; border-radius:8px; }")
                      .arg(cs.surface.name(), withOpacity(cs.outlineVariant, 0.6).name(QColor::HexArgb)));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    QFrame::keyPressEvent(event);
  }
};

// Below the field, or above it, inside the field's window where the window lies on the screen:
// a phone-sized window need not reach the screen's bottom.
void showUnder(QFrame* popup, QWidget* anchor) {
  // A popup that has not been shown has no settled size yet, and the placement below depends on
  // it.
  popup->adjustSize();
  const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  // Without any screen, an 8192 px square reaching 4096 px up and left of the field stands in as
  // the area.
  QRect area = screen ? screen->availableGeometry() : QRect(at.topLeft() - QPoint(4096, 4096), QSize(8192, 8192));
  const QWidget* window = anchor->window();
  const QRect inWindow = area.intersected(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
  // The window's visible part is used when the popup fits in it both ways; otherwise the whole
  // available screen area stays in force.
  if (inWindow.width() >= popup->width() && inWindow.height() >= popup->height()) area = inWindow;
  popup->move(placePopup(at, popup->size(), area, 4).topLeft);
  popup->show();
}

// Fills a list with two-digit numbers from 00 up, so a row's index is also its value and callers
// can read currentRow directly. The chosen row must lie between 0 and count - 1.
QListWidget* numberColumn(int count, int chosen, const QString& name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setFixedSize(72, 200);
  // The wheel and a drag scroll it; a bar beside the numbers would only crowd them.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFrameShape(QFrame::NoFrame);
  QFont f = list->font();
  f.setPixelSize(16);
  list->setFont(f);
  for (int i = 0; i < count; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), list);
    item->setTextAlignment(Qt::AlignCenter);
    // At 32 px a row, the 200 px column shows about six numbers at once.
    item->setSizeHint(QSize(72, 32));
  }
  list->setCurrentRow(chosen);
  list->scrollToItem(list->item(chosen), QAbstractItemView::PositionAtCenter);
  return list;
}

}  // namespace

VadavuvPickerField::VadavuvPickerField(LucideIcon icon, QWidget* parent) : QAbstractButton(parent), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QFont f = font();
  f.setPixelSize(16);
  setFont(f);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize VadavuvPickerField::sizeHint() const {
  const QFontMetrics fm(font());
  // Two paddings, two icons and 24 px of gaps come to 24 + 36 + 24 = 84, to which the text width
  // is added.
  return {kPadding * 2 + kIconSize * 2 + 24 + fm.horizontalAdvance(text()), kPadding * 2 + std::max(fm.height(), kIconSize)};
}

// Leaves the text out of the width, 24 + 36 + 48 = 108, so a long value can be cut by the layout
// instead of forcing the page wider.
QSize VadavuvPickerField::minimumSizeHint() const { return {kPadding * 2 + kIconSize * 2 + 48, sizeHint().height()}; }

void VadavuvPickerField::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void VadavuvPickerField::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void VadavuvPickerField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& cs = currentTheme().colorScheme;
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, 8, 8);
  p.fillPath(path, cs.surface);
  // A press tints twice as strongly as hovering and takes precedence over it.
  if (hovered_ || isDown()) p.fillPath(path, withOpacity(cs.onSurface, isDown() ? 0.08 : 0.04));
  p.setPen(QPen(hasFocus() ? cs.primary : withOpacity(cs.outlineVariant, 0.8), 1));
  p.drawPath(path);
  const qreal mid = height() / 2.0;
  paintLucideIcon(p, QRectF(kPadding, mid - kIconSize / 2.0, kIconSize, kIconSize), icon_, cs.onSurfaceVariant, kIconSize);
  const QRectF chevron(width() - kPadding - kIconSize, mid - kIconSize / 2.0, kIconSize, kIconSize);
  paintLucideIcon(p, chevron, LucideIcon::chevronDown, cs.onSurfaceVariant, kIconSize);
  // The text starts at 12 + 18 + 12 = 42 and stops 8 px before the chevron. In a field 300 wide
  // the chevron is at 270, which leaves 270 - 8 - 42 = 220 for the text before it is elided.
  const QRectF textRect(kPadding + kIconSize + 12, 0, chevron.left() - 8 - (kPadding + kIconSize + 12), height());
  p.setFont(font());
  p.setPen(cs.onSurface);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(font()).elidedText(text(), Qt::ElideRight, static_cast<int>(textRect.width())));
}

QFrame* openDatePickerPopup(QWidget* anchor, const QDate& initial, const QDate& first, const QDate& last,
                            std::function<void(const QDate&)> onPicked) {
  auto* popup = new PickerPopup(anchor);
  popup->setObjectName(QStringLiteral("datePickerPopup"));
  auto* column = new QVBoxLayout(popup);
  column->setContentsMargins(8, 8, 8, 8);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setObjectName(QStringLiteral("datePickerCalendar"));
  calendar->setDateRange(first, last);
  // std::clamp needs first to be no later than last.
  calendar->setSelectedDate(std::clamp(initial, first, last));
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setGridVisible(false);
  calendar->setMinimumSize(280, 240);
  column->addWidget(calendar);
  QObject::connect(calendar, &QCalendarWidget::clicked, popup, [popup, onPicked = std::move(onPicked)](const QDate& date) {
    // The popup closes before the callback, so the callback may open another one. Delete-on-close
    // defers the deletion to the event loop, so this lambda and the callback inside it outlive the
    // call.
    popup->close();
    if (onPicked) onPicked(date);
  });
  showUnder(popup, anchor);
  calendar->setFocus(Qt::PopupFocusReason);
  return popup;
}

QFrame* openTimePickerPopup(QWidget* anchor, const QTime& initial, std::function<void(const QTime&)> onPicked) {
  auto* popup = new PickerPopup(anchor);
  popup->setObjectName(QStringLiteral("timePickerPopup"));
  auto* column = new QVBoxLayout(popup);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  // An invalid time starts the picker at 00:00, which also keeps the rows passed to the columns in
  // range.
  const QTime start = initial.isValid() ? initial : QTime(0, 0);
  auto* shown = new QLabel(start.toString(QStringLiteral("HH:mm")), popup);
  shown->setObjectName(QStringLiteral("timePickerValue"));
  shown->setAlignment(Qt::AlignCenter);
  QFont f = shown->font();
  f.setPixelSize(28);
  f.setWeight(QFont::DemiBold);
  shown->setFont(f);
  column->addWidget(shown);
  auto* columns = new QHBoxLayout();
  columns->setSpacing(8);
  auto* hours = numberColumn(24, start.hour(), QStringLiteral("timePickerHours"), popup);
  auto* minutes = numberColumn(60, start.minute(), QStringLiteral("timePickerMinutes"), popup);
  hours->setAccessibleName(l10n::uiText(l10n::CommonText::timeFieldHours));
  minutes->setAccessibleName(l10n::uiText(l10n::CommonText::timeFieldMinutes));
  columns->addStretch(1);
  columns->addWidget(hours);
  auto* colon = new QLabel(QStringLiteral(":"), popup);
  colon->setFont(f);
  columns->addWidget(colon);
  columns->addWidget(minutes);
  columns->addStretch(1);
  column->addLayout(columns);
  // A list without a current row reports -1, which would make the time invalid; it is read as 0
  // instead.
  const auto chosen = [hours, minutes] { return QTime(std::max(0, hours->currentRow()), std::max(0, minutes->currentRow())); };
  // Connected after the columns have their start rows, so the label first changes when the user
  // moves a selection.
  for (QListWidget* list : {hours, minutes})
    QObject::connect(list, &QListWidget::currentRowChanged, shown, [shown, chosen] {
      shown->setText(chosen().toString(QStringLiteral("HH:mm")));
    });
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::cancelLabel), popup);
  auto* ok = new VadavuvButton(l10n::uiText(l10n::CommonText::numberPickerDone), popup);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  column->addLayout(buttons);
  QObject::connect(cancel, &QAbstractButton::clicked, popup, &QWidget::close);
  QObject::connect(ok, &QAbstractButton::clicked, popup, [popup, chosen, onPicked = std::move(onPicked)] {
    // The choice is taken from the lists before the popup that owns them is closed.
    const QTime picked = chosen();
    popup->close();
    if (onPicked) onPicked(picked);
  });
  showUnder(popup, anchor);
  // Focus goes to the hours once the popup is visible, so the arrow keys work on them at once.
  hours->setFocus(Qt::PopupFocusReason);
  return popup;
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_picker_field.cpp"
