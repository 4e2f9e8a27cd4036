/*
 * Draws the small widgets that lie over a session map: zoom buttons, tile style choice, info
 * cards, a highlight banner and a message for missing positions. Each paints its own translucent
 * rounded background, or leaves that to its container, and reports input through a std::function
 * given at construction, which may be empty for the buttons and the banner. They hold no map
 * state, so the owner has to act on the callbacks and place the widgets.
 */
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_overlays.h"

#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include "l10n/texts/session_texts.h"

namespace vadavuv::ui {

namespace {
constexpr int kButton = 32;

void paintMapBox(QPainter& p, const QRectF& r) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, 30), 1));
  p.setBrush(QColor(20, 20, 24, 190));
  // The half-pixel inset keeps the 1 px outline, which is centred on the path, inside the widget.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
}  // namespace

QString toString(TileStyle style) {
  return style == TileStyle::dark ? QStringLiteral("TileStyle.dark") : QStringLiteral("TileStyle.light");
}

MapZoomButton::MapZoomButton(LucideIcon icon, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent), icon_(icon), onPressed_(std::move(onPressed)) {
  setFixedSize(kButton, kButton);
  setCursor(Qt::PointingHandCursor);
}

void MapZoomButton::click() {
  if (onPressed_) onPressed_();
}

void MapZoomButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintLucideIcon(p, QRectF(rect()), icon_, Qt::white, 16);
}

void MapZoomButton::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release, and only inside the button, so sliding off before letting go cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
}

MapZoomControls::MapZoomControls(std::function<void(double)> onZoomIn, std::function<void(double)> onZoomOut,
                                 double zoomStep, QWidget* parent)
    : QWidget(parent) {
  // Lets the map show through the box and around its rounded corners.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  // The step is captured by value, so it stays fixed for the life of the controls.
  out_ = new MapZoomButton(LucideIcon::minus, [onZoomOut, zoomStep] { if (onZoomOut) onZoomOut(zoomStep); }, this);
  in_ = new MapZoomButton(LucideIcon::plus, [onZoomIn, zoomStep] { if (onZoomIn) onZoomIn(zoomStep); }, this);
  out_->setObjectName(QStringLiteral("mapZoomOut"));
  in_->setObjectName(QStringLiteral("mapZoomIn"));
  row->addWidget(out_);
  auto* divider = new QWidget(this);
  divider->setFixedSize(1, kButton);
  // A plain QWidget paints no background of its own; without this the palette colour below would
  // not appear.
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 255, 60));
  divider->setPalette(pal);
  row->addWidget(divider);
  row->addWidget(in_);
}

void MapZoomControls::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintMapBox(p, QRectF(rect()));
}

namespace {

// The card that keeps controls and texts readable over any tiles (or the bare grey map).
void paintMapCard(QWidget* widget) {
  QPainter p(widget);
  p.setRenderHint(QPainter::Antialiasing);
  // Read at each paint, so a repaint picks up the theme in force at that moment.
  const auto& scheme = currentTheme().colorScheme;
  p.setPen(QPen(scheme.dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30), 1));
  p.setBrush(scheme.dark ? QColor(0x1E, 0x1E, 0x22, 235) : QColor(255, 255, 255, 240));
  p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace

TileStyleSelector::TileStyleSelector(TileStyle selectedStyle, std::function<void(TileStyle)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  // The order of the options matters: setSelectedStyle addresses them by index, dark as 0 and
  // light as 1.
  dropdown_ = makeVadavuvDropdownButton<TileStyle>(
      {TileStyle::dark, TileStyle::light}, selectedStyle, std::move(onChanged), l10n::uiText(l10n::SessionText::mapStyle),
      [](const TileStyle& s) { return s == TileStyle::dark ? l10n::uiText(l10n::SessionText::mapStyleDark) : l10n::uiText(l10n::SessionText::mapStyleLight); },
      std::nullopt, 100, this);
  row->addWidget(dropdown_);
}

void TileStyleSelector::setSelectedStyle(TileStyle style) { dropdown_->setCurrentIndex(style == TileStyle::dark ? 0 : 1); }

void TileStyleSelector::paintEvent(QPaintEvent*) { paintMapCard(this); }

MapInfoCard::MapInfoCard(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  // The layout makes the content a child of this card, so it is deleted with the card. A null
  // content leaves an empty card.
  if (content_) column->addWidget(content_);
}

void MapInfoCard::paintEvent(QPaintEvent*) { paintMapCard(this); }

QPoint hoverInfoOverlayPosition(bool isSecondaryHover, int similarCount) {
  return QPoint(16, isSecondaryHover || similarCount > 0 ? 180 : 52);
}

QPoint sessionInfoOverlayPosition(int similarCount) { return QPoint(16, similarCount > 0 ? 80 : 32); }

SimilarSessionsHighlightBanner::SimilarSessionsHighlightBanner(int similarCount, std::function<void()> onClear,
                                                               QWidget* parent)
    : QWidget(parent), count_(similarCount), onClear_(std::move(onClear)) {
  setAttribute(Qt::WA_TranslucentBackground);
  // The 80 px beyond the text hold the icon on the left (text starts at 34) and the close button
  // on the right. The width is fixed here from the same text() that is painted later. Without
  // similar routes the banner has no size at all.
  setFixedSize(count_ > 0 ? QSize(fontMetrics().horizontalAdvance(text()) + 80, 36) : QSize(0, 0));
}

QString SimilarSessionsHighlightBanner::text() const {
  return QString::number(count_) + QStringLiteral(" similar routes highlighted");
}

void SimilarSessionsHighlightBanner::clear() {
  if (onClear_) onClear_();
}

// Shared by painting and hit testing, so the visible cross and the clickable square stay together.
// At height 36 the square starts at y 8 and ends 10 px from the right edge.
QRectF SimilarSessionsHighlightBanner::closeRect() const { return QRectF(width() - 30, (height() - 20) / 2.0, 20, 20); }

void SimilarSessionsHighlightBanner::paintEvent(QPaintEvent*) {
  if (count_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = currentTheme().colorScheme;
  p.setPen(Qt::NoPen);
  p.setBrush(scheme.dark ? QColor(0x1E, 0x1E, 0x22, 235) : QColor(255, 255, 255, 240));
  p.drawRoundedRect(QRectF(rect()), 8, 8);
  const QColor ink = scheme.dark ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21);
  paintLucideIcon(p, QRectF(8, 0, 20, height()), LucideIcon::route, ink, 16);
  p.setPen(ink);
  p.drawText(QRectF(34, 0, width() - 70, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  paintLucideIcon(p, closeRect(), LucideIcon::x, ink, 14);
}

void SimilarSessionsHighlightBanner::mouseReleaseEvent(QMouseEvent* event) {
  // Only the close square reacts; a click elsewhere on the banner does nothing here.
  if (event->button() == Qt::LeftButton && closeRect().contains(event->position())) clear();
}

NoPositionDataOverlay::NoPositionDataOverlay(QString message, LucideIcon icon, QWidget* parent)
    : QWidget(parent), message_(std::move(message)), icon_(icon) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Clicks, drags and the wheel reach the map below as if the message were not there.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoPositionDataOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintMapBox(p, QRectF(rect()));
  paintLucideIcon(p, QRectF(0, 14, width(), 48), icon_, Qt::white, 40);
  p.setPen(Qt::white);
  // Starts below the icon's band, which ends at y 62. At the size hint of 240 x 110 the text gets
  // 224 x 36 px and wraps within it.
  p.drawText(QRectF(8, 66, width() - 16, height() - 74), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, message_);
}

}  // namespace vadavuv::ui

#include "moc_map_overlays.cpp"
