/*
 * Edits one zone in place: the name is typed into a line edit, while each bound is a button that
 * opens a number picker and then shows the picked value. Edits leave through callbacks as text, so
 * the row keeps no parsed bounds and does not know its place in the list. A bound button's text is
 * both what the user sees and the starting point of the next pick. The delete button and the
 * leftward swipe meet in remove(), which reaches the owner later, from the event loop.
 */
#include "features/settings_pages/mobile/zone_editors/zone_input_row.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "l10n/number_format.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

namespace vadavuv::settings {

using athlete::ZoneInputType;

int zonePickerStart(ZoneInputType type, const QString& text) {
  bool ok = false;
  switch (type) {
    case ZoneInputType::integer: {
      const int value = text.toInt(&ok);
      return ok ? value : 0;
    }
    case ZoneInputType::decimal: {
      const double value = l10n::typedNumberText(text).toDouble(&ok);
      // The checks must come before the cast, because converting a NaN or a double beyond the
      // range of int is undefined behaviour.
      return ok && std::isfinite(value) && std::abs(value) < 1e9 ? static_cast<int>(std::trunc(value)) : 0;
    }
    case ZoneInputType::pace: {
      if (text.isEmpty() || !text.contains(QLatin1Char(':'))) return 5;
      const int minutes = text.section(QLatin1Char(':'), 0, 0).toInt(&ok);
      return ok ? minutes : 5;
    }
  }
  return 0;
}

// A picked pace is a whole minute: 6 becomes "6:00", the two-part form that paceNumber() in the
// notifier reads back.
QString zonePickerText(ZoneInputType type, int value) {
  switch (type) {
    case ZoneInputType::integer: return QString::number(value);
    case ZoneInputType::decimal: return athlete::decimalText(static_cast<double>(value));
    case ZoneInputType::pace: return QString::number(value) + QStringLiteral(":00");
  }
  return {};
}

namespace {

QPushButton* boundButton(const QString& text, const QString& name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QPalette pal = button->palette();
  pal.setColor(QPalette::ButtonText, QColor(0x21, 0x96, 0xF3));
  button->setPalette(pal);
  return button;
}

}  // namespace

ZoneInputRow::ZoneInputRow(const ZoneTexts& texts, ZoneInputType type, QString unit, int maxValue, Callbacks callbacks,
                           QWidget* parent)
    : QWidget(parent),
      type_(type),
      unit_(std::move(unit)),
      maxValue_(maxValue),
      callbacks_(std::move(callbacks)),
      name_(new QLineEdit(ui::zoneDisplayName(texts.name))),
      lower_(boundButton(texts.lower, QStringLiteral("zoneLowerBound"))),
      upper_(boundButton(texts.upper, QStringLiteral("zoneUpperBound"))),
      delete_(new ui::VadavuvIconButton(ui::LucideIcon::trash, 18, true)) {
  setObjectName(QStringLiteral("zoneInputRow"));
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  // The child widgets are created without a parent; adding them to this layout hands them to the
  // row, which deletes them with itself.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 4, 8, 4);
  name_->setObjectName(QStringLiteral("zoneName"));
  name_->setPlaceholderText(l10n::uiText(l10n::SettingsText::zoneSheetName));
  name_->setFrame(false);
  layout->addWidget(name_, 1);
  layout->addWidget(lower_);
  layout->addWidget(new QLabel(QStringLiteral("–")));
  layout->addWidget(upper_);
  delete_->setObjectName(QStringLiteral("zoneDeleteButton"));
  // The hidden button keeps its place in the layout, so the bounds do not shift sideways when
  // hover or focus shows it.
  QSizePolicy keep = delete_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  delete_->setSizePolicy(keep);
  delete_->setTooltipText(l10n::uiText(l10n::SettingsText::zoneSheetRemove));
  delete_->setOnPressed([this] { remove(); });
  layout->addWidget(delete_);
  // The field shows the display form of the name. textEdited fires for user edits and not for
  // setText, so the stored name stays as it was until someone types.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (callbacks_.nameChanged) callbacks_.nameChanged(t);
  });
  connect(lower_, &QPushButton::clicked, this, [this] { pick(lower_, callbacks_.lowerChanged); });
  connect(upper_, &QPushButton::clicked, this, [this] { pick(upper_, callbacks_.upperChanged); });
  // Keyboard focus inside the row shows the delete button, as hovering does.
  connect(qApp, &QApplication::focusChanged, this, [this] { updateDeleteButton(); });
  updateDeleteButton();
}

ZoneInputRow::~ZoneInputRow() {
  // The focus leaves the row's fields while QWidget's destructor takes them down, when this is
  // no longer a row.
  disconnect(qApp, nullptr, this, nullptr);
}

// Runs the picker and waits for its answer. A pace uses its own limit of 60 and the unit "min" in
// place of maxValue_ and unit_.
void ZoneInputRow::pick(QPushButton* bound, const std::function<void(const QString&)>& changed) {
  const bool pace = type_ == ZoneInputType::pace;
  const auto value = ui::VadavuvDialog::showNumberPicker(this, zonePickerStart(type_, bound->text()),
                                                         pace ? 60 : maxValue_, 0,
                                                         pace ? QStringLiteral("min") : unit_,
                                                         pace ? l10n::uiText(l10n::SettingsText::zoneSheetEnterPace) : l10n::uiText(l10n::SettingsText::zoneSheetEnterValue));
  // A cancelled picker leaves both the button and the stored bound untouched.
  if (!value) return;
  const QString text = zonePickerText(type_, *value);
  // The sheet is not redrawn for a changed bound, so the button has to be updated here.
  bound->setText(text);
  if (changed) changed(text);
}

void ZoneInputRow::remove() {
  // A second request before the timer fires must not go out: the owner removes by index, so it
  // would take the next zone as well.
  if (removed_) return;
  removed_ = true;
  // The notifier redraws the sheet and deletes this row; not under its own handler.
  QTimer::singleShot(0, this, [cb = callbacks_.onRemove] {
    if (cb) cb();
  });
}

void ZoneInputRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragStartX_ = static_cast<int>(event->position().x());
  QWidget::mousePressEvent(event);
}

void ZoneInputRow::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking also delivers moves with no button held; without a recorded press they are not
  // a drag.
  if (dragStartX_) {
    // Rightward movement counts as zero: a press at 200 and a move to 80 gives -120, a move to 230
    // gives 0.
    dragOffset_ = std::min(0, static_cast<int>(event->position().x()) - *dragStartX_);
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void ZoneInputRow::mouseReleaseEvent(QMouseEvent* event) {
  // Decided before the drag state is cleared below. A row 360 wide needs a drag of 120; one 90
  // wide needs 40, the minimum.
  const bool swiped = dragStartX_ && -dragOffset_ >= std::max(40, width() / 3);
  dragStartX_.reset();
  dragOffset_ = 0;
  update();
  if (swiped) remove();
  QWidget::mouseReleaseEvent(event);
}

void ZoneInputRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  updateDeleteButton();
  QWidget::enterEvent(event);
}

void ZoneInputRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  updateDeleteButton();
  QWidget::leaveEvent(event);
}

void ZoneInputRow::updateDeleteButton() {
  QWidget* focus = QApplication::focusWidget();
  // isAncestorOf() does not count the widget itself, hence the separate comparison with this.
  const bool focused = focus && (focus == this || isAncestorOf(focus));
  delete_->setVisible(hovered_ || focused);
}

void ZoneInputRow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (dragOffset_ < 0) {
    // The removal background the drag reveals.
    QColor red(0xF4, 0x43, 0x36);
    red.setAlphaF(0.1);
    p.fillRect(rect(), red);
  }
  QColor line = palette().color(QPalette::Mid);
  p.setPen(line);
  p.drawLine(12, height() - 1, width(), height() - 1);
  QWidget::paintEvent(event);
}

}  // namespace vadavuv::settings

#include "moc_zone_input_row.cpp"
