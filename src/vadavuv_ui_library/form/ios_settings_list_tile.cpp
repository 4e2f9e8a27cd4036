/*
 * Builds one settings row: an optional leading widget, a column of title and subtitle that takes
 * the free width, and an end part chosen by the tile type. The constructor does all the
 * assembling; afterwards the tile paints its background and passes events on to the callbacks kept
 * in its own copy of the options. Switch changes go to one callback and taps on the row to
 * another.
 */
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "vadavuv_ui_library/form/ios_settings_style.h"
#include "vadavuv_ui_library/theme/fonts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/wrapped_label.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::ui {
namespace {

// Titles and subtitles wrap, so a long one (most often a Finnish one) takes lines rather than
// widening the page past the window; value texts stay on one line.
QLabel* makeLabel(const QString& text, qreal size, const QColor& color, QWidget* parent, bool wrap = false) {
  // Plain text keeps Qt from reading markup in a caption: a title such as "<b>" shows those
  // characters as they are.
  QLabel* label = wrap ? new WrappedLabel(text, parent) : new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f(textFontFamily());
  f.setPixelSize(int(size));
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

}  // namespace

IosSwitch::IosSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // The size is fixed here, so a layout can neither stretch nor squeeze the switch and the drawing
  // can count on 51 x 31.
  setFixedSize(sizeHint());
}

void IosSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  const QColor on = QColor::fromRgba(0xFF34C759u);
  const QColor off = QColor::fromRgba(currentTheme().isDark() ? 0xFF39393Du : 0xFFE9E9EAu);
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? on : off);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  // The knob keeps 2 px from the track on each side. At 51 x 31 the track is 49 x 29, the knob is
  // 25 wide, and its left edge is at 3 when off and at 50 - 2 - 25 = 23 when on.
  const qreal d = r.height() - 4;
  const qreal x = isChecked() ? r.right() - 2 - d : r.left() + 2;
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(x, r.top() + 2, d, d));
}

IosSettingsListTile::IosSettingsListTile(const Options& options, QWidget* parent)
    : QWidget(parent), options_(options) {
  setMinimumHeight(44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(12);
  if (options.leading) {
    options.leading->setParent(this);
    row->addWidget(options.leading);
  }
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  const QColor titleColor = currentTheme().isDark() ? QColor(Qt::white) : QColor(Qt::black);
  texts->addWidget(makeLabel(options.title, 17, titleColor, this, true));
  if (!options.subtitle.isEmpty()) {
    texts->addWidget(makeLabel(options.subtitle, 15, iosSecondaryTextColor(), this, true));
  }
  row->addLayout(texts, 1);

  const QColor secondary = iosSecondaryTextColor();
  switch (options.type) {
    case IosSettingsListTileType::navigation:
      if (!options.valueText.isEmpty()) {
        auto* value = makeLabel(options.valueText, 17, secondary, this);
        value->setObjectName(QStringLiteral("settingsTileValue"));
        row->addWidget(value);
        // The row's own spacing of 12 still counts between value and chevron, so this adds 8 - 12
        // = -4 to bring them closer.
        row->addSpacing(8 - row->spacing());
      }
      {
        auto* chevron = new VadavuvIcon(LucideIcon::chevronRight, 16, this);
        chevron->setColor(secondary);
        chevron->setObjectName(QStringLiteral("settingsTileChevron"));
        row->addWidget(chevron);
      }
      break;
    case IosSettingsListTileType::toggle:
      switch_ = new IosSwitch(this);
      switch_->setObjectName(QStringLiteral("settingsTileSwitch"));
      // The start state is set before the signal is connected, so building the tile does not call
      // onSwitchChanged. A missing value counts as off.
      switch_->setChecked(options.switchValue.value_or(false));
      // The lambda reads the member copy, because the caller's options may be gone by the time the
      // user flips the switch.
      connect(switch_, &QAbstractButton::toggled, this, [this](bool v) {
        if (options_.onSwitchChanged) options_.onSwitchChanged(v);
      });
      row->addWidget(switch_);
      break;
    case IosSettingsListTileType::info:
      if (!options.valueText.isEmpty()) {
        auto* value = makeLabel(options.valueText, 17, secondary, this);
        value->setObjectName(QStringLiteral("settingsTileValue"));
        row->addWidget(value);
        }
      break;
    case IosSettingsListTileType::action:
      break;
  }
  if (options_.onTap) setCursor(Qt::PointingHandCursor);
}

void IosSettingsListTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), iosGroupBackground());
}

// Fires on release within the tile, so a user can still back out by dragging away. A click on the
// switch is taken by the switch itself and does not reach this handler.
void IosSettingsListTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      options_.onTap) {
    options_.onTap();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_ios_settings_list_tile.cpp"
