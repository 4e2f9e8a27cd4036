/*
 * Builds the sleep explorer page, with the list of nights and the workbench that compares them,
 * side by side or stacked by width. Both views share one SleepExplorerState: its changed signal
 * makes the workbench feed the nights to the graph's provider, update the tabs and show either the
 * graph or the empty hint. Sizes are set by hand in applyRegionHeight and applyLayout, which run
 * again on resizes and state changes. The file also holds the entrance animation of the graph
 * region and the blurred backdrop behind the graph's toggle.
 */
#include "features/explorer/sleep/sleep_explorer_page.h"

#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"
#include "navigation/tabs/vadavuv_explorer_tab.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <cmath>

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QHideEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::explorer {

// The label is also part of the key by which rebuildTabs recognises a tab, so a night whose date
// changes gets a new tab.
QString sleepTabLabel(const SleepWorkbenchData& night) {
  if (night.date.isValid()) return night.date.toString(QStringLiteral("yyyy-MM-dd"));
  return night.date.toString(Qt::ISODate).section(QLatin1Char('T'), 0, 0);
}

namespace {

// One box pass along rows (horizontal) or columns, radius r, edges clamped.
void frostBoxPass(QImage& img, int r, bool horizontal) {
  const int w = img.width(), h = img.height();
  const int lines = horizontal ? h : w, length = horizontal ? w : h;
  // Entry i + 1 holds the channel totals of pixels 0 to i. The first four values stay zero for
  // every line, so a window starting at pixel 0 needs no special case, and the buffer can be
  // reused from line to line.
  std::vector<int> sums(static_cast<std::size_t>(length + 1) * 4);
  const auto px = [&](int line, int i) -> QRgb* {
    return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(line)) + i : reinterpret_cast<QRgb*>(img.scanLine(i)) + line;
  };
  for (int line = 0; line < lines; ++line) {
    // Prefix sums of the four channels.
    for (int i = 0; i < length; ++i) {
      const QRgb c = *px(line, i);
      const std::size_t k = static_cast<std::size_t>(i + 1) * 4;
      sums[k] = sums[k - 4] + qRed(c);
      sums[k + 1] = sums[k - 3] + qGreen(c);
      sums[k + 2] = sums[k - 2] + qBlue(c);
      sums[k + 3] = sums[k - 1] + qAlpha(c);
    }
    for (int i = 0; i < length; ++i) {
      // The window shrinks at the edges and the sum is divided by the pixels really in it: with r
      // = 3 and i = 0 it covers pixels 0 to 3, so n is 4. Writing in place is sound because the
      // sums of the whole line were taken before its first pixel changes.
      const int lo = std::max(0, i - r), hi = std::min(length - 1, i + r);
      const int n = hi - lo + 1;
      const std::size_t a = static_cast<std::size_t>(lo) * 4, b = static_cast<std::size_t>(hi + 1) * 4;
      *px(line, i) = qRgba((sums[b] - sums[a]) / n, (sums[b + 1] - sums[a + 1]) / n, (sums[b + 2] - sums[a + 2]) / n,
                           (sums[b + 3] - sums[a + 3]) / n);
    }
  }
}

// Paints the graph behind the toggle blurred and darkened, in a rounded box.
class FrostedToggleBackdrop : public QWidget {
 public:
  // The widget is decoration laid over the graph, so mouse events pass through it. behind_ must be
  // a descendant of parent, because paintEvent maps coordinates from parent to it.
  FrostedToggleBackdrop(QWidget* behind, QWidget* parent) : QWidget(parent), behind_(behind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("sleepGraphToggleBackdrop"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(clip);
    if (behind_) {
      // A margin around the box so the blur reads colours from beyond its edges.
      const int margin = 10;
      // geometry() is in the parent's coordinates, so the widened area is mapped into the graph's
      // own before the grab. The grab renders behind_ with its children; this backdrop must
      // therefore be a sibling and not a child of it, or painting would call itself.
      const QRect area = geometry().adjusted(-margin, -margin, margin, margin);
      const QRect inBehind(behind_->mapFrom(parentWidget(), area.topLeft()), area.size());
      const QImage frosted = frostedBackdropImage(behind_->grab(inBehind).toImage());
      // Drawing at minus the margin cancels the widening, so the blurred pixels line up with the
      // graph below; the clip cuts off the surplus.
      p.drawImage(QPoint(-margin, -margin), frosted);
    } else {
      // With the widget behind gone, only the same dark tint is drawn: alpha 77 of 255 is about 30
      // %.
      p.fillRect(rect(), QColor(0, 0, 0, 77));
    }
  }

 private:
  QPointer<QWidget> behind_;
};

}  // namespace

QImage frostedBackdropImage(const QImage& behind, double sigma) {
  // The box passes read and write QRgb values directly, which needs this 32-bit format. A null
  // picture stays null and is returned as it is.
  QImage img = behind.convertToFormat(QImage::Format_ARGB32);
  if (img.isNull()) return img;
  // Three box passes of this radius approximate a Gaussian of the deviation.
  const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
  // Three passes of radius r have a variance of r(r + 1), which the formula solves for sigma
  // squared. For sigma 5 it gives (sqrt(101) - 1) / 2 = 4.52, rounded to 5; the lower limit of 1
  // keeps a tiny sigma from giving no blur.
  for (int pass = 0; pass < 3; ++pass) {
    frostBoxPass(img, r, true);
    frostBoxPass(img, r, false);
  }
  QPainter p(&img);
  p.fillRect(img.rect(), QColor(0, 0, 0, 77));
  return img;
}

// The order matters: the provider must exist before the graph that takes it, and the closing
// refresh() uses nearly every widget made above it. With a null state the widget is built but
// stays on its empty hint.
SleepExplorerWorkbenchWidget::SleepExplorerWorkbenchWidget(SleepExplorerState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("sleepExplorerWorkbench"));
  provider_ = new sleep::SleepMultiSessionGraphProvider(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("sleepWorkbenchScroll"));
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* panel = new QWidget(scroll);
  auto* column = new QVBoxLayout(panel);
  column_ = column;
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->addStretch(1);
  clear_ = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::SleepText::sleepClearWorkbench), panel);
  clear_->setObjectName(QStringLiteral("sleepClearWorkbench"));
  clear_->setOnPressed([this] {
    // state_ is a QPointer and turns null if the state is destroyed before this widget.
    if (!state_) return;
    state_->clearWorkbench();
    provider_->clearHoverState();
  });
  top->addWidget(clear_);
  column->addLayout(top);
  column->addSpacing(8);
  tabsRow_ = new QWidget(panel);
  auto* flow = new ui::FlowLayout(tabsRow_, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tabsRow_);
  column->addSpacing(16);

  region_ = new QWidget(panel);
  region_->setObjectName(QStringLiteral("sleepGraphRegion"));
  regionStack_ = new QStackedLayout(region_);
  emptyState_ = new QWidget(region_);
  emptyState_->setObjectName(QStringLiteral("empty_state"));
  auto* empty = new QVBoxLayout(emptyState_);
  empty->addStretch(1);
  auto* icon = new QLabel(ui::lucideGlyph(ui::LucideIcon::moon), emptyState_);
  icon->setObjectName(QStringLiteral("sleepWorkbenchEmptyIcon"));
  icon->setFont(ui::lucideFont(64));
  icon->setAlignment(Qt::AlignCenter);
  icon->setStyleSheet(QStringLiteral("color:%1;").arg(ui::currentTheme().colorScheme.outline.name()));
  empty->addWidget(icon);
  auto* title = new QLabel(l10n::uiText(l10n::SleepText::sleepWorkbenchEmptyTitle), emptyState_);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("font-size:16px; font-weight:600;"));
  empty->addWidget(title);
  auto* hint = new QLabel(l10n::uiText(l10n::SleepText::sleepWorkbenchEmptyText), emptyState_);
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  hint->setStyleSheet(QStringLiteral("font-size:12px;"));
  empty->addWidget(hint);
  empty->addStretch(1);
  // The first page added becomes the current one, so opening with an empty workbench switches
  // nothing and plays no entrance.
  regionStack_->addWidget(emptyState_);

  graphArea_ = new QWidget(region_);
  auto* areaLayout = new QVBoxLayout(graphArea_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  graph_ = new sleep::SleepMultiSessionGraph(provider_, graphArea_);
  areaLayout->addWidget(graph_);
  toggle_ = new ui::VadavuvIconButton(ui::LucideIcon::maximize2, 16, true, graphArea_);
  toggle_->setObjectName(QStringLiteral("sleepGraphViewToggle"));
  toggle_->setTooltipText(l10n::uiText(l10n::SleepText::sleepMaximize));
  // The backdrop and the toggle are in no layout; applyRegionHeight places them over the graph and
  // sets their stacking.
  backdrop_ = new FrostedToggleBackdrop(graph_, graphArea_);
  toggle_->setOnPressed([this] { setGraphMaximized(!maximized_); });
  entrance_ = new QVariantAnimation(this);
  entrance_->setDuration(150);
  entrance_->setEasingCurve(QEasingCurve::OutCubic);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    if (!entering_) return;
    const double t = v.toDouble();
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(entering_->graphicsEffect())) fade->setOpacity(t);
    placeEntering();
  });
  connect(entrance_, &QVariantAnimation::finished, this, [this] {
    if (!entering_) return;
    // The filter goes first. The animation has stopped by now, and placeEntering takes a stopped
    // animation as progress 0, so a move seen by the filter would push the child back down to its
    // starting offset.
    entering_->removeEventFilter(this);
    entering_->setGraphicsEffect(nullptr);
    entering_->move(0, 0);
    entering_ = nullptr;
  });
  regionStack_->addWidget(graphArea_);
  column->addWidget(region_);
  // This stretch must stay the last item of the column, since applyRegionHeight reaches it as
  // count() - 1.
  column->addStretch(1);
  scroll->setWidget(panel);

  if (state_) connect(state_, &SleepExplorerState::changed, this, [this] { refresh(); });
  refresh();
}

SleepExplorerWorkbenchWidget::~SleepExplorerWorkbenchWidget() = default;


void SleepExplorerWorkbenchWidget::setGraphMaximized(bool on) {
  // Compared before the member is overwritten: setting the same value again refreshes the icon,
  // tooltip and sizes but replays no animation.
  const bool changed = on != maximized_;
  maximized_ = on;
  toggle_->setTooltipText(on ? l10n::uiText(l10n::SleepText::sleepMinimize) : l10n::uiText(l10n::SleepText::sleepMaximize));
  toggle_->setIcon(on ? ui::LucideIcon::minimize2 : ui::LucideIcon::maximize2);
  graphArea_->setObjectName(on ? QStringLiteral("true") : QStringLiteral("false"));
  applyRegionHeight();
  if (changed && regionStack_->currentWidget() == graphArea_) animateIn(graphArea_);
}

void SleepExplorerWorkbenchWidget::animateIn(QWidget* child) {
  // Stopping part-way does not emit finished, so the clean-up done there is repeated below for a
  // different child that was still entering.
  entrance_->stop();
  if (entering_ && entering_ != child) {
    entering_->removeEventFilter(this);
    entering_->setGraphicsEffect(nullptr);
    entering_->move(0, 0);
  }
  entering_ = child;
  auto* fade = new QGraphicsOpacityEffect(child);
  // Opacity is set to zero before the effect is attached, so the child is not painted opaque for a
  // frame. The child then owns the effect, and an earlier one on it is deleted.
  fade->setOpacity(0.0);
  child->setGraphicsEffect(fade);
  // The region's layout places the child again on every pass (the tabs appearing, a resize);
  // the slide keeps its offset over those passes.
  child->installEventFilter(this);
  entrance_->start();
  placeEntering();
}

void SleepExplorerWorkbenchWidget::placeEntering() {
  if (!entering_) return;
  // Progress runs from 0 to 1 and the offset from 5 % of the region's height to 0: in a region 400
  // px high the child starts at y = 20, stands at 10 at half progress and ends at 0.
  const double t = entrance_->state() == QAbstractAnimation::Running ? entrance_->currentValue().toDouble() : 0.0;
  const QPoint at(0, static_cast<int>(std::lround((1.0 - t) * 0.05 * region_->height())));
  // move() sends a Move event that comes back here through eventFilter; the comparison ends that
  // loop.
  if (entering_->pos() != at) entering_->move(at);
}

bool SleepExplorerWorkbenchWidget::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed and still reaches the child.
  if (watched == entering_ && event->type() == QEvent::Move) placeEntering();
  return QWidget::eventFilter(watched, event);
}

void SleepExplorerWorkbenchWidget::setPhoneForm(bool phone) {
  // The page calls this on each of its resizes, so an unchanged form must not feed the graph's
  // provider again.
  if (phone_ == phone) return;
  phone_ = phone;
  refresh();
}

// Sets every height that depends on the form, the window and whether there are nights, then places
// the toggle. It can run again from resizeEvent as a result of its own size changes, so it has to
// settle on the same values when nothing else changed.
void SleepExplorerWorkbenchWidget::applyRegionHeight() {
  const bool empty = !state_ || state_->workbench().empty();
  // Clearing an empty workbench does nothing; a phone gives its room to the hint.
  clear_->setVisible(!(phone_ && empty));
  if (auto* icon = emptyState_->findChild<QLabel*>(QStringLiteral("sleepWorkbenchEmptyIcon"))) icon->setVisible(!phone_);
  scroll_->setVerticalScrollBarPolicy(phone_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  if (phone_) {
    const int windowHeight = window() ? window()->height() : height();
    // Empty: the hint's own height; with nights: the graph at half the window, at least 260 px.
    if (empty) {
      region_->setFixedHeight(emptyState_->sizeHint().height());
    } else {
      // A window 700 px high gives 350 px; one of 480 px gives the minimum, 260.
      region_->setFixedHeight(std::max(260, windowHeight / 2));
    }
    // On a phone the trailing stretch must take no room, as the widget is fixed to its content's
    // height below.
    column_->setStretch(column_->count() - 1, 0);
    // Before the first layout the width may be 0, and 500 px stands in so that wrapping tabs and
    // text can still be measured. The resize that follows measures again with the real width.
    const int w = width() > 0 ? width() : 500;
    const int content = column_->hasHeightForWidth() ? column_->totalHeightForWidth(w) : column_->totalSizeHint().height();
    if (minimumHeight() != content || maximumHeight() != content) setFixedHeight(content);
  } else {
    column_->setStretch(column_->count() - 1, 1);
    // Lifts the fixed height left by the phone form, so the page's layout can size the workbench
    // again.
    if (minimumHeight() != 0 || maximumHeight() != QWIDGETSIZE_MAX) {
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
    }
  }
  // Keeps the toggle 8 px from the top and right edges: in an area 600 px wide, a button of 32 px
  // stands at x = 560.
  toggle_->move(graphArea_->width() - toggle_->sizeHint().width() - 8, 8);
  // Read after the move above, so the backdrop lies exactly under the button. Raising the backdrop
  // first and the toggle second gives the order graph, backdrop, toggle.
  backdrop_->setGeometry(toggle_->geometry());
  backdrop_->raise();
  toggle_->raise();
  // The phone's region height was fixed above; the window-based limits below would overwrite it.
  if (phone_) return;
  const int windowHeight = window() ? window()->height() : height();
  // At least 200 px; at most 60 % of the window (the floor wins on a very low window).
  const int most = std::max(200, static_cast<int>(windowHeight * 0.6));
  // A window 1000 px high gives 600 px; one of 300 px would give 180 and gets 200.
  region_->setMinimumHeight(200);
  region_->setMaximumHeight(most);
  region_->setFixedHeight(most);
}

void SleepExplorerWorkbenchWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyRegionHeight();
}

ui::components::VadavuvExplorerTab* SleepExplorerWorkbenchWidget::makeTab(const SleepWorkbenchData& night) {
  // The callbacks hold the id by value and the workbench through a QPointer, so they do nothing
  // once the workbench is gone. state_ must not be null here; refresh() checks it before
  // rebuildTabs calls this.
  const QString id = night.id;
  QPointer<SleepExplorerWorkbenchWidget> self(this);
  auto* tab = ui::components::makeExplorerTab<SleepWorkbenchData>(
      night, [](const SleepWorkbenchData& n) { return sleepTabLabel(n); },
      [self, id] {
        if (!self || !self->state_) return;
        // Deferred: the tab's own button is what asked.
        QMetaObject::invokeMethod(self, [self, id] {
          // Checked a second time because the workbench or its state may be destroyed between
          // queueing the call and running it.
          if (!self || !self->state_) return;
          self->state_->removeFromWorkbench(id);
          self->provider_->clearHoverState();
        }, Qt::QueuedConnection);
      },
      state_->getColorForSleep(id),
      [self, id](bool hovering) {
        if (self) self->provider_->setHoveredSessionId(hovering ? std::optional<QString>(id) : std::nullopt);
      },
      tabsRow_);
  tab->setObjectName(QStringLiteral("sleepTab_") + id);
  return tab;
}

void SleepExplorerWorkbenchWidget::rebuildTabs() {
  // One key per night, made of id, colour and date, so a change in any of them counts as a
  // different tab.
  QStringList keys;
  for (const auto& n : state_->workbench())
    keys << n.id + QLatin1Char('|') + state_->getColorForSleep(n.id).value_or(QColor()).name() + QLatin1Char('|') +
                sleepTabLabel(n);
  if (keys == builtTabs_) return;
  auto* flow = tabsRow_->layout();
  // The tab leaves the layout and hides at once, but its deletion waits for the event loop, as one
  // of its own handlers may still be running.
  const auto drop = [flow](ui::components::VadavuvExplorerTab* t) {
    flow->removeWidget(t);
    t->hide();
    t->deleteLater();
  };
  // Tabs whose night stays keep their widget; a night that joined at the end gets a new one.
  // Anything else (a reordered or recoloured workbench) builds the row anew.
  std::vector<ui::components::VadavuvExplorerTab*> kept;
  QStringList keptKeys;
  // tabs_ and builtTabs_ run in parallel: the key at an index belongs to the tab at that index.
  // Each change to one must keep the other in step.
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (keys.contains(builtTabs_[static_cast<qsizetype>(i)])) {
      kept.push_back(tabs_[i]);
      keptKeys << builtTabs_[static_cast<qsizetype>(i)];
    } else {
      drop(tabs_[i]);
    }
  }
  // The kept tabs must be exactly the start of the new row. From A, B, C to A, C, D, tabs A and C
  // stay and D is added; from A, B to B, A, the kept order differs, so both tabs are dropped and
  // made again.
  if (keys.mid(0, keptKeys.size()) != keptKeys) {
    for (auto* t : kept) drop(t);
    kept.clear();
    keptKeys.clear();
  }
  tabs_ = std::move(kept);
  const auto& nights = state_->workbench();
  for (std::size_t i = static_cast<std::size_t>(keptKeys.size()); i < nights.size(); ++i) {
    auto* tab = makeTab(nights[i]);
    flow->addWidget(tab);
    tabs_.push_back(tab);
  }
  builtTabs_ = keys;
  tabsRow_->setVisible(!tabs_.empty());
}

// Brings the whole workbench in line with the state: data for the graph first, then tabs, then the
// page of the region. It is the handler of the state's changed signal and also runs when the form
// changes.
void SleepExplorerWorkbenchWidget::refresh() {
  if (!state_) return;
  std::vector<sleep::SleepSessionMap> maps;
  maps.reserve(state_->workbench().size());
  for (const auto& night : state_->workbench()) maps.push_back(night.toMapDomainPrefixed());
  provider_->initialize(std::move(maps), state_->sleepColors());
  rebuildTabs();
  const bool empty = state_->workbench().empty();
  // Nothing to clear: a live red button beside the empty state only invites a pointless press.
  clear_->setEnabled(!empty);
  QWidget* next = empty ? emptyState_ : graphArea_;
  // Noted before the switch, so the entrance plays only when hint and graph change places, not
  // when a night joins others.
  const bool switched = regionStack_->currentWidget() != next;
  if (switched) regionStack_->setCurrentWidget(next);
  // Heights come before the animation, whose starting offset is taken from the region's height.
  applyRegionHeight();
  if (switched) animateIn(next);
}

SleepExplorerPageWithDrawer::SleepExplorerPageWithDrawer(SleepExplorerServices services, OpenSleepDetails openDetails,
                                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sleepExplorerPage"));
  // The state comes first because the list and the workbench both take it; as a child of the page
  // it is deleted with it.
  state_ = new SleepExplorerState(std::move(services), this);
  sideList_ = new SleepExplorerSideList(state_, std::move(openDetails), this);
  workbench_ = new SleepExplorerWorkbenchWidget(state_, this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pageScroll_ = new QScrollArea(this);
  pageScroll_->setObjectName(QStringLiteral("sleepExplorerPageScroll"));
  pageScroll_->setWidgetResizable(true);
  pageScroll_->setFrameShape(QFrame::NoFrame);
  pageScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(pageScroll_);
  auto* body = new QWidget(pageScroll_);
  layout_ = new QBoxLayout(QBoxLayout::LeftToRight, body);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  pageScroll_->setWidget(body);
  sideList_->setParent(body);
  workbench_->setParent(body);
  layout_->addWidget(sideList_);
  layout_->addWidget(workbench_, 1);
  // The shares of the phone form follow whether the workbench holds nights.
  connect(state_, &SleepExplorerState::changed, this, [this] {
    // Side by side, the sizes do not depend on the nights. The workbench connected to the same
    // signal earlier, in its constructor, so it has refreshed by the time this runs.
    if (stacked_) applyLayout();
  });
  applyLayout();
  // Loading starts last, when both views exist and the layout is set.
  state_->loadSleepSessions();
}

SleepExplorerPageWithDrawer::~SleepExplorerPageWithDrawer() = default;

void SleepExplorerPageWithDrawer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  state_->setInView(true);
}

void SleepExplorerPageWithDrawer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window keeps its pages current; only a page the stack put away waits.
  if (!event->spontaneous()) state_->setInView(false);
}

void SleepExplorerPageWithDrawer::applyLayout() {
  // Phone-sized: the list above the workbench.
  stacked_ = width() > 0 && ui::isMobileSize(static_cast<double>(width()));
  layout_->setDirection(stacked_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  // Passed on before the list is sized; a change of form makes the workbench recompute its own
  // height.
  workbench_->setPhoneForm(stacked_);
  if (stacked_) {
    // Undoes the fixed width of the side-by-side form, which would otherwise hold the list at 280
    // px.
    sideList_->setMinimumWidth(0);
    sideList_->setMaximumWidth(QWIDGETSIZE_MAX);
    // Empty, the workbench keeps to its hint and the list takes the rest of the page; with
    // nights the list keeps several in view and the workbench follows below it, the page
    // scrolling to it.
    const int viewport = pageScroll_->viewport()->height();
    // With nights the list gets 55 % of the visible height but at least 480 px: a viewport of 1000
    // px gives 550, one of 700 px would give 385 and gets 480.
    if (state_->workbench().empty()) {
      sideList_->setMinimumHeight(0);
      sideList_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
      // 480 px: three whole nights under a month's header, below the list's search and sort.
      sideList_->setFixedHeight(std::max(480, viewport * 11 / 20));
    }
    layout_->setStretchFactor(sideList_, 1);
    layout_->setStretchFactor(workbench_, 0);
  } else {
    sideList_->setFixedWidth(280);
    // Undoes the fixed height that the phone form may have left on the list.
    sideList_->setMinimumHeight(0);
    sideList_->setMaximumHeight(QWIDGETSIZE_MAX);
    layout_->setStretchFactor(sideList_, 0);
    layout_->setStretchFactor(workbench_, 1);
  }
}

void SleepExplorerPageWithDrawer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

}  // namespace vadavuv::explorer

#include "moc_sleep_explorer_page.cpp"
