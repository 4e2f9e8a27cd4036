/*
 * Builds a dashboard tile's frame: a card with title, separator and content, or the bare content
 * for views that draw their own surface. A new spec goes through WidgetTileNotifier, whose signal
 * starts rebuild; this fetches the controller and replaces the whole body. Sizes come from
 * tileFrameMetrics and are worked out again on each resize, after which applyTitle fits the title
 * to its width. Tiny tiles hide the title row and show it in an overlay while the pointer is over
 * them.
 */
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/card/vadavuv_platform_card.h"
#include "features/home/dashboard_widget/vadavuv_widget_content.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::home {

using ui::components::AbstractVadavuvWidgetController;

WidgetTileNotifier::WidgetTileNotifier(ui::VadavuvWidgetSpecV2 spec, QObject* parent)
    : QObject(parent), spec_(std::move(spec)) {}

void WidgetTileNotifier::updateWidget(const ui::VadavuvWidgetSpecV2& spec) {
  // An equal spec sends no signal, which spares the tile a full rebuild.
  if (spec == spec_) return;
  spec_ = spec;
  Q_EMIT changed();
}

// Works out the frame sizes from the view and the height on offer. A missing or infinite height
// counts as unbounded and is treated as 200, which is just not compact. A chart tile of 190 is
// compact with padding 2, margin 1 and a 12 pixel title, yet still above 180, so it gets a divider
// 2 high. A non-chart tile of 300 gets padding 8, margin 4, an 18 pixel title and a divider 16
// high.
TileFrameMetrics tileFrameMetrics(ui::WidgetView view, std::optional<double> offeredHeight) {
  TileFrameMetrics m;
  m.bounded = offeredHeight.has_value() && std::isfinite(*offeredHeight);
  m.height = m.bounded ? *offeredHeight : 200;
  m.graphView = widgetKind(view).chartFrame;
  m.compact = m.height < 200;
  m.tiny = m.height < 120;
  if (m.compact) {
    m.padding = m.graphView ? 2 : 4;
    m.margin = m.graphView ? 1 : 2;
    m.titleFontSize = m.graphView ? 12 : 14;
  } else {
    m.padding = m.graphView ? 4 : 8;
    m.margin = m.graphView ? 2 : 4;
    m.titleFontSize = m.graphView ? 16 : 18;
  }
  if (!m.graphView && m.height > 150) {
    m.separator = TileFrameMetrics::Separator::divider;
    m.separatorHeight = 16;
  } else if (m.graphView && m.height > 180) {
    m.separator = TileFrameMetrics::Separator::divider;
    // Charts tie the separator to their small padding, which leaves more height for the plot than
    // the fixed 16 of other views.
    m.separatorHeight = m.padding;
  } else if (m.graphView) {
    m.separator = TileFrameMetrics::Separator::gap;
    m.separatorHeight = m.padding / 4;
  } else {
    m.separator = TileFrameMetrics::Separator::gap;
    m.separatorHeight = m.padding / 2;
  }
  return m;
}

// Breaks a title at spaces into at most three lines that fit `room` pixels. If only "Weekly
// running" fits out of "Weekly running distance", the result is that line and then "distance". A
// title that fits is returned untouched, while a broken one loses repeated spaces.
QString tileTitleLines(const QFontMetrics& metrics, const QString& title, int room) {
  if (metrics.horizontalAdvance(title) <= room) return title;
  // A long title takes more lines rather than losing its end; only past the third is it cut.
  constexpr int kMaxLines = 3;
  const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList lines;
  int taken = 0;
  // Fills whole lines up to the second. Each round takes at least one word or leaves the loop, so
  // it always ends.
  while (taken < words.size() && lines.size() < kMaxLines - 1) {
    QString line;
    for (; taken < words.size(); ++taken) {
      const QString next = line.isEmpty() ? words[taken] : line + QLatin1Char(' ') + words[taken];
      if (metrics.horizontalAdvance(next) > room) break;
      line = next;
    }
    if (line.isEmpty()) break;  // a word wider than the room: cut below
    lines << line;
  }
  // All words left over share the last line, and it is cut only if they do not fit. When the very
  // first word is too wide, this is the only line.
  if (taken < words.size()) lines << metrics.elidedText(words.mid(taken).join(QLatin1Char(' ')), Qt::ElideRight, room);
  return lines.join(QLatin1Char('\n'));
}

namespace {

// A hairline across the middle of its height, or nothing (a gap).
class Separator : public QWidget {
 public:
  explicit Separator(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }
  void set(bool line, int height) {
    // The repaint is asked for here because a change from line to gap at the same height causes no
    // resize.
    line_ = line;
    setFixedHeight(std::max(0, height));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!line_) return;
    QPainter p(this);
    // Centres the one pixel band: at height 16 it runs from 7.5 to 8.5.
    p.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), ui::currentTheme().colorScheme.outlineVariant);
  }

 private:
  bool line_ = true;
};

}  // namespace

// The title of a tiny tile, floating over its content while the pointer is over the tile.
class VadavuvWidgetWidget::OverlayHeader : public QWidget {
 public:
  explicit OverlayHeader(QWidget* parent) : QWidget(parent) {
    // The pointer passes through to the widgets below, so the floating title takes no clicks or
    // hover from the content.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("tileOverlayHeader"));
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    QFont font = ui::currentTheme().titleMedium.font();
    font.setPixelSize(14);
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 230));
    label_->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(label_);
    setMaximumWidth(200);
    effect_ = new QGraphicsOpacityEffect(this);
    // Starts fully transparent and hidden, so the first hover fades in from nothing.
    effect_->setOpacity(0);
    setGraphicsEffect(effect_);
    fade_ = new QPropertyAnimation(effect_, "opacity", this);
    fade_->setDuration(200);
    hide();
  }

  void setTitle(const QString& title) {
    title_ = title;
    // The 24 is the left and right layout margin of 12 each, which leaves 176 pixels for text
    // within the maximum width of 200. title_ keeps the uncut text.
    label_->setText(label_->fontMetrics().elidedText(title, Qt::ElideRight, 200 - 24));
    adjustSize();
  }
  QString title() const { return title_; }

  void setHovered(bool hovered) {
    // Must be shown before the fade, as the overlay is hidden while not in use.
    if (hovered) show();
    fade_->stop();
    // Starting from the present opacity lets a fade that is cut short turn round without a jump.
    fade_->setStartValue(effect_->opacity());
    fade_->setEndValue(hovered ? 1.0 : 0.0);
    if (!hovered) QObject::connect(fade_, &QPropertyAnimation::finished, this, &QWidget::hide, Qt::SingleShotConnection);
    fade_->start();
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, QColor(0, 0, 0, 77));
  }

 private:
  QLabel* label_;
  QString title_;
  QGraphicsOpacityEffect* effect_;
  QPropertyAnimation* fade_;
};

VadavuvWidgetWidget::VadavuvWidgetWidget(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                                         ui::VadavuvWidgetSpecV2 widgetSpec,
                                         bool isFullScreen, std::optional<QString> controllerTag, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      controllers_(controllers),
      isFullScreen_(isFullScreen),
      controllerTag_(std::move(controllerTag)),
      tileNotifier_(new WidgetTileNotifier(std::move(widgetSpec), this)) {
  setObjectName(QStringLiteral("vadavuvWidgetWidget"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  // From here on a new spec reaches the tile through this signal; outer_ has to exist by then
  // because rebuild adds the body to it.
  connect(tileNotifier_, &WidgetTileNotifier::changed, this, &VadavuvWidgetWidget::rebuild);
  metrics_ = tileFrameMetrics(widgetSpec.view(), std::nullopt);
  rebuild();
}

VadavuvWidgetWidget::~VadavuvWidgetWidget() = default;

void VadavuvWidgetWidget::setWidgetSpec(const ui::VadavuvWidgetSpecV2& spec) { tileNotifier_->updateWidget(spec); }

const ui::VadavuvWidgetSpecV2& VadavuvWidgetWidget::widgetSpec() const { return tileNotifier_->widgetSpec(); }

// Without a tag of its own the tile uses the spec's id, so a spec with another id also asks for
// another controller.
QString VadavuvWidgetWidget::controllerTag() const { return controllerTag_.value_or(widgetSpec().id); }

void VadavuvWidgetWidget::rebuild() {
  const ui::VadavuvWidgetSpecV2& spec = widgetSpec();
  // The title listener on the former controller is dropped before controller_ changes, so that
  // controller can no longer set this tile's title.
  specSubscription_.reset();
  controller_ = getOrCreateWidgetControllerForSpec(services_, controllers_, spec, controllerTag());

  if (body_) {
    outer_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  // The old child widgets are only queued for deletion, so these pointers would soon dangle. They
  // also stay null for a body without a card, and applyTitle, applyMetrics, eventFilter and
  // setHovered rely on that to do nothing.
  body_ = nullptr;
  card_ = nullptr;
  title_ = nullptr;
  separator_ = nullptr;
  overlay_ = nullptr;

  if (!viewHasTileController(spec.view())) {
    // Notes, recent cards and the performance view draw their own surface.
    content_ = new VadavuvWidgetContent(services_, controllers_, spec, isFullScreen_, std::nullopt, this);
    body_ = content_;
    outer_->addWidget(body_);
    return;
  }

  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new QLabel(column);
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("tileTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setTextFormat(Qt::PlainText);
  // The label gets its width after the tile's own resize: elide again when it does.
  title_->installEventFilter(this);
  separator_ = new Separator(column);
  content_ = new VadavuvWidgetContent(services_, controllers_, spec, isFullScreen_, controllerTag_, column);
  layout->addWidget(title_);
  layout->addWidget(separator_);
  // The stretch of 1 gives the content the height that title and separator leave over.
  layout->addWidget(content_, 1);

  card_ = new ui::components::VadavuvPlatformCard(column, metrics_.padding, metrics_.margin, false, this);
  card_->setObjectName(QStringLiteral("tileCard"));
  overlay_ = new OverlayHeader(column);
  body_ = card_;
  outer_->addWidget(body_);

  if (controller_) {
    // The title follows the controller's document, so an update shows at once.
    specSubscription_ = std::make_unique<ui::components::Subscription>(
        controller_->spec.listen([this](const ui::VadavuvWidgetSpecV2&) { applyTitle(); }));
  }
  // The card was made with the metrics of the last measurement, perhaps for another view; this
  // sets those of the present view and height, and fills in the title.
  applyMetrics();
}

ui::VadavuvWidgetSpecV2 VadavuvWidgetWidget::titleSource() const {
  // The controller's spec comes first because it can change without a rebuild of this tile.
  return controller_ ? controller_->spec() : widgetSpec();
}

void VadavuvWidgetWidget::applyTitle() {
  // Title, separator and overlay are created together in rebuild, so this one check covers all
  // three.
  if (!title_) return;
  const ui::VadavuvWidgetSpecV2 source = titleSource();
  const bool show = !metrics_.tiny && !source.layout.hideHeader;
  QFont font = ui::currentTheme().titleMedium.font();
  font.setPixelSize(metrics_.titleFontSize);
  title_->setFont(font);
  title_->setContentsMargins(metrics_.padding, metrics_.padding, metrics_.padding, metrics_.padding);
  // The label's own margins take the padding on both sides: a width of 200 with padding 8 leaves
  // 184 for text. Before the label has a usable width the room is 0 and the full title is set; the
  // resize filter then fits it.
  const int room = std::max(0, title_->width() - 2 * metrics_.padding);
  title_->setText(room > 0 ? tileTitleLines(title_->fontMetrics(), source.title, room) : source.title);
  // The tooltip holds the title without line breaks or cuts, and shownTitle reads it back from
  // here.
  title_->setToolTip(source.title);
  title_->setVisible(show);
  static_cast<Separator*>(separator_)
      ->set(metrics_.separator == TileFrameMetrics::Separator::divider, metrics_.separatorHeight);
  separator_->setVisible(show);
  overlay_->setTitle(source.title);
  overlay_->move(8, 8);
  // A tile that has grown past tiny shows its title row again, so an overlay left from a hover has
  // to go.
  if (!metrics_.tiny) overlay_->hide();
}

void VadavuvWidgetWidget::applyMetrics() {
  // Measured before the card check, so metrics_ follows the height for tiles without a card too.
  metrics_ = tileFrameMetrics(widgetSpec().view(), double(height()));
  if (!card_) return;
  card_->setMargin(metrics_.margin);
  card_->setPadding(metrics_.padding);
  applyTitle();
}

QString VadavuvWidgetWidget::shownTitle() const { return title_ ? title_->toolTip() : QString(); }

int VadavuvWidgetWidget::separatorHeight() const {
  // isHidden tells whether the separator itself was hidden, so its height also counts while the
  // tile's window is not on screen yet.
  return separator_ && !separator_->isHidden() ? separator_->height() : 0;
}

void VadavuvWidgetWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyMetrics();
}

bool VadavuvWidgetWidget::eventFilter(QObject* watched, QEvent* event) {
  // Only watches the label: the event is passed on, so its normal handling still takes place. A
  // replaced label no longer equals title_ and is ignored.
  if (watched == title_ && event->type() == QEvent::Resize) applyTitle();
  return QWidget::eventFilter(watched, event);
}

void VadavuvWidgetWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHovered(true);
}

void VadavuvWidgetWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHovered(false);
}

void VadavuvWidgetWidget::setHovered(bool hovered) {
  hovered_ = hovered;
  // Larger tiles already show their title in the column, so hovering them changes nothing but
  // hovered_.
  if (overlay_ && metrics_.tiny) overlay_->setHovered(hovered);
}

}  // namespace vadavuv::home

#include "moc_vadavuv_widget_widget.cpp"
