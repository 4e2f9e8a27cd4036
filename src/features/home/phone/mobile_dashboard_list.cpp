/*
 * Shows the dashboard's widgets as one scrolling column on a phone. Layout notifications are
 * gathered into one deferred rebuild(), which compares a snapshot (loading, editing, widgets in
 * order) with the last one built and leaves the tiles alone when nothing differs. Drags on the
 * reorder pill and taps on the size pill go to the controller's widget edits, not to the tiles. A
 * width change recomputes frame heights in place and the copy overlay's state toggles a highlight,
 * so neither needs a rebuild. A pull from the top runs the refresh callback.
 */
#include "features/home/phone/mobile_dashboard_list.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/assistant/overlay_manager.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// Sorts a stored height into a band: up to 2 is compact, 3 and 4 are normal, 5 and more are tall.
// A widget without a stored height counts as normal.
MobileResizePreset mobilePresetForHeight(std::optional<qint64> h) {
  if (!h) return MobileResizePreset::normal;
  if (*h <= 2) return MobileResizePreset::compact;
  if (*h <= 4) return MobileResizePreset::normal;
  return MobileResizePreset::tall;
}

// The height written back for a preset lies in that preset's own band (2, 4, 6), so
// mobilePresetForHeight() reads the same preset again. Keep the two in step, or cycling the size
// would skip or stick.
qint64 mobilePresetHeight(MobileResizePreset p) {
  switch (p) {
    case MobileResizePreset::compact:
      return 2;
    case MobileResizePreset::normal:
      return 4;
    case MobileResizePreset::tall:
      return 6;
  }
  return 4;
}

QString mobilePresetLabel(MobileResizePreset p) {
  switch (p) {
    case MobileResizePreset::compact:
      return l10n::uiText(l10n::HomeText::homeSizeCompact);
    case MobileResizePreset::normal:
      return l10n::uiText(l10n::HomeText::homeSizeNormal);
    case MobileResizePreset::tall:
      return l10n::uiText(l10n::HomeText::homeSizeTall);
  }
  return {};
}

MobileResizePreset nextMobilePreset(MobileResizePreset p) {
  switch (p) {
    case MobileResizePreset::compact:
      return MobileResizePreset::normal;
    case MobileResizePreset::normal:
      return MobileResizePreset::tall;
    case MobileResizePreset::tall:
      return MobileResizePreset::compact;
  }
  return MobileResizePreset::normal;
}

bool mobileFrameSupportsResize(ui::WidgetView v) { return widgetKind(v).phoneFrame.resizable; }

int mobileFrameHeight(ui::WidgetView v, MobileResizePreset p, int width) {
  const WidgetPhoneFrame& frame = widgetKind(v).phoneFrame;
  // Indexed by the preset's numeric value, so the order of the heights has to match the order of
  // the enum.
  const double height = frame.heights[std::size_t(p)];
  // With widthShares the entry is a factor of the width: 0.5 at a width of 366 gives 183.
  // Otherwise it is the height in pixels and the width plays no part.
  return frame.widthShares ? int(std::lround(width * height)) : int(height);
}

// Tries three sources in order: the kind's own height function if the frame is not resizable, then
// the height the tile asks for at this width, then the preset table. Without a tile, or when the
// tile wants 0 or less, the table decides.
int mobileFrameHeight(const ui::VadavuvWidgetSpecV2& spec, MobileResizePreset p, int width, const QWidget* tile) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  const WidgetPhoneFrame& frame = kind.phoneFrame;
  if (kind.phoneHeight && !frame.resizable) return int(kind.phoneHeight(spec));
  if (frame.byContent[1] > 0 && tile && tile->hasHeightForWidth()) {
    const int wanted = tile->heightForWidth(width);
    // With bounds of 120 and 400, a tile that wants 500 gets 400 and one that wants 90 gets 120.
    if (wanted > 0) return std::clamp(wanted, int(frame.byContent[0]), int(frame.byContent[1]));
  }
  return mobileFrameHeight(spec.view(), p, width);
}

namespace {

QColor green() { return ui::currentTheme().isDark() ? QColor(0x69, 0xF0, 0xAE) : QColor(0x38, 0x8E, 0x3C); }

// A black, fully rounded pill with a green border: the "Reorder" handle and the "Size" switch.
class Pill : public QWidget {
 public:
  Pill(ui::LucideIcon icon, QString text, QString value, QWidget* parent)
      : QWidget(parent), icon_(icon), text_(std::move(text)), value_(std::move(value)) {
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    setFont(f);
    // Margin, icon, gap, text, optional gap and value, margin: a text of 50 px and a value of 40
    // px make 12 + 14 + 6 + 50 + 6 + 40 + 12 = 140. It is measured after the bold font is set, and
    // paintEvent() repeats the same offsets, so change both together.
    const int w = 12 + 14 + 6 + fontMetrics().horizontalAdvance(text_) +
                  (value_.isEmpty() ? 0 : 6 + fontMetrics().horizontalAdvance(value_)) + 12;
    setFixedWidth(w);
  }
  std::function<void()> onTap;
  // Gets the release position in global coordinates, which is what dropIndexAt() compares the
  // items with.
  std::function<void(int globalY)> onDrop;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(path, Qt::black);
    p.setPen(QPen(green(), 1.5));
    p.drawPath(path);
    ui::paintLucideIcon(p, QRectF(12, (height() - 14) / 2.0, 14, 14), icon_, green(), 14);
    p.setPen(Qt::white);
    int x = 12 + 14 + 6;
    p.drawText(QRect(x, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    if (!value_.isEmpty()) {
      x += fontMetrics().horizontalAdvance(text_) + 6;
      p.setPen(green());
      p.drawText(QRect(x, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, value_);
    }
  }
  // The base class is not called, since it would ignore the press and let it travel up to the
  // list, where it could start a pull to refresh.
  void mousePressEvent(QMouseEvent* e) override {
    pressY_ = int(e->globalPosition().y());
    moved_ = false;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Once more than 8 px away from the press, the gesture stays a drag even if the pointer comes
    // back, so it can no longer end as a tap.
    if (std::abs(int(e->globalPosition().y()) - pressY_) > 8) moved_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const int y = int(e->globalPosition().y());
    if (moved_ && onDrop) {
      onDrop(y);
    } else if (!moved_ && onTap) {
      onTap();
    }
  }

 private:
  ui::LucideIcon icon_;
  QString text_;
  QString value_;
  int pressY_ = 0;
  bool moved_ = false;
};

// The copy composer's source: an accent border with a soft glow over the tile, which still
// takes every touch; it fades in and out over 350 ms.
class CopySourceHighlight : public QWidget {
 public:
  explicit CopySourceHighlight(QWidget* tile) : QWidget(tile), fade_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("copySourceHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_->setObjectName(QStringLiteral("copySourceHighlightFade"));
    fade_->setDuration(350);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      level_ = v.toDouble();
      // Visibility follows the level, so the overlay hides itself when the fade out reaches 0.
      setVisible(level_ > 0.0);
      update();
    });
    // The overlay is in no layout of the tile; it follows the tile's size through this filter.
    tile->installEventFilter(this);
    setGeometry(tile->rect());
    hide();
  }
  void setOn(bool on) {
    // applyCopySource() repeats the current state after each change; without this check a repeat
    // would restart a running fade.
    if (on == on_) return;
    on_ = on;
    fade_->stop();
    // Starts from the level reached so far, so a switch in mid-fade does not jump: turned off at
    // 0.4, it goes from 0.4 to 0.
    fade_->setStartValue(level_);
    fade_->setEndValue(on ? 1.0 : 0.0);
    fade_->start();
    if (on) {
      // Comes after start(), because a first value of 0 would make the handler in the constructor
      // hide the overlay again.
      show();
      raise();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    if (level_ <= 0.0) return;
    const QColor accent = ui::currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(level_);
    // The glow: the accent at 28 %, fading over the inner rings.
    for (int i = 6; i >= 1; --i) {
      QColor glow = accent;
      // Ring 1 lies 2.5 px inside at an alpha of 0.14, ring 6 lies 10 px inside at about 0.023.
      // The 2 px pens are wider than the 1.5 px spacing, so neighbouring rings overlap.
      glow.setAlphaF(0.28 * (7 - i) / 6.0 / 2.0);
      p.setPen(QPen(glow, 2));
      p.drawRoundedRect(QRectF(rect()).adjusted(1 + i * 1.5, 1 + i * 1.5, -1 - i * 1.5, -1 - i * 1.5), 12, 12);
    }
    p.setPen(QPen(accent, 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  }

 private:
  QVariantAnimation* fade_;
  double level_ = 0.0;
  bool on_ = false;
};

}  // namespace

MobileDashboardList::MobileDashboardList(std::shared_ptr<HomePageController> controller,
                                         HomeDashboardLayoutNotifier* notifier, HomeDashboardActions actions,
                                         TileContentFactory content, QWidget* parent)
    : QScrollArea(parent),
      controller_(std::move(controller)),
      notifier_(notifier),
      actions_(std::move(actions)),
      content_(std::move(content)) {
  setObjectName(QStringLiteral("mobileDashboardList"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controller_->scroller().setScrollArea(this);
  copyStateSubscription_ = controller_->overlayManager()->copyWithAdditionsState.listen(
      [this](const std::optional<CopyWithAdditionsOverlayState>&) { applyCopySource(); });
  if (notifier_) {
    connect(notifier_, &HomeDashboardLayoutNotifier::changed, this, [this] {
      // Several notifications in one pass of the event loop end in one rebuild; rebuild() clears
      // the flag as it starts.
      if (rebuildQueued_) return;
      rebuildQueued_ = true;
      QTimer::singleShot(0, this, [this] { rebuild(true); });
    });
  }
  rebuild();
}

void MobileDashboardList::setBottomPadding(double padding) {
  if (padding == bottomPadding_ && built_) return;
  bottomPadding_ = padding;
  // The padding is part of the column's bottom margin, which is set while building, and it is not
  // in the snapshot, so the rebuild is forced.
  rebuild();
}

void MobileDashboardList::setOnRefresh(std::function<void(std::function<void()> done)> refresh) {
  onRefresh_ = std::move(refresh);
}

void MobileDashboardList::mousePressEvent(QMouseEvent* event) {
  // Only a pull that starts with the list at its top refreshes.
  if (event->button() == Qt::LeftButton && onRefresh_ && !refreshing_ && verticalScrollBar()->value() == 0) {
    // A set pullStartY_ marks a pull in progress; the move and release handlers depend on it.
    pullStartY_ = event->position().toPoint().y();
    pulled_ = 0;
  }
  QScrollArea::mousePressEvent(event);
}

void MobileDashboardList::mouseMoveEvent(QMouseEvent* event) {
  if (pullStartY_) {
    pulled_ = std::max(0, event->position().toPoint().y() - *pullStartY_);
    if (!pullIndicator_) {
      auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(viewport());
      spinner->setObjectName(QStringLiteral("pullToRefreshIndicator"));
      spinner->setFixedSize(28, 28);
      pullIndicator_ = spinner;
    }
    // The indicator follows at half the speed of the pull, so 40 px of pull put it at y = 20, and
    // it stops at half of kPullDistance.
    pullIndicator_->move((viewport()->width() - 28) / 2, std::min(pulled_, kPullDistance) / 2);
    pullIndicator_->setVisible(pulled_ > 8);
    pullIndicator_->raise();
  }
  QScrollArea::mouseMoveEvent(event);
}

void MobileDashboardList::mouseReleaseEvent(QMouseEvent* event) {
  // Worked out before the next two lines clear the state it reads.
  const bool refresh = pullStartY_ && pulled_ >= kPullDistance && onRefresh_;
  pullStartY_.reset();
  pulled_ = 0;
  if (refresh) {
    // Set before the callback runs, because the callback may report done at once and that has to
    // have the last word. While it is set, no new pull starts.
    refreshing_ = true;
    if (pullIndicator_) pullIndicator_->move((viewport()->width() - 28) / 2, 12);
    // The done function may be called long after this, when the list is already gone; the guarded
    // pointer turns that into a no-op.
    QPointer<MobileDashboardList> self(this);
    onRefresh_([self] {
      if (!self) return;
      self->refreshing_ = false;
      if (self->pullIndicator_) self->pullIndicator_->hide();
    });
  } else if (pullIndicator_ && !refreshing_) {
    pullIndicator_->hide();
  }
  QScrollArea::mouseReleaseEvent(event);
}

void MobileDashboardList::setEmptyState(std::function<QWidget*(QWidget*)> build) {
  emptyState_ = std::move(build);
  rebuild();
}

QWidget* MobileDashboardList::frameFor(const QString& id) const {
  auto it = frames_.find(id);
  return it == frames_.end() ? nullptr : it->second;
}

void MobileDashboardList::moveItem(int from, int to) { controller_->widgetEdits().reorderMobileListWidgets(from, to); }

// The tap arrives one event loop pass late, so the widget is looked up again by id and nothing
// happens if it has left the dashboard. A stored height of 3 reads as normal, the next preset is
// tall, and 6 is stored.
void MobileDashboardList::cycleSize(const QString& id) {
  const auto* spec = findWidget(controller_->currentDashboardWidgets(), id);
  if (!spec) return;
  const auto next = nextMobilePreset(mobilePresetForHeight(spec->layout.smallScreenHeight));
  controller_->widgetEdits().updateWidget(spec->copyWithLayout({.smallScreenHeight = mobilePresetHeight(next)}), id);
}

// Returns the insertion position counted with the dragged item still in its place. With item
// middles at 100, 300 and 500, a drop at 350 gives 2 and a drop at 600 gives 3, one past the last
// item.
int MobileDashboardList::dropIndexAt(int globalY) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const QWidget* item = items_[i];
    const int middle = item->mapToGlobal(QPoint(0, item->height() / 2)).y();
    if (globalY < middle) return int(i);
  }
  return int(items_.size());
}

// The 24 px are the left and right column margins of 12 set in rebuild(): a viewport of 390 gives
// frames of 366. The floor of 200 covers a list that has no real width yet.
int MobileDashboardList::frameWidth() const { return std::max(200, viewport()->width() - 24); }

// Uses the spec and preset kept from the last rebuild, so the tiles and their state survive a
// change of width.
void MobileDashboardList::applyFrameHeights() {
  const int width = frameWidth();
  for (const auto& [id, size] : frameSizes_) {
    const auto frame = frames_.find(id);
    if (frame != frames_.end())
      frame->second->setFixedHeight(mobileFrameHeight(size.first, size.second, width, frame->second));
  }
}

void MobileDashboardList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Built before the list had its width (or the window changed): the ratio tiles follow.
  if (event->size().width() != event->oldSize().width()) applyFrameHeights();
}

void MobileDashboardList::rebuild(bool onlyIfChanged) {
  rebuildQueued_ = false;
  // The notifier also speaks for what the phone list does not show (empty lanes and sections,
  // a dashboard set again as it was).
  const bool loadingNow = notifier_ && notifier_->isLoading();
  const bool editingNow = notifier_ && notifier_->isEditMode();
  // While loading, the widget list is left empty and the placement is not read.
  Built now{loadingNow, editingNow, loadingNow ? Widgets{} : controller_->placement().phoneListOrder()};
  if (onlyIfChanged && built_ && *built_ == now) return;
  // A reload behind tiles already shown keeps them until it brings something else; the spinner
  // is for a list with nothing to show yet.
  if (onlyIfChanged && loadingNow && built_ && !built_->loading) return;
  built_ = now;
  const int scroll = verticalScrollBar()->value();
  // These point into the old content, which setWidget() deletes further down, so they are emptied
  // before anything new is entered.
  frames_.clear();
  frameSizes_.clear();
  items_.clear();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 12, 12, int(std::lround(bottomPadding_)) + 24);
  column->setSpacing(0);
  if (loadingNow) {
    auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(content);
    spinner->setFixedSize(48, 48);
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    setWidget(content);
    return;
  }
  const Widgets& widgets = now.widgets;
  if (widgets.empty()) {
    QWidget* box = emptyState_ ? emptyState_(content) : nullptr;
    if (!box) box = new QWidget(content);
    // The state centres itself in what it gets: give it a screenful.
    box->setMinimumHeight(std::max(320, viewport()->height() - 48));
    column->addWidget(box);
  }
  const bool editing = editingNow;
  const int width = frameWidth();
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const auto& spec = widgets[i];
    auto* item = new QWidget(content);
    item->setObjectName(QStringLiteral("mobileDashboardItem_") + spec.id);
    auto* itemColumn = new QVBoxLayout(item);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->setSpacing(0);
    if (editing) {
      auto* reorder = new Pill(ui::LucideIcon::gripVertical, l10n::uiText(l10n::HomeText::homeReorder), QString(), item);
      reorder->setObjectName(QStringLiteral("reorderHandle"));
      const int from = int(i);
      reorder->onDrop = [this, from](int y) {
        // The target is worked out now, while the items still stand where the user dropped; the
        // move itself waits, so that the pill's release handler has returned before anything can
        // replace the list and delete the pill.
        const int to = dropIndexAt(y);
        QTimer::singleShot(0, this, [this, from, to] { moveItem(from, to); });
      };
      auto* row = new QHBoxLayout;
      row->addStretch(1);
      row->addWidget(reorder);
      itemColumn->addLayout(row);
      itemColumn->addSpacing(6);
    }
    const auto preset = mobilePresetForHeight(spec.layout.smallScreenHeight);
    auto* tile = buildHomeWidgetTile(controller_, actions_, content_, spec, editing, true, item);
    // Set after the tile is built, because the height may depend on what the tile itself asks for.
    tile->setFixedHeight(mobileFrameHeight(spec, preset, width, tile));
    frames_[spec.id] = tile;
    frameSizes_[spec.id] = {spec, preset};
    itemColumn->addWidget(tile);
    if (editing && mobileFrameSupportsResize(spec.view())) {
      itemColumn->addSpacing(8);
      auto* size = new Pill(ui::LucideIcon::moveDiagonal2, l10n::uiText(l10n::HomeText::homeSize), mobilePresetLabel(preset), item);
      size->setObjectName(QStringLiteral("sizeSwitch"));
      // Copied, because spec refers into the local snapshot, which is gone by the time the pill is
      // tapped.
      const QString id = spec.id;
      size->onTap = [this, id] { QTimer::singleShot(0, this, [this, id] { cycleSize(id); }); };
      itemColumn->addWidget(size, 0, Qt::AlignHCenter);
    }
    items_.push_back(item);
    column->addWidget(item);
    column->addSpacing(i == 0 ? 10 : 12);
  }
  column->addStretch(1);
  setWidget(content);
  // The new content would otherwise lose the reader's place; the bar clamps the old value if the
  // list got shorter.
  verticalScrollBar()->setValue(scroll);
  // The old highlights went with the old tiles, so the current copy source has to be marked again
  // without waiting for a state change.
  applyCopySource();
}

// Highlights are made on demand and found by object name among the tile's direct children. The
// result is null for an unknown id and for a tile that has not been a copy source since it was
// built.
QWidget* MobileDashboardList::copySourceHighlight(const QString& id) const {
  const QWidget* frame = frameFor(id);
  return frame ? frame->findChild<QWidget*>(QStringLiteral("copySourceHighlight"), Qt::FindDirectChildrenOnly) : nullptr;
}

void MobileDashboardList::applyCopySource() {
  const auto& state = controller_->overlayManager()->copyWithAdditionsState();
  for (const auto& [id, frame] : frames_) {
    // The cast relies on the object name, which the CopySourceHighlight constructor sets.
    auto* highlight = static_cast<CopySourceHighlight*>(copySourceHighlight(id));
    const bool on = state && state->widget.id == id;
    // A tile that is not the source gets no overlay made for it, but one that already has an
    // overlay goes on to setOn(false) and fades out.
    if (!highlight && !on) continue;
    if (!highlight) highlight = new CopySourceHighlight(frame);
    highlight->setOn(on);
  }
}

}  // namespace vadavuv::home

#include "moc_mobile_dashboard_list.cpp"
