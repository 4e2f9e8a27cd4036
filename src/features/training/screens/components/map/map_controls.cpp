/*
 * Builds the small translucent control boxes that lie over the map: zoom, full screen and two
 * dropdowns. A container paints the box and holds one child; the specialised controls derive from
 * it and pass their child to its constructor, then reach it again through child(). User input
 * leaves through the callbacks given at construction, and an empty callback makes a button inert.
 * The selectors translate between enum values and dropdown positions, so their list order and
 * index calculations must agree.
 */
#include "features/training/screens/components/map/map_controls.h"

#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {
// Shared by buttons and divider, so that the parts of a row have equal height.
constexpr int kButton = 32;
}

MapControlContainer::MapControlContainer(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  if (child_) {
    // Always a dark box over the map: its selects write in white whatever the theme.
    QPalette palette = child_->palette();
    // Changed on a copy of the child's own palette, so its other colours stay as they were.
    palette.setColor(QPalette::ButtonText, Qt::white);
    child_->setPalette(palette);
    // Adding the child to the layout makes this container its parent and owner, which is why
    // callers can create it without one.
    layout->addWidget(child_);
  }
}

void MapControlContainer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, 30), 1));
  p.setBrush(QColor(20, 20, 24, 190));
  // The half-pixel inset centres the 1 px outline on pixel centres. A box 36 px wide has its
  // outline from 0.5 to 35.5, inside the widget and not cut off at the edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

MapControlButton::MapControlButton(ui::LucideIcon icon, std::function<void()> onPressed, const QString& tooltip,
                                   QWidget* parent)
    : QWidget(parent), icon_(icon), onPressed_(std::move(onPressed)) {
  setFixedSize(kButton, kButton);
  setToolTip(tooltip);
  // Tests the member, not the parameter, which has already been moved from.
  setCursor(onPressed_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MapControlButton::click() {
  if (onPressed_) onPressed_();
}

void MapControlButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The highlight needs an action as well, so an inert button gives no response to a press.
  if (pressed_ && onPressed_) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
  }
  const QColor color = onPressed_ ? QColor(Qt::white) : QColor(255, 255, 255, 90);
  ui::paintLucideIcon(p, QRectF(rect()), icon_, color, 16);
}

void MapControlButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The base handler is not called, so the event stays accepted and Qt does not pass the press on
  // to the parent widget.
  pressed_ = true;
  update();
}

void MapControlButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt sends the release to the pressed widget even when the pointer has left it. Dragging off the
  // button before letting go therefore cancels the click.
  const bool inside = rect().contains(event->position().toPoint());
  pressed_ = false;
  update();
  // Comes last, so no member is used after the action has run.
  if (inside) click();
}

MapControlDivider::MapControlDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1, kButton); }

void MapControlDivider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Leaves 6 px free above and below: of the 32 px height, the line covers 20, from 6 to 26.
  p.fillRect(QRect(0, 6, 1, kButton - 12), QColor(255, 255, 255, 60));
}

MapZoomControls::MapZoomControls(std::function<void()> onZoomIn, std::function<void()> onZoomOut, QWidget* parent)
    : MapControlContainer(new QWidget, parent) {
  // The base class is already constructed, so child() returns the empty widget passed to it. The
  // row is 32 + 1 + 32 = 65 px wide, and the container's 2 px margins make the box 69 x 36.
  auto* row = new QHBoxLayout(child());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* zoomOut = new MapControlButton(ui::LucideIcon::minus, std::move(onZoomOut), l10n::uiText(l10n::SessionText::mapZoomOut), child());
  zoomOut->setObjectName(QStringLiteral("mapZoomOut"));
  auto* zoomIn = new MapControlButton(ui::LucideIcon::plus, std::move(onZoomIn), l10n::uiText(l10n::SessionText::mapZoomIn), child());
  zoomIn->setObjectName(QStringLiteral("mapZoomIn"));
  row->addWidget(zoomOut);
  row->addWidget(new MapControlDivider(child()));
  row->addWidget(zoomIn);
}

MapFullScreenButton::MapFullScreenButton(std::function<void()> onPressed, QWidget* parent)
    : MapControlContainer(new MapControlButton(ui::LucideIcon::maximize2, std::move(onPressed),
                                               l10n::uiText(l10n::SessionText::mapFullScreen)),
                          parent) {}

ZoomControls::ZoomControls(std::function<void(double)> onZoomIn, std::function<void(double)> onZoomOut,
                           std::function<void()> onFullScreen, bool showFullScreenButton, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // Wrapped just when the caller gave a callback. A lambda around an empty function would count as
  // an action: the button would look active, and pressing it would throw std::bad_function_call.
  std::function<void()> in, out;
  if (onZoomIn) in = [onZoomIn] { onZoomIn(1.0); };
  if (onZoomOut) out = [onZoomOut] { onZoomOut(1.0); };
  zoom_ = new MapZoomControls(in, out, this);
  row->addWidget(zoom_);
  // Otherwise fullScreen() stays null, which callers have to check.
  if (showFullScreenButton && onFullScreen) {
    fullScreen_ = new MapFullScreenButton(std::move(onFullScreen), this);
    row->addWidget(fullScreen_);
  }
}

TileStyleSelector::TileStyleSelector(TileStyle selectedStyle, std::function<void(TileStyle)> onChanged, QWidget* parent)
    : MapControlContainer(
          ui::makeVadavuvDropdownButton<TileStyle>(
              {TileStyle::dark, TileStyle::light}, selectedStyle, std::move(onChanged), l10n::uiText(l10n::SessionText::mapTileStyle),
              [](const TileStyle& s) { return s == TileStyle::dark ? l10n::uiText(l10n::SessionText::mapStyleDark) : l10n::uiText(l10n::SessionText::mapStyleLight); },
              std::nullopt, 120),
          parent) {}

ui::VadavuvDropdownButton* TileStyleSelector::dropdown() const {
  // The cast relies on the child being the dropdown made in the constructor.
  return static_cast<ui::VadavuvDropdownButton*>(child());
}

// The indices repeat the order of the list in the constructor, dark first; changing one means
// changing the other.
void TileStyleSelector::setSelectedStyle(TileStyle style) { dropdown()->setCurrentIndex(style == TileStyle::dark ? 0 : 1); }

IntensitySourceSelector::IntensitySourceSelector(IntensitySource selectedSource,
                                                 std::vector<IntensitySource> availableSources,
                                                 std::function<void(IntensitySource)> onChanged, QWidget* parent)
    : MapControlContainer(ui::makeVadavuvDropdownButton<IntensitySource>(
                              availableSources, selectedSource, std::move(onChanged), l10n::uiText(l10n::SessionText::mapIntensitySource),
                              [](const IntensitySource& s) { return intensitySourceLabel(s); }, std::nullopt, 120),
                          parent),
      sources_(std::move(availableSources)) {}

void IntensitySourceSelector::setSelectedSource(IntensitySource source) {
  const auto it = std::find(sources_.begin(), sources_.end(), source);
  // With {none, heartRate, altitude}, altitude gives index 2. A source that is not offered, such
  // as power, gives -1 instead of a position.
  dropdown()->setCurrentIndex(it == sources_.end() ? -1 : int(it - sources_.begin()));
}

ui::VadavuvDropdownButton* IntensitySourceSelector::dropdown() const {
  return static_cast<ui::VadavuvDropdownButton*>(child());
}

}  // namespace vadavuv::training

#include "moc_map_controls.cpp"
