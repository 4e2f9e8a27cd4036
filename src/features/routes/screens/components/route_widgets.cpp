/*
 * Small building blocks for the route screens: a coloured dot, a framed box of rows, and functions
 * that make a loader, a centred text and a divider. The two widget classes paint themselves; the
 * divider and the text take their theme values when they are made, whereas the frame reads its
 * colour at each paint.
 */
#include "features/routes/screens/components/route_widgets.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vadavuv::routes {

ColorDot::ColorDot(const QColor& color, int diameter, QWidget* parent)
    : QWidget(parent), color_(color), diameter_(diameter) {
  setFixedSize(diameter, diameter);
}

void ColorDot::setFaded(bool faded) {
  faded_ = faded;
  update();
}

void ColorDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = color_;
  // Fading scales the colour's own alpha, so an already translucent colour becomes fainter still:
  // 0.5 turns into 0.175.
  if (faded_) c.setAlphaF(c.alphaF() * 0.35);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(rect());
}

FramedRows::FramedRows(QWidget* parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  // The one-pixel margin keeps the rows off the border, which they would otherwise paint over, as
  // children are drawn after their parent.
  column_->setContentsMargins(1, 1, 1, 1);
  column_->setSpacing(0);
}

void FramedRows::addRow(QWidget* row) {
  // The divider goes in before each row except the first, so none trails after the last one.
  if (rows_ > 0) column_->addWidget(horizontalDivider(this));
  column_->addWidget(row);
  ++rows_;
}

void FramedRows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ui::currentTheme().colorScheme.outlineVariant, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the one-pixel pen on whole pixels; without it the antialiased
  // line would blur and be clipped at the edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

QWidget* centredLoader(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("routeLoader"));
  auto* layout = new QVBoxLayout(box);
  layout->addStretch(1);
  layout->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, box), 0, Qt::AlignCenter);
  layout->addStretch(1);
  return box;
}

QWidget* centredText(const QString& text, QWidget* parent, const QString& objectName) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(ui::currentTheme().bodyMedium.font());
  return label;
}

QColor mutedTextColor() { return ui::currentTheme().colorScheme.onSurfaceVariant; }

QWidget* horizontalDivider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  // A plain child widget does not paint its palette's Window colour by itself; this fill is what
  // makes the line visible.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, ui::currentTheme().colorScheme.outlineVariant);
  line->setPalette(palette);
  return line;
}

}  // namespace vadavuv::routes

#include "moc_route_widgets.cpp"
