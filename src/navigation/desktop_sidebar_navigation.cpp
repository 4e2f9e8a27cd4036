/*
 * Draws the desktop sidebar in a narrow and a wide form and moves between them. One linear
 * animation yields progress(), from 0 (narrow) to 1 (wide), and applyFrame() derives width,
 * paddings, label progress and opacities from it, each with its own easing. Rows are rebuilt when
 * the selection, the destinations, a group's state or isWide() changes. In the wide form a group
 * unfolds its pages as child rows; in the narrow one, hovering it opens a SubNavigationPopup. Both
 * routes report a page number through onDestinationSelected.
 */
#include "navigation/desktop_sidebar_navigation.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "l10n/app_localizations.h"
#include "l10n/texts/account_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/sidebar/sidebar.h"
#include "navigation/sidebar/sidebar_item.h"
#include "navigation/sign_in_state.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::navigation {
namespace {

using ui::components::FSidebarItem;
using ui::LucideIcon;
using ui::components::SidebarItemStates;

// The animation itself runs linearly and the curves are applied here, so each part can follow its
// own curve over the same progress.
qreal easeInOutCubic(qreal t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t); }
qreal easeOutCubic(qreal t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t); }
qreal easeOut(qreal t) { return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t); }
qreal clamp01(qreal t) { return std::clamp(t, 0.0, 1.0); }
qreal lerp(qreal a, qreal b, qreal v) { return a + (b - a) * v; }
int px(qreal value) { return static_cast<int>(std::round(value)); }

// Labels wait until a fifth of the way, then come in fast: at v = 0.6 the input is 0.4 / 0.8 =
// 0.5, and the curve gives 0.875.
qreal labelProgress(qreal v) { return easeOutCubic(clamp01((v - 0.2) / 0.8)); }
// The compact account button fades out over the first 45 percent: v = 0.225 gives 0.75, and from
// 0.45 on it is 0.
qreal collapsedAuthOpacity(qreal v) { return easeOut(clamp01(1 - v / 0.45)); }
// The full account form starts at 0.62, after the compact one is gone at 0.45, so the two are not
// visible together. At v = 0.81 the input is 0.19 / 0.38 = 0.5, giving 0.875.
qreal expandedAuthOpacity(qreal v) { return easeOutCubic(clamp01((v - 0.62) / 0.38)); }

// Reuses the widget's opacity effect when it has one, since this runs on each animation frame;
// setGraphicsEffect() would delete the old effect and install a new one.
void setOpacity(QWidget* widget, qreal opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
  // Fully transparent forms ignore the pointer.
  widget->setAttribute(Qt::WA_TransparentForMouseEvents, opacity == 0);
  // Also shows the widget: children created under a parent that is already visible stay hidden
  // until this call.
  widget->setVisible(opacity > 0);
}

// The label has no parent here; the layout it is added to gives it one.
QLabel* coloredLabel(const QString& text, const ui::TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
  return label;
}

// One row of the popup.
class PopupRow : public QWidget {
 public:
  PopupRow(const VadavuvDestination& destination, bool selected, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), destination_(destination), selected_(selected), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const QFontMetrics metrics(font());
    // Ten pixels above and below the taller of icon and text: a 19 px line gives 39, a 12 px line
    // gives 20 + 16 = 36.
    setFixedHeight(20 + std::max(16, metrics.height()));
    hoverAnimation_ = new QVariantAnimation(this);
    hoverAnimation_->setDuration(150);
    hoverAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Both ends are zero so that currentValue() reads as "not hovered" before the pointer first
    // enters.
    hoverAnimation_->setStartValue(0.0);
    hoverAnimation_->setEndValue(0.0);
  }

  QSize sizeHint() const override {
    const QFontMetrics metrics(labelFont());
    // Margin, icon, gap, text, margin: a label 100 px wide asks for 160. Keep these in step with
    // the offsets in paintEvent().
    return {16 + 16 + 12 + metrics.horizontalAdvance(destination_.label) + 16, height()};
  }
  QString label() const { return destination_.label; }
  bool isSelected() const { return selected_; }

 protected:
  void enterEvent(QEnterEvent*) override { animateTo(1); }
  void leaveEvent(QEvent*) override { animateTo(0); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Runs the callback as the last step, because choosing a page also takes down the popup that
    // holds this row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void paintEvent(QPaintEvent*) override {
    const ui::VadavuvThemeData& theme = ui::currentTheme();
    const ui::ColorScheme& c = theme.colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal hover = hoverAnimation_->currentValue().toReal();
    // Selection overrides hover; an unselected row fades up to half the selected tint.
    const QColor background = selected_ ? ui::withOpacity(c.primary, 0.1) : ui::withOpacity(c.primary, 0.05 * hover);
    if (background.alpha() > 0) p.fillRect(rect(), background);
    const QColor color = selected_ ? c.primary : (theme.iconColor.isValid() ? theme.iconColor : c.onSurface);
    ui::paintLucideIcon(p, QRectF(16, (height() - 16) / 2.0, 16, 16), destination_.icon, color, 16);
    p.setFont(labelFont());
    p.setPen(selected_ ? c.primary : c.onSurface);
    // The text starts after 16 + 16 + 12 = 44 px and leaves 16 px at the right, so a row 200 px
    // wide gives it 140.
    p.drawText(QRect(16 + 16 + 12, 0, width() - 44 - 16, height()), Qt::AlignLeft | Qt::AlignVCenter,
               destination_.label);
  }

 private:
  QFont labelFont() const { return ui::currentTheme().bodyMedium.withWeight(selected_ ? 500 : 400).font(); }
  // Starts from the value reached so far, so leaving the row at 0.4 fades back from 0.4 instead of
  // jumping to 1 first.
  void animateTo(qreal to) {
    hoverAnimation_->stop();
    hoverAnimation_->setStartValue(hoverAnimation_->currentValue());
    hoverAnimation_->setEndValue(to);
    hoverAnimation_->start();
  }

  VadavuvDestination destination_;
  bool selected_;
  std::function<void()> onTap_;
  QVariantAnimation* hoverAnimation_;
};

}  // namespace

// The order matters: the footer is assembled before the sidebar takes it, and the sidebar exists
// before the signals are connected, because their handlers use it. The rows and the first frame
// come last. The account area and the version label start without a parent and get one from the
// footer's layout.
DesktopSidebarNavigation::DesktopSidebarNavigation(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      animation_(new QVariantAnimation(this)),
      sidebar_(nullptr),
      authArea_(new QWidget),
      version_(new QLabel) {
  setObjectName(QStringLiteral("desktopSidebarNavigation"));
  animation_->setDuration(kAnimationMs);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::Linear);
  // Jumps to the matching end without playing, so the sidebar appears in its final form.
  // valueChanged is not connected yet, so no frame is applied here.
  animation_->setCurrentTime(options_.isCollapsed ? 0 : kAnimationMs);
  lastWide_ = isWide();
  // A group starts open when the selected page is one of its pages.
  for (int i = 0; i < static_cast<int>(options_.destinations.size()); ++i) {
    if (!options_.destinations[static_cast<std::size_t>(i)].subDestinations.empty()) {
      expandedGroups_[i] = hasSelectedSubDestination(i);
    }
  }

  auto* footer = new QWidget;
  auto* footerLayout = new QVBoxLayout(footer);
  footerLayout->setContentsMargins(0, 0, 0, 0);
  footerLayout->setSpacing(0);
  authArea_->setObjectName(QStringLiteral("sidebarAuthSection"));
  authArea_->setFixedHeight(84);
  footerLayout->addWidget(authArea_);
  version_->setObjectName(QStringLiteral("sidebarVersion"));
  version_->setFixedHeight(18);
  version_->setAlignment(Qt::AlignCenter);
  footerLayout->addWidget(version_);

  // One pixel narrower than this widget, matching the margin kept for the divider.
  sidebar_ = new ui::components::FSidebar(buildSidebarStyle(progress()), {}, footer, currentWidth() - 1, this);
  auto* layout = new QVBoxLayout(this);
  // The last pixel column is the divider.
  layout->setContentsMargins(0, 0, 1, 0);
  layout->addWidget(sidebar_);
  buildAuthSection();
  // Without a sign-in state nothing is connected, and the account area keeps its signed-out form.
  if (options_.signIn) connect(options_.signIn.get(), &SignInState::changed, this, [this] { buildAuthSection(); });
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { applyFrame(); });
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] {
    buildAuthSection();
    // The rows take their colours from the sidebar's style; they stay, with their groups open or shut.
    sidebar_->setSidebarStyle(buildSidebarStyle(progress()));
  });
  rebuildItems();
  applyFrame();
}

// The popup is a child of the window, not of this widget, so it would not go away with it.
DesktopSidebarNavigation::~DesktopSidebarNavigation() { removePopup(); }

qreal DesktopSidebarNavigation::progress() const { return clamp01(animation_->currentValue().toReal()); }

// Eases between the two fixed widths; at v = 0.5 the curve also gives 0.5, exactly midway before
// rounding.
int DesktopSidebarNavigation::currentWidth() const {
  return px(kCollapsedWidth + (kExpandedWidth - kCollapsedWidth) * easeInOutCubic(progress()));
}

// Translates a sidebar row into the page number it stands for. Row 1 is a group covering pages 1
// to 3, so row 2 is page 4, row 3 is page 5, and row 4 begins at page 6.
// hasSelectedSubDestination() and SubNavigationPopup::pageForRow() rely on the same numbering, so
// the three must change together.
int DesktopSidebarNavigation::getDestinationIndex(int index) {
  switch (index) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 4;
    case 3:
      return 5;
    case 4:
      return 6;
    default:
      return index;
  }
}

// Tells whether the selected page belongs to this row. Row 4 counts as many pages as it has
// sub-destinations: with three, pages 6 to 5 + 3 = 8 match. For other rows than the two groups it
// is a plain comparison with the row's page.
bool DesktopSidebarNavigation::hasSelectedSubDestination(int index) const {
  const int selected = options_.selectedIndex;
  if (index == 1) return selected >= 1 && selected <= 3;
  if (index == 4) {
    // The list may be shorter than five rows, so its size is checked before entry 4 is read.
    const int n = index < static_cast<int>(options_.destinations.size())
                      ? static_cast<int>(options_.destinations[4].subDestinations.size())
                      : 0;
    return n > 0 && selected >= 6 && selected <= 5 + n;
  }
  return getDestinationIndex(index) == selected;
}

// A group without an entry counts as shut. The entries are filled by the constructor and by taps,
// so a group first brought in by setDestinations() starts closed.
bool DesktopSidebarNavigation::isGroupExpanded(int index) const {
  auto it = expandedGroups_.find(index);
  return it != expandedGroups_.end() && it->second;
}

std::vector<FSidebarItem*> DesktopSidebarNavigation::items() const {
  std::vector<FSidebarItem*> list;
  for (const auto& item : items_) {
    if (item) list.push_back(item);
  }
  return list;
}

// Does not call onDestinationSelected, so the code that handles a choice can pass the new page
// back without a loop. The open or shut state of the groups is left as it is.
void DesktopSidebarNavigation::setSelectedIndex(int index) {
  if (options_.selectedIndex == index) return;
  options_.selectedIndex = index;
  rebuildItems();
}

// The group states are kept by row number, so a group that stays at its place stays open or shut.
void DesktopSidebarNavigation::setDestinations(std::vector<VadavuvDestination> destinations) {
  options_.destinations = std::move(destinations);
  rebuildItems();
  buildAuthSection();
}

void DesktopSidebarNavigation::setCollapsed(bool collapsed) {
  if (options_.isCollapsed == collapsed) return;
  options_.isCollapsed = collapsed;
  // The position is read first because turning the direction and starting both rewind a stopped
  // animation. Putting it back lets a collapse requested 80 ms into an expansion run back from 80
  // ms rather than from the wide end.
  const int at = animation_->currentTime();
  animation_->stop();
  animation_->setDirection(collapsed ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
  animation_->start();
  animation_->setCurrentTime(at);
  if (!collapsed) {
    // Wide groups show their pages in place, so an open popup has to go, along with the index that
    // marks its group as current.
    removePopup();
    popupIndex_.reset();
  }
  // The hand cursor matches mouseReleaseEvent(), where a tap on empty space expands the narrow
  // sidebar.
  setCursor(collapsed ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Blends the narrow and wide measures for progress v; a side padding of 4 and 16 gives 10 at v =
// 0.5. The colour functions capture the current scheme by value, so a theme change needs a newly
// built style, which the theme handler sets.
ui::components::FSidebarStyle DesktopSidebarNavigation::buildSidebarStyle(qreal v) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const ui::ColorScheme& c = theme.colorScheme;
  ui::components::FSidebarStyle style;
  style.contentPadding = QMargins(0, 12, 0, 12);
  style.footerPadding = QMargins(0, 0, 0, 16);
  ui::components::FSidebarGroupStyle& group = style.groupStyle;
  group.padding = QMargins(px(lerp(4, 16, v)), 0, px(lerp(4, 16, v)), 0);
  group.spacing = 2;
  group.childPadding = QMargins(0, 0, 0, 24);
  ui::components::FSidebarItemStyle& item = group.itemStyle;
  item.padding = QMargins(px(lerp(14, 12, v)), px(lerp(6, 8, v)), px(lerp(14, 12, v)), px(lerp(6, 8, v)));
  item.borderRadius = 6;
  item.iconSpacing = lerp(0, 12, v);
  item.collapsibleIconSpacing = lerp(0, 8, v);
  item.childrenPadding = QMargins(px(lerp(0, 16, v)), 0, 0, 0);
  item.childrenSpacing = 2;
  item.expandDurationMs = 200;
  // Selection is tested first, so hovering a selected row does not weaken its tint.
  item.backgroundColor = [c](const SidebarItemStates& s) {
    if (s.selected) return ui::withOpacity(c.primary, 0.1);
    if (s.hovered) return ui::withOpacity(c.primary, 0.05);
    return QColor(Qt::transparent);
  };
  // A theme may leave its icon colour unset; the text colour at 70 percent stands in.
  const QColor iconColor = theme.iconColor.isValid() ? theme.iconColor : ui::withOpacity(c.onSurface, 0.7);
  item.iconStyle = [c, iconColor](const SidebarItemStates& s) {
    return ui::components::SidebarIconStyle{16, s.selected ? c.primary : iconColor};
  };
  const ui::TextStyle body = theme.bodyMedium;
  item.textStyle = [c, body](const SidebarItemStates& s) {
    return ui::components::SidebarTextStyle{body.withWeight(s.selected ? 500 : 400).font(), s.selected ? c.primary : c.onSurface};
  };
  item.collapsibleIconStyle = [c](const SidebarItemStates& s) {
    return ui::components::SidebarIconStyle{16, s.selected ? c.primary : ui::withOpacity(c.onSurface, 0.7)};
  };
  return style;
}

FSidebarItem* DesktopSidebarNavigation::buildNavigationItem(const VadavuvDestination& destination, int index) {
  const bool hasSubs = !destination.subDestinations.empty();
  const bool wide = isWide();
  const qreal p = labelProgress(progress());
  // A wide group is not highlighted itself, since the child row of the selected page is. In the
  // narrow form the children are absent, so the group takes the highlight.
  const bool selected = hasSubs ? (!wide && hasSelectedSubDestination(index))
                                : getDestinationIndex(index) == options_.selectedIndex;
  const bool expanded = wide && isGroupExpanded(index);
  std::vector<QWidget*> children;
  if (wide && hasSubs) {
    for (int s = 0; s < static_cast<int>(destination.subDestinations.size()); ++s) {
      const VadavuvDestination& sub = destination.subDestinations[static_cast<std::size_t>(s)];
      // The same mapping as the popup's, so a page has one number whichever form it is chosen
      // from.
      const int page = SubNavigationPopup::pageForRow(index, s);
      auto* child = new FSidebarItem(sub.icon, new ui::components::AnimatedSidebarLabel(sub.label, p), page == options_.selectedIndex);
      child->setObjectName(QStringLiteral("sidebarSubItem"));
      child->setOnPress([this, page] {
        if (options_.onDestinationSelected) options_.onDestinationSelected(page);
      });
      children.push_back(child);
    }
  }
  auto* item = new FSidebarItem(destination.icon, new ui::components::AnimatedSidebarLabel(destination.label, p), selected,
                                expanded, std::move(children));
  item->setObjectName(QStringLiteral("sidebarItem"));
  // The tooltip names the row while its label is folded away; the wide form needs none.
  item->setToolTip(wide ? QString() : destination.label);
  // The popup is placed beside this row, so the hover callback holds a guarded pointer that turns
  // null once the row is deleted.
  QPointer<FSidebarItem> guard(item);
  item->setOnPress([this, hasSubs, index] {
    if (!hasSubs) {
      if (options_.onDestinationSelected) options_.onDestinationSelected(getDestinationIndex(index));
      return;
    }
    // A tap on a narrow group does nothing here; its pages are reached through the hover popup.
    if (!isWide()) return;
    expandedGroups_[index] = !isGroupExpanded(index);
    // Rebuilding from inside the row's own tap: let the tap finish first.
    QTimer::singleShot(0, this, [this] { rebuildItems(); });
  });
  item->setOnHoverChange([this, hasSubs, index, guard](bool entered) {
    if (!hasSubs) {
      // Entering a plain row closes the popup a neighbouring group may have left open.
      if (entered) {
        removePopup();
        popupIndex_.reset();
      }
      return;
    }
    if (!isWide()) {
      if (entered) {
        // The popup's auto-hide asks for this flag, which keeps it open while the pointer rests on
        // its group.
        isHoveringGroupItem_ = true;
        // Looks the destination up again by index, because the reference this row was built from
        // need not outlive the build.
        if (guard) showSubNavigationPopup(options_.destinations[static_cast<std::size_t>(index)], index, guard);
      } else {
        isHoveringGroupItem_ = false;
        QPointer<DesktopSidebarNavigation> self(this);
        QTimer::singleShot(100, this, [self, index] {
          if (self && self->popupIndex_ != index) self->removePopup();
        });
      }
    } else if (!entered) {
      removePopup();
      popupIndex_.reset();
    }
  });
  return item;
}

void DesktopSidebarNavigation::rebuildItems() {
  // Recorded before the rows are built, so applyFrame() rebuilds once when isWide() flips and not
  // on each following frame.
  lastWide_ = isWide();
  std::vector<QWidget*> rows;
  items_.clear();
  for (int i = 0; i < static_cast<int>(options_.destinations.size()); ++i) {
    FSidebarItem* item = buildNavigationItem(options_.destinations[static_cast<std::size_t>(i)], i);
    items_.emplace_back(item);
    rows.push_back(item);
  }
  sidebar_->setChildren({new ui::components::FSidebarGroup(std::move(rows))});
}

// Brings all parts in line with the current progress. It runs for each animation step and once
// from the constructor, and it can be repeated without harm to the state.
void DesktopSidebarNavigation::applyFrame() {
  const qreal v = progress();
  const int width = currentWidth();
  setFixedWidth(width);
  sidebar_->setSidebarWidth(width - 1);
  // Comes before the style and label steps, so that freshly built rows receive them in the same
  // frame.
  if (isWide() != lastWide_) {
    rebuildItems();
  }
  sidebar_->setSidebarStyle(buildSidebarStyle(v));
  const qreal p = labelProgress(v);
  for (ui::components::AnimatedSidebarLabel* label : sidebar_->findChildren<ui::components::AnimatedSidebarLabel*>()) label->setProgress(p);
  // The same limit as in showSubNavigationPopup(): above it no popup opens, and an open one is
  // taken down.
  if (v > 0.72) {
    removePopup();
  }
  refreshAuthSection();
  // The version fades through its colour's alpha, so the label keeps its place and the footer's
  // height does not change.
  const qreal versionOpacity = easeOut(v);
  QPalette pal = version_->palette();
  pal.setColor(QPalette::WindowText, ui::withOpacity(QColor(0x9E, 0x9E, 0x9E), versionOpacity));
  version_->setPalette(pal);
  update();
}

void DesktopSidebarNavigation::showSubNavigationPopup(const VadavuvDestination& destination, int index,
                                                      FSidebarItem* item) {
  if (progress() > 0.72) return;
  // Hovering the same group again keeps the popup that is already up, with its timer running.
  if (popupIndex_ == index && popup_) return;
  popupIndex_ = index;
  removePopup();
  if (!item) return;
  // Parented to the window so that it can extend past the narrow sidebar, whose own children would
  // be clipped to its width.
  QWidget* top = window();
  const QPoint topLeft = item->mapTo(top, QPoint(0, 0));
  // The popup's callbacks hold a guarded pointer, since the window may keep the popup alive after
  // this widget is destroyed.
  QPointer<DesktopSidebarNavigation> self(this);
  auto* popup = new SubNavigationPopup(
      destination, index, options_.selectedIndex,
      [self](int page) {
        if (!self) return;
        if (self->options_.onDestinationSelected) self->options_.onDestinationSelected(page);
        self->removePopup();
      },
      [self] { return self && self->isHoveringGroupItem_; },
      [self] {
        if (!self) return;
        self->popupIndex_.reset();
        self->removePopup();
      },
      top);
  // Placed 8 px to the right of the row and level with its top: a row at x = 4 that is 40 wide
  // puts it at x = 52.
  popup->move(topLeft.x() + item->width() + 8, topLeft.y());
  popup->show();
  popup->raise();
  popup_ = popup;
}

// Hides at once but deletes later, because a tap on one of the popup's own rows leads here while
// that row's handler is still running. Calling it with no popup does nothing. popupIndex_ is left
// alone; callers reset it when the group should no longer count as current.
void DesktopSidebarNavigation::removePopup() {
  if (popup_) {
    popup_->hide();
    popup_->deleteLater();
  }
  popup_ = nullptr;
}

// Replaces both account forms instead of updating them, as the sign-in state and the theme change
// their content and colours. It runs from the constructor, from both change signals and from
// setDestinations().
void DesktopSidebarNavigation::buildAuthSection() {
  delete collapsedAuth_;
  delete expandedAuth_;
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  // A missing sign-in state is treated like a signed-out user.
  const std::optional<SignedInUser> user = options_.signIn ? options_.signIn->signedInUser() : std::nullopt;
  const QColor color = user ? ui::getGreen() : ui::getRed();

  auto* compact = new ui::VadavuvIconButton(LucideIcon::user, 20, true, authArea_);
  compact->setObjectName(QStringLiteral("sidebarCompactAccount"));
  compact->setColor(color);
  compact->setTooltipText(user ? l10n::uiText(l10n::ShellText::signedInAsPrefix) + user->email.value_or(l10n::uiText(l10n::ShellText::userFallback))
                               : l10n::uiText(l10n::ShellText::notSignedIn));
  // In the narrow form the account button expands the sidebar, where the sign-in and sign-out
  // buttons are.
  compact->setOnPressed([this] {
    if (options_.onToggleCollapsed) options_.onToggleCollapsed();
  });
  collapsedAuth_ = compact;

  auto* expanded = new QWidget(authArea_);
  expanded->setObjectName(QStringLiteral("sidebarExpandedAccount"));
  auto* column = new QVBoxLayout(expanded);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(0);
  // The stretch pushes the account line and its button to the bottom of the fixed-height area.
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  auto* icon = new ui::VadavuvIcon(LucideIcon::user, 16);
  icon->setColor(color);
  QLabel* text = nullptr;
  if (!user) {
    row->addStretch(1);
    row->addWidget(icon);
    row->addSpacing(8);
    text = coloredLabel(l10n::uiText(l10n::ShellText::notSignedIn), theme.bodySmall.withWeight(500), color);
    row->addWidget(text);
    row->addStretch(1);
  } else {
    row->addWidget(icon);
    row->addSpacing(8);
    text = coloredLabel(user->email.value_or(l10n::uiText(l10n::ShellText::signedIn)), theme.bodySmall.withWeight(500), color);
    text->setMinimumWidth(0);
    // With an ignored width hint, a long address is cut at the space available instead of widening
    // the row.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1);
  }
  text->setObjectName(QStringLiteral("sidebarAccountText"));
  column->addLayout(row);
  column->addSpacing(8);
  if (!user) {
    auto* signIn = new ui::VadavuvButton(l10n::uiText(l10n::ShellText::signInButton));
    signIn->setObjectName(QStringLiteral("desktop_nav_sign_in_button"));
    signIn->setOnPressed([this] {
      // Without a sign-in state the button still responds, with a placeholder in place of the
      // login view.
      if (options_.signIn) {
        options_.signIn->showLoginView(this);
      } else {
        showSignInPlaceholder(this);
      }
    });
    column->addWidget(signIn);
  } else {
    auto* signOut = new ui::VadavuvOutlinedIconButton(LucideIcon::logOut, l10n::uiText(l10n::AccountText::signOut));
    signOut->setObjectName(QStringLiteral("desktop_nav_sign_out_button"));
    signOut->setOnPressed([this] {
      if (options_.signIn) options_.signIn->signOut();
    });
    column->addWidget(signOut);
  }
  expandedAuth_ = expanded;
  version_->setFont(theme.bodySmall.withSize(10).font());
  version_->setText(options_.version.isEmpty() ? QString() : QStringLiteral("v") + options_.version);
  // The new widgets have neither position nor opacity yet; this gives them both for the current
  // progress.
  refreshAuthSection();
}

void DesktopSidebarNavigation::refreshAuthSection() {
  if (!collapsedAuth_ || !expandedAuth_) return;
  const qreal v = progress();
  const int width = currentWidth();
  const QSize compact = collapsedAuth_->sizeHint();
  // Centred, and 4 px above the bottom of the area: with a height of 84, a 36 px button starts at
  // 84 - 36 - 4 = 44.
  collapsedAuth_->setGeometry((width - compact.width()) / 2, authArea_->height() - compact.height() - 4,
                              compact.width(), compact.height());
  setOpacity(collapsedAuth_, collapsedAuthOpacity(v));
  const qreal e = expandedAuthOpacity(v);
  const int fullWidth = std::max(width, kExpandedWidth);
  // The full form widens together with its opacity: at e = 0.5 it takes half the current width.
  expandedAuth_->setGeometry(0, 0, px(e * std::min(width, fullWidth)), authArea_->height());
  setOpacity(expandedAuth_, e);
}

void DesktopSidebarNavigation::mouseReleaseEvent(QMouseEvent* event) {
  // In the narrow sidebar a tap on empty space expands it.
  if (options_.isCollapsed && event->button() == Qt::LeftButton && options_.onToggleCollapsed) {
    options_.onToggleCollapsed();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void DesktopSidebarNavigation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ui::ColorScheme& c = ui::currentTheme().colorScheme;
  p.fillRect(rect(), ui::currentTheme().pageBackground);
  // Paints the pixel column that the layout margin leaves free, falling back to the plain outline
  // colour when the theme has no variant.
  p.fillRect(QRect(width() - 1, 0, 1, height()), ui::withOpacity(c.outlineVariant.isValid() ? c.outlineVariant : c.outline, 0.5));
}

SubNavigationPopup::SubNavigationPopup(const VadavuvDestination& destination, int parentIndex, int selectedIndex,
                                       std::function<void(int)> onSelect, std::function<bool()> isParentHovered,
                                       std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent),
      parentIndex_(parentIndex),
      isParentHovered_(std::move(isParentHovered)),
      onDismiss_(std::move(onDismiss)),
      autoHide_(new QTimer(this)) {
  setObjectName(QStringLiteral("subNavigationPopup"));
  autoHide_->setObjectName(QStringLiteral("sidebarPopupAutoHide"));
  setAttribute(Qt::WA_Hover);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 8, 1, 8);
  layout->setSpacing(0);
  for (int s = 0; s < static_cast<int>(destination.subDestinations.size()); ++s) {
    const int page = pageForRow(parentIndex, s);
    auto* row = new PopupRow(destination.subDestinations[static_cast<std::size_t>(s)], page == selectedIndex,
                             [onSelect, page] {
                               if (onSelect) onSelect(page);
                             },
                             this);
    rows_.push_back(row);
    layout->addWidget(row);
  }
  // Set before adjustSize(), which then grows the popup beyond 200 px when a label needs it.
  setMinimumWidth(200);
  adjustSize();
  autoHide_->setSingleShot(true);
  autoHide_->setInterval(kAutoHideMs);
  connect(autoHide_, &QTimer::timeout, this, &SubNavigationPopup::handleAutoHide);
  // Counting starts as soon as the popup is built, so one the pointer never reaches can still
  // close.
  autoHide_->start();
}

// Must agree with getDestinationIndex(): the first row of group 1 is page 1, the first of group 4
// is page 6. For other parents each row yields the parent's own index.
int SubNavigationPopup::pageForRow(int parentIndex, int row) {
  if (parentIndex == 1) return row + 1;
  if (parentIndex == 4) return row + 6;
  return parentIndex;
}

void SubNavigationPopup::handleAutoHide() {
  // The popup stays while the pointer is on it or on its group's row; otherwise the owner clears
  // its index and takes it down.
  if (hovered_) return;
  if (isParentHovered_ && isParentHovered_()) return;
  if (onDismiss_) onDismiss_();
}

void SubNavigationPopup::enterEvent(QEnterEvent*) {
  hovered_ = true;
  // Entering cancels the countdown, and leaving starts a full one, which gives the user time to
  // come back.
  autoHide_->stop();
}

void SubNavigationPopup::leaveEvent(QEvent*) {
  hovered_ = false;
  autoHide_->start();
}

void SubNavigationPopup::paintEvent(QPaintEvent*) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the 1 px outline on pixel centres, so it stays crisp and inside the
  // widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.fillPath(path, theme.pageBackground);
  p.setPen(QPen(ui::withOpacity(theme.colorScheme.primary, 0.2), 1));
  p.drawPath(path);
}

}  // namespace vadavuv::navigation

#include "moc_desktop_sidebar_navigation.cpp"
