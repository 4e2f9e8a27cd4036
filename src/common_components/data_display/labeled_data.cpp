/*
 * Builds small text widgets in the theme's fonts and colours. Two of them arrange child labels in
 * layouts and so keep the theme of their construction, while the other two paint their text
 * themselves and read the theme again on every paint. Hovering runs from the enter and leave
 * events through one setter, which repaints the background and, if an average was given, shows or
 * hides a separate top-level card. That card is built on the first hover, reused afterwards and
 * destroyed with its element.
 */
#include "common_components/data_display/labeled_data.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace vadavuv::ui::components {
namespace {

// Plain text format makes markup in a label or value appear literally instead of being
// interpreted. The colour goes into a copy of the palette that is then set back, because palette()
// returns a const reference.
QLabel* styled(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFont(style.font());
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  return l;
}

}  // namespace

LabeledData::LabeledData(const QString& label, const QString& value, std::optional<QString> average,
                         DataOrientation orientation, QWidget* parent)
    : QWidget(parent), label_(label), value_(value), average_(std::move(average)) {
  const auto& theme = ui::currentTheme();
  const QColor on = theme.colorScheme.onSurface;
  // The cast gives both branches of the conditional a common type; QVBoxLayout* and QHBoxLayout*
  // would not convert to each other.
  QBoxLayout* layout = orientation == DataOrientation::vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                                                 : new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(orientation == DataOrientation::vertical ? 0 : 4);
  auto* labelText = styled(label_, theme.labelSmall, theme.colorScheme.onSurfaceVariant, this);
  auto* valueText = styled(value_, theme.titleSmall, on, this);
  if (orientation == DataOrientation::vertical) {
    layout->addWidget(labelText);
    layout->addWidget(valueText);
    // Only the vertical layout has a line for the average; a horizontal element shows it in the
    // hover card alone.
    if (average_) layout->addWidget(styled(*average_, theme.labelSmall, theme.colorScheme.onSurfaceVariant, this));
  } else {
    // The horizontal order is value first, then label. Bottom alignment keeps the smaller label
    // down beside the larger value.
    layout->addWidget(valueText, 0, Qt::AlignBottom);
    layout->addWidget(labelText, 0, Qt::AlignBottom);
  }
}

// The card has no parent widget, so Qt's child ownership does not cover it and it must be deleted
// here. If the element was never hovered the pointer is null and the delete does nothing.
LabeledData::~LabeledData() { delete card_; }

// For an element 100 wide and 40 high, bottom is 106 and the card is at x -24, y 44, sized 180 by
// 62: a gap of 4 px below the element. The 48 extra pixels add 24 on each side, but 100 + 48 = 148
// is under the minimum of 180. At a width of 200 the card is 248 wide.
QRect LabeledData::hoverCardRect() const {
  const int bottom = height() + 66;
  return QRect(-24, bottom - 62, std::max(width() + 48, 180), 62);
}

QString LabeledData::hoverCardText() const {
  if (!average_) return {};
  return label_ + QStringLiteral(": ") + value_ + QLatin1Char('\n') + QStringLiteral("Average this month: ") + *average_;
}

void LabeledData::setHovered(bool hovered) {
  hovered_ = hovered;
  // The repaint comes before the average check, so elements without a card still get their hover
  // background.
  update();
  if (!average_) return;
  if (hovered) {
    if (!card_) {
      // A parentless tooltip window can extend past the element and its containers. Its text is
      // fixed here, which holds because label_, value_ and average_ are set only in the
      // constructor.
      card_ = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
      card_->setObjectName(QStringLiteral("labeledDataHoverCard"));
      const auto& theme = ui::currentTheme();
      // The object name in the selector keeps the border and background on the frame; an
      // unqualified rule would cascade to the label inside it.
      card_->setStyleSheet(QStringLiteral("#labeledDataHoverCard { background: %1; border: 0.4px solid %2; "
                                          "border-radius: 8px; }")
                               .arg(theme.colorScheme.surface.name(), theme.colorScheme.primary.name()));
      auto* l = new QVBoxLayout(card_);
      l->addWidget(styled(hoverCardText(), theme.bodySmall, theme.colorScheme.onSurface, card_));
    }
    const QRect r = hoverCardRect();
    // Global coordinates are computed on each hover, so the card follows an element that has moved
    // since it was last shown.
    card_->setGeometry(QRect(mapToGlobal(r.topLeft()), r.size()));
    card_->show();
  } else if (card_) {
    card_->hide();
  }
}

void LabeledData::enterEvent(QEnterEvent*) { setHovered(true); }
void LabeledData::leaveEvent(QEvent*) { setHovered(false); }

// Children paint after their parent, so this background lies behind the labels.
void LabeledData::paintEvent(QPaintEvent*) {
  if (!hovered_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ui::currentTheme().focusColor);
  p.drawRoundedRect(rect(), 4, 4);
}

CompactLabeledData::CompactLabeledData(const QString& label, const QString& value, std::optional<QString> unit,
                                       QWidget* parent)
    : QWidget(parent) {
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(styled(label, theme.bodySmall, theme.colorScheme.onSurfaceVariant, this));
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  value_ = styled(value, theme.titleMedium.withWeight(700), theme.colorScheme.onSurface, this);
  // Baseline alignment puts the large value and the small unit on one text line, and the stretch
  // after them keeps both at the left.
  row->addWidget(value_, 0, Qt::AlignBaseline);
  if (unit) {
    unit_ = styled(*unit, theme.bodySmall, ui::withOpacity(theme.colorScheme.onSurface, 0.7), this);
    row->addWidget(unit_, 0, Qt::AlignBaseline);
  }
  row->addStretch(1);
  layout->addLayout(row);
}

OutlinedText::OutlinedText(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {}

// The 16 and 8 are padding over both sides, and the 2 is a 1 px outline on each side. Text
// measuring 40 by 12 gives 58 by 22.
QSize OutlinedText::sizeHint() const {
  const QFontMetrics fm(ui::currentTheme().labelSmall.font());
  return QSize(fm.horizontalAdvance(text_) + 16 + 2, fm.height() + 8 + 2);
}

void OutlinedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, 1));
  p.setBrush(Qt::NoBrush);
  // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside the
  // widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  p.setFont(ui::currentTheme().labelSmall.font());
  p.setPen(ui::currentTheme().colorScheme.onSurface);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

// A given label wins over the display name, even when it is an empty string.
IntegrationChip::IntegrationChip(const QString& integration, std::optional<QString> label, QWidget* parent)
    : QWidget(parent), text_((label ? *label : getIntegrationDisplayName(integration)).toUpper()) {}

QSize IntegrationChip::sizeHint() const {
  // This font must match the one set in paintEvent, or the measured width no longer fits the drawn
  // text.
  QFont f = ui::currentTheme().labelSmall.withSize(10).withWeight(600).font();
  const QFontMetrics fm(f);
  return QSize(fm.horizontalAdvance(text_) + 12 + 2, fm.height() + 4 + 2);
}

void IntegrationChip::paintEvent(QPaintEvent*) {
  const auto& scheme = ui::currentTheme().colorScheme;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(scheme.outlineVariant, 1));
  // A scheme without a valid container colour falls back to the primary one; the text colour below
  // makes the same choice for its own pair.
  p.setBrush(scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setFont(ui::currentTheme().labelSmall.withSize(10).withWeight(600).font());
  p.setPen(scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace vadavuv::ui::components

#include "moc_labeled_data.cpp"
