/*
 * Shows a list of menu entries as a popup menu or as a modal sheet, chosen by the window's size
 * and the requested presentation. showVadavuvContextMenu() makes the choice; popups are built
 * recursively as QMenus, while sheets are built from rows and run as a dialog. A popup runs an
 * entry's action while the menu is open, whereas a sheet returns the chosen index and runs the
 * action once the dialog is gone. Both block in a nested event loop, so the entries must outlive
 * the call and the context widget may be destroyed during it.
 */
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/dialog/dialog_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/context_menu/menu_sheet_rows.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVariantAnimation>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace vadavuv::ui {
namespace {

// One hook for the whole process, created on first use. It is handed out by reference so that the
// setter can assign to it.
std::function<void(QWidget*)>& openHook() {
  static std::function<void(QWidget*)> hook;
  return hook;
}

void runHookSoon(QWidget* w) {
  if (!openHook()) return;
  // Has to be called before exec(), which blocks: the zero timer fires in the loop exec() starts,
  // when the menu or dialog is up. Using w as the context drops the call if w is destroyed first,
  // and the hook is tested again because it may have been cleared meanwhile.
  QTimer::singleShot(0, w, [w] {
    if (openHook()) openHook()(w);
  });
}

QIcon glyphIcon(LucideIcon icon, const QColor& colour, int size) {
  if (icon == LucideIcon::none) return {};
  // Drawn at twice the size to stay sharp on dense screens. A 16 px icon gets 32 × 32 pixels,
  // while the painter still works in 0..16.
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  paintLucideIcon(p, QRectF(0, 0, size, size), icon, colour, size);
  return QIcon(pm);
}

// A row with a trailing component or a custom colour, hosted in the menu as a widget.
class MenuRow : public QWidget {
 public:
  MenuRow(const VadavuvMenuItem& item, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(28, 5, 10, 5);  // inset entry
    row->setSpacing(8);
    auto* icon = new QLabel(lucideGlyph(item.icon), this);
    icon->setFont(lucideFont(16));
    setColour(icon, item.iconColor.value_or(kit::onSurface()));
    row->addWidget(icon);
    auto* label = new QLabel(item.label, this);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("menuRowLabel"));
    QFont f = label->font();
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    label->setFont(f);
    setColour(label, item.textColor.value_or(kit::onSurface()));
    row->addWidget(label, 1);
    if (item.trailing) {
      if (QWidget* t = item.trailing()) {
        t->setParent(this);
        row->addWidget(t);
      }
    }
    setEnabled(item.enabled);
    setMouseTracking(true);
  }

 protected:
  void enterEvent(QEnterEvent*) override {
    hover_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hover_ = false;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    // The menu's style does not highlight a hosted widget, so the row paints its own hover. A
    // disabled row shows none.
    if (!hover_ || !isEnabled()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(kit::onSurface(this), 0.08));
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 4, 4);
  }

 private:
  static void setColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
  }
  bool hover_ = false;
};

void closeMenuChain(QWidget* w) {
  // Submenus are created as children of their parent menu, so walking up the parents meets each
  // open level, not just the innermost.
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (auto* m = qobject_cast<QMenu*>(p)) m->close();
  }
}

void addEntries(QMenu* menu, const std::vector<VadavuvMenuItem>& items);

// The kit's popover surface: its own fill, border and rounded corners in either theme, so a menu
// stands out from the page it opens over instead of showing the window's own background.
void applyMenuSurface(QMenu* menu) {
  const ComponentKitTheme& kit = currentComponentKit();
  // Written as #AARRGGBB so that translucent colours keep their alpha in the style sheet.
  const auto colour = [](const QColor& c) { return c.name(QColor::HexArgb); };
  // A rounded border needs a window without frame or fill, or the square corners would show behind
  // it. Changing window flags hides a visible widget, so this belongs before the menu is shown.
  menu->setAttribute(Qt::WA_TranslucentBackground);
  menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  // The arg() calls fill the markers in ascending order: 1 to 3, then 4, then 5 to 7. Markers 2
  // and 3 occur more than once, and each occurrence is replaced.
  menu->setStyleSheet(
      QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 4px; }"
                     "QMenu::item { padding: 6px 20px 6px 32px; border-radius: 4px; background: transparent; color: %2; }"
                     "QMenu::item:selected { background: %5; color: %6; }"
                     "QMenu::item:disabled { color: %7; }"
                     "QMenu::icon { left: 10px; }"
                     "QMenu::right-arrow { right: 8px; }"
                     "QMenu::separator { height: 1px; background: %3; margin: 4px 6px; }")
          .arg(colour(kit.colors.popover), colour(kit.colors.popoverForeground), colour(kit.colors.border))
          .arg(static_cast<int>(kit.radius))
          .arg(colour(kit.colors.accent), colour(kit.colors.accentForeground),
               colour(withOpacity(kit.colors.popoverForeground, 0.45))));
}

void addLeafAction(QMenu* menu, const VadavuvMenuItem& item) {
  // A plain action can show neither a trailing widget nor a text colour of its own, so such
  // entries are hosted as a MenuRow.
  const bool custom = item.trailing || item.textColor;
  QAction* action = nullptr;
  if (custom) {
    auto* wa = new QWidgetAction(menu);
    auto* row = new MenuRow(item, menu);
    // The action takes ownership of the row.
    wa->setDefaultWidget(row);
    action = wa;
  } else {
    action = menu->addAction(glyphIcon(item.icon, item.iconColor.value_or(kit::onSurface()), 16), item.label);
  }
  // MenuRow draws its own label; the text here gives the widget action a name too.
  action->setText(item.label);
  action->setEnabled(item.enabled);
  // Only enabled leaves act; the action runs while the menu is still on screen.
  if (item.enabled && item.onTap) QObject::connect(action, &QAction::triggered, menu, item.onTap);
  // A plain action was already added when it was created. The widget action is added only now
  // because the menu asks for its widget at that moment.
  if (custom) menu->addAction(action);
}

void addEntries(QMenu* menu, const std::vector<VadavuvMenuItem>& items) {
  for (const auto& item : items) {
    if (!item.hasSubItems()) {
      addLeafAction(menu, item);
      continue;
    }
    // Making the parent menu the owner frees the submenu with it, and closeMenuChain() relies on
    // the same link.
    auto* sub = new QMenu(item.label, menu);
    // Each submenu is a window of its own, so the flags and translucency have to be set on it
    // again.
    applyMenuSurface(sub);
    sub->setIcon(glyphIcon(item.icon, item.iconColor.value_or(kit::onSurface()), 16));
    sub->setMinimumWidth(128);
    sub->setEnabled(item.enabled);
    sub->setObjectName(QStringLiteral("vadavuvSubmenu"));
    // Only the presence of submenuMaxHeight matters here: it selects the scrolling form, and the
    // limit is the fixed 300 below.
    if (item.submenuMaxHeight) {
      // Sub-entries inside one scrollable box of at most 300 px.
      auto* scroll = new QScrollArea(sub);
      scroll->setObjectName(QStringLiteral("scrollableSubmenuContent"));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(true);
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      auto* inner = new QWidget(scroll);
      auto* column = new QVBoxLayout(inner);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      for (const auto& child : *item.subItems) {
        auto* button = new QPushButton(glyphIcon(child.icon, child.iconColor.value_or(kit::onSurface()), 16),
                                       child.label, inner);
        button->setFlat(true);
        button->setEnabled(child.enabled);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 5px 10px 5px 28px;"));
        // A child with sub-items gets an empty function: this form shows a single level, so its
        // button only closes the menu. The function is copied into the handler, which then does
        // not depend on the entry.
        auto onTap = child.hasSubItems() ? std::function<void()>() : child.onTap;
        QObject::connect(button, &QPushButton::clicked, sub, [onTap, button] {
          if (onTap) onTap();
          // A push button inside a menu does not close it, so the chain is closed by hand, after
          // the action as with other leaves.
          closeMenuChain(button);
        });
        column->addWidget(button);
      }
      scroll->setWidget(inner);
      scroll->setMaximumHeight(300);
      // Read once the buttons are in place. Content 150 px high gets a minimum of 150 and needs no
      // scrolling; 450 px is held at 300 and scrolls. Without a minimum the area could shrink
      // below its content.
      scroll->setMinimumHeight(std::min(300, inner->sizeHint().height()));
      auto* wa = new QWidgetAction(sub);
      wa->setDefaultWidget(scroll);
      sub->addAction(wa);
    } else {
      // Recurses, so ordinary submenus can nest to any depth.
      addEntries(sub, *item.subItems);
    }
    QAction* a = menu->addMenu(sub);
    a->setEnabled(item.enabled);
  }
}

// Runs the content as a modal dialog and returns the index of the tapped row, or -1 if it was
// dismissed. The dialog lives on the stack, so it is destroyed before the caller runs the entry's
// action.
int runSheet(QWidget* context, QWidget* content, VadavuvDialogForm form, bool cancelButton) {
  VadavuvDialogConfig config;
  config.forcedForm = form;
  VadavuvDialog dialog(context, content, config);
  dialog.setObjectName(QStringLiteral("vadavuvMenuSheet"));
  // The search is recursive and also finds rows inside collapsed sections. It happens once, so the
  // content must hold all its rows before this call.
  for (auto* row : content->findChildren<MenuSheetRow*>()) {
    QObject::connect(row, &MenuSheetRow::tapped, &dialog, [&dialog](int index) { dialog.pick(index); });
  }
  if (cancelButton) {
    // The sheet's own button below the rows: a bottom sheet draws no action buttons.
    auto* cancel = new DialogActionButton(l10n::uiText(l10n::CommonText::cancelLabel), VadavuvDialogActionStyle::cancel,
                                          true, content);
    cancel->setObjectName(QStringLiteral("menuSheetCancel"));
    // The button is placed only in a box layout, which is what the action sheet's content has.
    if (auto* column = qobject_cast<QBoxLayout*>(content->layout())) {
      column->addSpacing(8);
      column->addWidget(cancel);
    }
    QObject::connect(cancel, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  }
  runHookSoon(&dialog);
  dialog.exec();
  // The index counts only when the dialog was accepted, and it is read while the dialog still
  // exists.
  return dialog.result() == QDialog::Accepted ? dialog.chosenIndex() : -1;
}

void showActionSheet(QWidget* context, const std::vector<VadavuvMenuItem>& items) {
  // One level flattened; disabled entries go with their sub-items.
  std::vector<const VadavuvMenuItem*> kept;
  // Copy, a disabled More with X, and Share with Mail and a disabled Chat leave Copy and Mail.
  // Share itself gets no row, only its enabled children do.
  for (const auto& item : items) {
    if (!item.enabled) continue;
    if (item.hasSubItems()) {
      for (const auto& child : *item.subItems) {
        if (child.enabled) kept.push_back(&child);
      }
    } else {
      kept.push_back(&item);
    }
  }
  auto* content = new QWidget();
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(8, 0, 8, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // The row's index is its position in kept, which is how the choice is mapped back to its entry
    // after the sheet closes.
    column->addWidget(new MenuSheetRow(*kept[i], static_cast<int>(i), 0, content, /*actionSheet=*/true));
  }
  const int chosen = runSheet(context, content, VadavuvDialogForm::phoneBottomSheet, true);
  // Closed first, then the action.
  if (chosen >= 0 && chosen < static_cast<int>(kept.size()) && kept[static_cast<std::size_t>(chosen)]->onTap &&
      !kept[static_cast<std::size_t>(chosen)]->hasSubItems()) {
    kept[static_cast<std::size_t>(chosen)]->onTap();
  }
}

// Row i fades in over the slice 0.05·i … 0.05·i + 0.3 of a 400 ms run, eased out with overshoot.
void startStaggeredEntrance(QWidget* content, const std::vector<QWidget*>& rows) {
  std::vector<QGraphicsOpacityEffect*> effects;
  for (QWidget* row : rows) {
    auto* effect = new QGraphicsOpacityEffect(row);
    // Set before the sheet is shown, so that no row flashes at full opacity first.
    effect->setOpacity(0);
    // The row takes ownership of its effect. The handler below keeps bare pointers, which hold as
    // long as the rows do; the animation belongs to the content, like the rows.
    row->setGraphicsEffect(effect);
    effects.push_back(effect);
  }
  auto* run = new QVariantAnimation(content);
  run->setDuration(400);
  run->setStartValue(0.0);
  run->setEndValue(1.0);
  QObject::connect(run, &QVariantAnimation::valueChanged, content, [effects](const QVariant& v) {
    const double t = v.toDouble();
    const QEasingCurve curve(QEasingCurve::OutBack);
    for (std::size_t i = 0; i < effects.size(); ++i) {
      // Row 2 runs from 0.1 to 0.4, so at t = 0.25 it is half way. From row 15 on the slice is cut
      // short at 1, and from row 20 it has no length: such rows appear at the very end, and the
      // test avoids dividing by zero.
      const double begin = std::min(1.0, 0.05 * static_cast<double>(i));
      const double end = std::min(1.0, begin + 0.3);
      const double local = end > begin ? std::clamp((t - begin) / (end - begin), 0.0, 1.0) : (t >= 1.0 ? 1.0 : 0.0);
      // The curve overshoots, reaching about 1.09 half way, while opacity must stay within 0..1.
      // The rows therefore look fully opaque before their slice ends.
      effects[i]->setOpacity(std::clamp(curve.valueForProgress(local), 0.0, 1.0));
    }
  });
  run->start(QAbstractAnimation::DeleteWhenStopped);
}

void showBottomSheet(QWidget* context, const std::vector<VadavuvMenuItem>& items) {
  std::vector<const VadavuvMenuItem*> leaves;
  auto* content = new QWidget();
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->addSpacing(16);
  std::vector<QWidget*> rows;
  for (const auto& item : items) {
    // Only top-level rows go into the entrance list; sub-rows fade with the section that holds
    // them. The leaves list is shared by all calls, so the indexes run on from one entry to the
    // next.
    rows.push_back(buildSheetRow(item, 0, content, leaves));
    column->addWidget(rows.back());
  }
  column->addSpacing(16);
  // Started before the dialog opens; its steps arrive in the event loop that runSheet() enters.
  startStaggeredEntrance(content, rows);
  const int chosen = runSheet(context, content, VadavuvDialogForm::phoneBottomSheet, false);
  // A dismissed sheet gives -1 and stops here, as does a leaf without an action.
  if (chosen >= 0 && chosen < static_cast<int>(leaves.size()) && leaves[static_cast<std::size_t>(chosen)]->onTap) {
    leaves[static_cast<std::size_t>(chosen)]->onTap();
  }
}

}  // namespace

// An empty function switches the hook off.
void setContextMenuOpenHookForTesting(std::function<void(QWidget*)> hook) { openHook() = std::move(hook); }

// The menu belongs to the given parent. With a null parent the caller has to delete it.
QMenu* convertMenuItemsToContextMenu(const std::vector<VadavuvMenuItem>& items, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("vadavuvContextMenu"));
  applyMenuSurface(menu);
  menu->setMinimumWidth(128);
  addEntries(menu, items);
  return menu;
}

void showMenu(QWidget* context, QMenu* menu, const QPoint& position, const VadavuvMenuPlacement& placement) {
  menu->setMinimumWidth(placement.minWidth);
  if (placement.maxWidth) menu->setMaximumWidth(*placement.maxWidth);
  if (placement.frosted) {
    const bool dark = kit::isDark();
    QColor fill = kit::withOpacity(kit::surface(), dark ? 0.9 : 0.84);
    QColor border = kit::withOpacity(kit::outline(), dark ? 0.28 : 0.18);
    // Replaces the whole style sheet set by applyMenuSurface(), its item rules included, so it
    // must come after that call.
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 0.8px solid %2; border-radius: 26px; "
                                       "padding: 8px 6px; }")
                            .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
  }
  const QWidget* window = context ? context->window() : nullptr;
  // The position is relative to the top-level window of the context, not to the context itself.
  // Without a context it is taken as a screen position.
  const QPoint origin = window ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
  runHookSoon(menu);
  // Blocks until the menu closes, and by then the context and the menu may both be gone.
  menu->exec(origin + position + placement.offset);
}

Result<void, QString> showVadavuvContextMenu(QWidget* context, const std::vector<VadavuvMenuItem>& items,
                                             const std::optional<QRect>& position, bool /*isAction*/,
                                             std::optional<VadavuvMobileMenuPresentation> mobilePresentation) {
  // A success result means that the menu was shown and closed, not that an entry was picked. A
  // missing position is reported before anything is built.
  if (!kit::isCompactWindow(context)) {
    if (!position) return Failure{QStringLiteral("position is required for desktop context menu")};
    // The menu is the context's child: a context rebuilt while the menu runs (a tile replaced by
    // the edit its item opened) takes the menu with it.
    QPointer<QMenu> menu = convertMenuItemsToContextMenu(items, context);
    showMenu(context, menu, position->topLeft());
    // The pointer has turned null if the context took the menu with it, and a second delete must
    // be avoided.
    if (menu) menu->deleteLater();
    return success();
  }
  // Compact windows use the bottom sheet unless told otherwise. Only the anchored form reads the
  // position.
  switch (mobilePresentation.value_or(VadavuvMobileMenuPresentation::bottomSheet)) {
    case VadavuvMobileMenuPresentation::anchored: {
      if (!position) return Failure{QStringLiteral("position is required for anchored mobile context menu")};
      QPointer<QMenu> menu = convertMenuItemsToContextMenu(items, context);
      // Between 220 and 260 px wide, 6 px below the given point, with the frosted look.
      showMenu(context, menu, position->topLeft(), VadavuvMenuPlacement{220, 260, QPoint(0, 6), true});
      if (menu) menu->deleteLater();
      return success();
    }
    case VadavuvMobileMenuPresentation::actionSheet:
      showActionSheet(context, items);
      return success();
    case VadavuvMobileMenuPresentation::bottomSheet:
      showBottomSheet(context, items);
      return success();
  }
  // Reached only by a value that matches none of the cases.
  return success();
}

}  // namespace vadavuv::ui
