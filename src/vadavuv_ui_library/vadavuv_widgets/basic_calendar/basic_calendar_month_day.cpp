/*
 * Draws one day of a month grid and opens a popup with the day's full content. The cell paints its
 * number, metric texts and tag counter itself, while sessions appear as small child widgets; one
 * layout function places both, so resizing and painting have to pass it the same inputs. A click
 * runs the caller's callback and then toggles the popup, a layer over the whole window that holds
 * the panel. The hovered row is stored in the cell, and rows read it back when they paint. The
 * layer belongs to the window, so the cell has to remove it.
 */
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_month_day.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/day_page_parts.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::ui {

namespace {

// Works on a copy, so theme colours passed in stay as they are; a runs from 0 to 1.
QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// Takes the family from the theme's small body text and replaces size and weight, so the cell
// follows the theme's typeface at its own sizes.
QFont pixelFont(int px, int weight = QFont::Normal) {
  QFont f = currentTheme().bodySmall.font();
  f.setPixelSize(px);
  f.setWeight(QFont::Weight(weight));
  return f;
}

struct MarkerSport {
  // Lower-case spellings, because markerSport lowers its input before comparing. The list's
  // backing array lives as long as the constant table it initialises; entries assigned at run time
  // would not have that.
  std::initializer_list<const char*> names;
  QRgb color;
  char16_t icon;
};
// Icons are raw code points of the icon font. Skiing and climbing share one and are told apart by
// colour. The looks in sport_type_icon.cpp are a separate table that does not follow changes made
// here.
const MarkerSport kMarkerSports[] = {
    {{"running", "run"}, 0xFF1E88E5, 0xE038},    {{"cycling", "bike", "biking"}, 0xFF43A047, 0xE1D2},
    {{"swimming", "swim"}, 0xFF00ACC1, 0xE283},  {{"walking", "walk"}, 0xFFFB8C00, 0xE3B9},
    {{"skiing", "ski"}, 0xFF8E24AA, 0xE231},     {{"climbing", "climb"}, 0xFF6D4C41, 0xE231},
    {{"strength", "weight"}, 0xFFE53935, 0xE3A1}, {{"yoga"}, 0xFFD81B60, 0xE2D3},
};
constexpr QRgb kOtherSportColor = 0xFF757575;
constexpr char16_t kOtherSportIcon = 0xE076;

// Compares whole names without regard to case: "RUN" matches, "trail run" does not and gives null.
// The result points into the constant table, so callers may keep it.
const MarkerSport* markerSport(const QString& sportType) {
  const QString key = sportType.toLower();
  for (const auto& sport : kMarkerSports)
    for (const char* name : sport.names)
      if (key == QLatin1String(name)) return &sport;
  return nullptr;
}

bool hasValue(const BasicCalendarMetric& m) {
  // A zero is a value and is shown; just an invalid or null variant, or the exact text "N/A",
  // counts as missing.
  if (!m.value.isValid() || m.value.isNull()) return false;
  // The calendar's loader writes "N/A" where a day has no value.
  return !(m.value.typeId() == QMetaType::QString && m.value.toString() == QLatin1String("N/A"));
}

constexpr int kPad = 3, kTopRow = 14, kMetricLine = 11, kMetricGap = 4, kMarkerGap = 1, kCounterHeight = 13;
constexpr int kPopupEntryWidth = BasicCalendarMonthDay::kPopupWidth + 2 * BasicCalendarMonthDay::kPopupMargin;

// Where the cell's parts go at its current size.
struct CellLayout {
  std::vector<QRect> metrics;
  std::vector<QRect> markers;
  QRect counter;
};

// Stacks three blocks below the day number: metric texts, markers, tag counter. An empty block
// takes no height, so the next one moves up. Nothing is limited at the bottom; the rectangles
// simply continue downwards.
CellLayout layoutCell(int width, const QStringList& metricTexts, int markerCount, const QString& counterText) {
  CellLayout out;
  int y = kPad + kTopRow + 1;
  const int right = width - kPad;
  const QFontMetrics fm(pixelFont(9));
  int x = kPad;
  for (const QString& t : metricTexts) {
    // One spare pixel for rounding, but no wider than the cell's inner width; a longer text is
    // elided when painted.
    const int w = std::min(fm.horizontalAdvance(t) + 1, right - kPad);
    // Wraps unless the item is first on its line, so an item too wide for the rest still gets a
    // place. With width 60, right is 57: a 30 pixel text sits at x 3, the next would span 37 to 67
    // and goes to x 3 one line lower, y 18 to 33.
    if (x > kPad && x + w > right) {
      x = kPad;
      y += kMetricLine + kMetricGap;
    }
    out.metrics.emplace_back(x, y, w, kMetricLine);
    x += w + kMetricGap;
  }
  // y is still the top of the last metric line here, so its height is added once, plus a 2 pixel
  // gap.
  if (!metricTexts.isEmpty()) y += kMetricLine + 2;
  x = kPad;
  for (int i = 0; i < markerCount; ++i) {
    if (x > kPad && x + SessionMarker::kSize > right) {
      x = kPad;
      y += SessionMarker::kSize + kMarkerGap;
    }
    out.markers.emplace_back(x, y, SessionMarker::kSize, SessionMarker::kSize);
    x += SessionMarker::kSize + kMarkerGap;
  }
  if (markerCount > 0) y += SessionMarker::kSize + 2;
  if (!counterText.isEmpty()) {
    // 4 + 9 + 2 makes the 15 pixels left of the number, the same offset paintEvent uses for the
    // text, so the two have to change together. A number 10 pixels wide gives 29.
    const int w = 4 + 9 + 2 + QFontMetrics(pixelFont(9, QFont::DemiBold)).horizontalAdvance(counterText) + 4;
    out.counter = QRect(kPad, y, std::min(w, right - kPad), kCounterHeight);
  }
  return out;
}

// The full-window layer under an open popup: a press anywhere outside the panel closes it and
// reaches nothing else.
class PopupLayer : public QWidget {
 public:
  PopupLayer(QWidget* window, std::function<void()> onPress) : QWidget(window), onPress_(std::move(onPress)) {
    setObjectName(QStringLiteral("calendarOverlayCatcher"));
    // Covers the window from its origin, so positions in the layer equal positions in the window.
    setGeometry(window->rect());
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Accepted before the callback, which closes the popup and schedules this layer for deletion.
    e->accept();
    if (onPress_) onPress_();
  }

 private:
  std::function<void()> onPress_;
};

// The raised panel: a rounded surface with the date strip painted behind the title; presses on it
// stay in it.
class PopupPanel : public QWidget {
 public:
  explicit PopupPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarDayPopup"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);
  }
  // The title label, set by showOverlay; its height decides how far the tinted strip reaches. Null
  // means no strip.
  QWidget* strip = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = currentTheme().colorScheme;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(shape);
    // Falls back to the plain surface colour in a theme that defines no raised one. The clip set
    // above rounds the corners of this fill and the strip.
    p.fillRect(rect(), scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface);
    if (strip) p.fillRect(QRect(0, 0, width(), strip->geometry().bottom() + 1), alpha(scheme.primary, 0.1));
    // A dark theme's raised surface is close to the page: an outline keeps the panel apart.
    p.setClipping(false);
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
  // Without this the press would travel up to the layer, which would close the popup.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& name, const QFont& font) {
  auto* l = new QLabel(text, parent);
  // Names come from data, so markup in them is shown as typed; by default QLabel would detect and
  // render it.
  l->setTextFormat(Qt::PlainText);
  l->setObjectName(name);
  l->setFont(font);
  return l;
}

}  // namespace

QColor sessionMarkerColor(const QString& sportType) {
  const auto* sport = markerSport(sportType);
  return QColor::fromRgba(sport ? sport->color : kOtherSportColor);
}

LucideIcon sessionMarkerIcon(const QString& sportType) {
  const auto* sport = markerSport(sportType);
  // The cast holds for code points without an enumerator too, since LucideIcon has a fixed 16-bit
  // type.
  return static_cast<LucideIcon>(sport ? sport->icon : kOtherSportIcon);
}

int totalTagCount(const std::vector<CalendarSession>& sessions) {
  int n = 0;
  // Tags are added up per session, so one carried by two sessions counts twice.
  for (const auto& s : sessions) n += static_cast<int>(s.richTags.size());
  return n;
}

// With limit 4, the values 5, N/A, 7, N/A, 9 give two texts, for 5 and 7: the fifth is not looked
// at to fill the gaps.
QStringList compactMetricTexts(const std::vector<BasicCalendarMetric>& metrics, int limit) {
  QStringList out;
  // The first `limit` are taken before the empty ones are dropped.
  for (int i = 0; i < std::min<int>(limit, static_cast<int>(metrics.size())); ++i)
    if (hasValue(metrics[std::size_t(i)])) out << WrappedMetricDisplay::valueText(metrics[std::size_t(i)]);
  return out;
}

// Works out where the popup goes, in the overlay's coordinates. a and c are offsets from the
// cell's corner; the result is the corner of the area around the panel, and showOverlay adds
// kPopupMargin to reach the panel itself.
QPoint dayPopupPosition(const QRect& cell, const QSize& window, const QPoint& overlayOrigin) {
  const int x = cell.x(), y = cell.y(), w = cell.width(), h = cell.height();
  const int W = window.width(), H = window.height(), ox = overlayOrigin.x(), oy = overlayOrigin.y();
  constexpr int panelW = BasicCalendarMonthDay::kPopupWidth, panelH = BasicCalendarMonthDay::kPopupMinHeight;
  int a = w + 4;
  // The right side is preferred; if the panel would come closer than 8 pixels to the window's
  // right edge, it goes to the left of the cell.
  if (x + w + 4 + panelW > W - 8) a = -(panelW + 4);
  int c = -h;
  // Normally one cell height above the cell's top, otherwise one below: with h = 80, y = 100
  // leaves 20 and stays above, while y = 60 gives -20 and goes below.
  if (y - h < 8) c = h;
  // Moves the panel up by exactly the overhang: ending 30 pixels below H - 8, it rises by 30. The
  // height used is the minimum, as the real one is not known here.
  if (y + c + panelH > H - 8) c -= (y + c + panelH) - (H - 8);
  // The final clamp keeps a 2 pixel border. The inner max matters in a small window, where the
  // upper bound could fall below 2 and std::clamp requires ordered bounds.
  const int left = std::clamp(x - ox + a - 6, 2, std::max(2, W - ox - panelW - 12 - 2));
  const int top = std::clamp(y - oy + c - 6, 2, std::max(2, H - oy - panelH - 12 - 2));
  return {left, top};
}

// ---- the marker ----------------------------------------------------------------------------

SessionMarker::SessionMarker(CalendarSession session, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("sessionMarker"));
  setFixedSize(kSize, kSize);
  setToolTip(session_.title);
}

void SessionMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = color();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (isFilled()) {
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(c, 0.3));
    p.drawRoundedRect(box, 3, 3);
  } else if (isOutlined()) {
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 3, 3);
  }
  paintLucideIcon(p, QRectF(rect()), icon(), c, 12);
}

// Taken here so that the press does not pass on to the cell, as an ignored one would.
void SessionMarker::mousePressEvent(QMouseEvent* e) { e->accept(); }

void SessionMarker::mouseReleaseEvent(QMouseEvent* e) {
  // The marker's own tap; the day's popup stays as it is.
  e->accept();
  // Dragging off the marker before letting go cancels the tap.
  if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
}

// ---- a popup row ---------------------------------------------------------------------------

DayPopupSessionRow::DayPopupSessionRow(BasicCalendarMonthDay* cell, int index, QWidget* parent)
    : QWidget(parent), cell_(cell), index_(index) {
  setObjectName(QStringLiteral("calendarDayPopupSession"));
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // title() already reads cell_ and index_, so both have to be set by the initialiser list, and
  // the index has to be valid for the cell's sessions.
  setToolTip(title());
}

QString DayPopupSessionRow::title() const { return cell_->daySessions()[std::size_t(index_)].title; }

// The cell holds the state, so at most one row is lit at a time.
bool DayPopupSessionRow::isHighlighted() const { return cell_->hoveredSessionIndex() == index_; }

QSize DayPopupSessionRow::sizeHint() const { return {BasicCalendarMonthDay::kPopupWidth, 28}; }

void DayPopupSessionRow::enterEvent(QEnterEvent*) { cell_->setHoveredSessionIndex(index_); }

void DayPopupSessionRow::leaveEvent(QEvent*) {
  // Clears the index only while it is still this row's, so a neighbour that has already taken the
  // highlight keeps it.
  if (isHighlighted()) cell_->setHoveredSessionIndex(std::nullopt);
}

void DayPopupSessionRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = currentTheme().colorScheme;
  const bool lit = isHighlighted();
  if (lit) p.fillRect(rect(), alpha(scheme.primary, 0.1));
  // The fitness icon.
  paintLucideIcon(p, QRectF(8, 0, 16, height()), LucideIcon::dumbbell, scheme.primary, 14);
  const QFont f = pixelFont(12, lit ? QFont::DemiBold : QFont::Normal);
  p.setFont(f);
  p.setPen(scheme.onSurface);
  const QRect text(30, 0, width() - 38, height());
  // Measured with the same font it is drawn in, since the bolder highlighted text is wider and may
  // need an earlier cut. The text keeps 8 pixels free on the right: at width 300 it runs from 30
  // to 292.
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(title(), Qt::ElideRight, text.width()));
}

// ---- the cell ------------------------------------------------------------------------------

BasicCalendarMonthDay::BasicCalendarMonthDay(QDate dayDate, std::vector<CalendarSession> daySessions,
                                             std::optional<std::vector<BasicCalendarMetric>> dayMetrics,
                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      dayDate_(dayDate),
      daySessions_(std::move(daySessions)),
      dayMetrics_(std::move(dayMetrics)),
      onTap_(std::move(onTap)),
      today_(QDate::currentDate()) {
  setObjectName(QStringLiteral("monthDay_") + dayDate_.toString(Qt::ISODate));
  setCursor(Qt::PointingHandCursor);
  more_ = new QToolButton(this);
  more_->setObjectName(QStringLiteral("monthDayMore"));
  more_->setAutoRaise(true);
  more_->setCursor(Qt::PointingHandCursor);
  more_->setFont(lucideFont(12));
  more_->setText(lucideGlyph(LucideIcon::ellipsis));
  more_->setFixedSize(kTopRow, kTopRow);
  more_->setFocusPolicy(Qt::NoFocus);
  QPalette pal = more_->palette();
  pal.setColor(QPalette::ButtonText, alpha(currentTheme().colorScheme.onSurface, 0.6));
  more_->setPalette(pal);
  // The button opens the popup without running onTap_, unlike a click on the cell.
  connect(more_, &QToolButton::clicked, this, [this] { toggleOverlay(); });
  // Later sessions get no marker but still have a row in the popup. The empty callback makes a
  // marker's tap do nothing.
  for (int i = 0; i < std::min<int>(kMaxMarkers, static_cast<int>(daySessions_.size())); ++i)
    markers_.push_back(new SessionMarker(daySessions_[std::size_t(i)], [] {}, this));
}

// The layer is the window's child and would outlive the cell, with a press callback and rows that
// still point to it.
BasicCalendarMonthDay::~BasicCalendarMonthDay() {
  // No press of the layer is under way here: it goes at once.
  delete layer_.data();
}

void BasicCalendarMonthDay::setToday(const QDate& today) {
  today_ = today;
  update();
}

QString BasicCalendarMonthDay::tagCountText() const {
  const int n = totalTagCount(daySessions_);
  // Sessions with 2 and 1 tags give "+3". With no tags the text is empty, which tells the layout
  // and the painting to leave the counter out.
  return n > 0 ? QStringLiteral("+") + QString::number(n) : QString();
}

QStringList BasicCalendarMonthDay::metricTexts() const {
  return dayMetrics_ ? compactMetricTexts(*dayMetrics_, 4) : QStringList{};
}

void BasicCalendarMonthDay::resizeEvent(QResizeEvent*) {
  more_->move(width() - kPad - kTopRow, kPad);
  const CellLayout at = layoutCell(width(), metricTexts(), static_cast<int>(markers_.size()), tagCountText());
  // Markers are child widgets and need real geometry; the painted parts are placed by the same
  // layout call in paintEvent. The layout returns one rectangle per marker, so the indices match.
  for (std::size_t i = 0; i < markers_.size(); ++i) markers_[i]->setGeometry(at.markers[i]);
}

void BasicCalendarMonthDay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = currentTheme().colorScheme;
  // Inset by half of the widest pen, 1.5, so that today's outline stays inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  if (isToday()) {
    p.setPen(QPen(scheme.secondary, 1.5));
    p.setBrush(alpha(scheme.primary, 0.1));
  } else {
    p.setPen(QPen(alpha(scheme.outlineVariant, 0.3), 0.5));
    p.setBrush(isFuture() ? QBrush(alpha(scheme.onSurface, 0.05)) : QBrush(Qt::NoBrush));
  }
  p.drawRoundedRect(box, 4, 4);

  p.setFont(pixelFont(10, isToday() ? QFont::Bold : QFont::Normal));
  p.setPen(isToday() ? scheme.primary : isFuture() ? alpha(scheme.onSurface, 0.5) : scheme.onSurface);
  p.drawText(QRect(kPad + 1, kPad, width() - 2 * kPad - kTopRow, kTopRow), Qt::AlignLeft | Qt::AlignVCenter,
             QString::number(dayDate_.day()));

  const QStringList metrics = metricTexts();
  const QString counter = tagCountText();
  const CellLayout at = layoutCell(width(), metrics, static_cast<int>(markers_.size()), counter);
  const QFont small = pixelFont(9);
  p.setFont(small);
  p.setPen(alpha(scheme.onSurface, 0.75));
  for (int i = 0; i < metrics.size(); ++i)
    p.drawText(at.metrics[std::size_t(i)], Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(metrics[i], Qt::ElideRight, at.metrics[std::size_t(i)].width()));
  if (!counter.isEmpty()) {
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(scheme.secondary, 0.2));
    p.drawRoundedRect(QRectF(at.counter), 4, 4);
    paintLucideIcon(p, QRectF(at.counter.left() + 3, at.counter.top(), 10, at.counter.height()), LucideIcon::tag,
                    scheme.secondary, 9);
    const QFont bold = pixelFont(9, QFont::DemiBold);
    p.setFont(bold);
    p.setPen(scheme.secondary);
    p.drawText(at.counter.adjusted(15, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, counter);
  }
}

void BasicCalendarMonthDay::mouseReleaseEvent(QMouseEvent* e) {
  // A release outside the cell or from another button is left alone, so a drag away cancels the
  // click.
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  // The callback comes first, so the caller's reaction to the tap is done before the popup opens
  // or closes.
  if (onTap_) onTap_();
  toggleOverlay();
}

void BasicCalendarMonthDay::toggleOverlay() {
  if (isOverlayOpen_) {
    closeOverlay();
  } else {
    openOverlay();
  }
}

void BasicCalendarMonthDay::openOverlay() {
  if (isOverlayOpen_) return;
  // Set before the popup is built, so the day counts as open even when showOverlay returns early.
  isOverlayOpen_ = true;
  update();
  showOverlay();
}

void BasicCalendarMonthDay::closeOverlay() {
  // Makes a repeated close harmless, for instance a press on the layer after the popup has been
  // closed.
  if (!isOverlayOpen_) return;
  isOverlayOpen_ = false;
  update();
  removeOverlay();
}

void BasicCalendarMonthDay::setHoveredSessionIndex(std::optional<int> index) {
  if (hoveredSessionIndex_ == index) return;
  hoveredSessionIndex_ = index;
  // Every row is repainted, as the old and the new one both change. Without a popup the index is
  // just stored.
  if (panel_)
    for (auto* row : panel_->findChildren<DayPopupSessionRow*>()) row->update();
}

void BasicCalendarMonthDay::showOverlay() {
  // Without a laid-out cell or window the day counts as open with no popup; the next toggle
  // only clears the flag.
  QWidget* win = window();
  // window() returns the cell itself when it has no parent; there is then no larger area to lay a
  // popup over.
  if (!win || win == this || !isVisible() || width() <= 0 || height() <= 0) return;
  auto* layer = new PopupLayer(win, [this] { closeOverlay(); });
  auto* panel = new PopupPanel(layer);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* title = plainLabel(dayDate_.toString(QStringLiteral("yyyy-MM-dd")), panel, QStringLiteral("calendarDayPopupTitle"),
                           pixelFont(13, QFont::Bold));
  title->setContentsMargins(12, 8, 12, 8);
  // The panel paints its strip down to this label's lower edge.
  panel->strip = title;
  column->addWidget(title);
  auto* scroll = new QScrollArea(panel);
  scroll->setObjectName(QStringLiteral("calendarDayPopupScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  QWidget* content = buildExpandedContent(scroll);
  content->setAutoFillBackground(false);
  // setWidget needs the content's layout to be in place, which buildExpandedContent has seen to;
  // from here on the scroll area owns the content.
  scroll->setWidget(content);
  column->addWidget(scroll, 1);

  // At most 70 percent of the window's height, 700 for 1000, but not below the minimum, which
  // keeps the bounds of the clamp in order. Taller content scrolls.
  const int maxHeight = std::max(int(0.7 * win->height()), kPopupMinHeight);
  const int wanted = title->sizeHint().height() + content->sizeHint().height();
  const int height = std::clamp(wanted, kPopupMinHeight, maxHeight);
  // The cell's corner is mapped to window coordinates, which the layer shares.
  const QPoint entry = dayPopupPosition(QRect(mapTo(win, QPoint(0, 0)), size()), win->size());
  panel->setGeometry(entry.x() + kPopupMargin, entry.y() + kPopupMargin, kPopupWidth, height);
  // Shown after the panel is complete, so the children appear with it; raise() puts it above the
  // window's other widgets.
  layer->show();
  layer->raise();
  layer_ = layer;
  panel_ = panel;
}

// Builds the popup's scrolling part: all metrics, including those without a value, then a divider,
// then one row per session or a line saying there are none. The cell's own limits on metrics and
// markers do not apply here.
QWidget* BasicCalendarMonthDay::buildExpandedContent(QWidget* parent) {
  auto* content = new QWidget(parent);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 4, 0, 6);
  column->setSpacing(0);
  if (dayMetrics_ && !dayMetrics_->empty()) {
    for (const auto& m : *dayMetrics_) {
      auto* row = new QWidget(content);
      row->setObjectName(QStringLiteral("calendarDayPopupMetric"));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(12, 3, 12, 3);
      auto* name = plainLabel(m.name, row, QStringLiteral("calendarDayPopupMetricName"), pixelFont(12));
      auto* value = plainLabel(hasValue(m) ? WrappedMetricDisplay::valueText(m) : QStringLiteral("N/A"), row,
                               QStringLiteral("calendarDayPopupMetricValue"), pixelFont(12, QFont::Bold));
      // Ignored drops the name's wanted width, so a long name is cut instead of pushing the value
      // out of the fixed-width panel.
      name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      line->addWidget(name, 1);
      line->addWidget(value);
      column->addWidget(row);
    }
    auto* divider = new QFrame(content);
    divider->setObjectName(QStringLiteral("calendarDayPopupDivider"));
    divider->setFixedHeight(1);
    // The frame has no shape of its own; the filled background, in the colour set below, is the
    // line.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, currentTheme().colorScheme.outlineVariant);
    divider->setPalette(pal);
    column->addSpacing(4);
    column->addWidget(divider);
    column->addSpacing(4);
  }
  if (daySessions_.empty()) {
    auto* none = plainLabel(l10n::uiText(l10n::CommonText::calendarNoSessions), content, QStringLiteral("calendarDayPopupNoSessions"), pixelFont(12));
    none->setContentsMargins(12, 6, 12, 6);
    column->addWidget(none);
  }
  for (int i = 0; i < static_cast<int>(daySessions_.size()); ++i) column->addWidget(new DayPopupSessionRow(this, i, content));
  // Takes up the spare height of a panel held at its minimum, so the rows stay together at the
  // top.
  column->addStretch(1);
  return content;
}

void BasicCalendarMonthDay::removeOverlay() {
  // Reset so that the next popup opens without a highlighted row.
  hoveredSessionIndex_.reset();
  if (layer_) {
    // Hidden at once; deleted once the press that closed it has been delivered.
    layer_->hide();
    layer_->deleteLater();
  }
  // Cleared now, because the deletion comes later and a popup opened in between must not be mixed
  // up with the old one.
  layer_ = nullptr;
  panel_ = nullptr;
}

}  // namespace vadavuv::ui

#include "moc_basic_calendar_month_day.cpp"
