/*
 * Draws two marks from a colour text: a chip with a label and an optional remove button, and a
 * plain dot. The text is parsed once, in the constructor, with a fallback colour when that fails.
 * The chip's label and button are child widgets placed by its layout, so its paintEvent() draws
 * just the box behind them.
 */
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace vadavuv::ui {

namespace {

QColor onSurface() { return currentTheme().colorScheme.onSurface; }

}  // namespace

TagChipSquared::TagChipSquared(const QString& colorText, const QString& label, double scale,
                               std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), color_(parseColor(colorText).value_or(QColor::fromRgba(0xFF3B82F6))) {
  setObjectName(QStringLiteral("tagChip"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(qRound(6 * scale), qRound(2 * scale), qRound(6 * scale), qRound(2 * scale));
  row->setSpacing(qRound(4 * scale));
  label_ = new QLabel(label, this);
  label_->setTextFormat(Qt::PlainText);
  QFont f = label_->font();
  // A font set in pixels reports a point size of -1, so its pixel size is scaled instead. That one
  // is kept at 1 or more, since Qt refuses a pixel size of 0.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * 0.85 * scale);
  else
    f.setPixelSize(qMax(1, qRound(f.pixelSize() * 0.85 * scale)));
  label_->setFont(f);
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, onSurface());
  label_->setPalette(p);
  row->addWidget(label_);
  // Without a callback no button is made, and removeButton() gives null.
  if (onRemove) {
    remove_ = new QToolButton(this);
    remove_->setObjectName(QStringLiteral("tagChipRemove"));
    remove_->setText(QStringLiteral("×"));
    remove_->setAutoRaise(true);
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->setAccessibleName(QStringLiteral("Remove ") + label);
    remove_->setFixedSize(qRound(14 * scale), qRound(14 * scale));
    connect(remove_, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    row->addWidget(remove_);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TagChipSquared::label() const { return label_->text(); }

void TagChipSquared::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = color_;
  fill.setAlphaF(0.2);
  QColor border = color_;
  border.setAlphaF(0.5);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  // A 1-px pen is centred on its path: half a pixel inwards puts the whole border inside the
  // widget, where it would otherwise be cut off at the edges.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

TagColorContainer::TagColorContainer(const QString& colorText, QWidget* parent, int diameter)
    : QWidget(parent), color_(parseColor(colorText).value_or(QColor::fromRgba(0xFF9E9E9E))) {
  // sizeHint() returns size(), so this also decides the room a layout gives the dot.
  setFixedSize(diameter, diameter);
}

void TagColorContainer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawEllipse(rect());
}

}  // namespace vadavuv::ui

#include "moc_tag_chip_squared.cpp"
