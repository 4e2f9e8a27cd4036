/*
 * Builds a row of dashboard controls and replaces the whole row whenever the state behind it
 * changes. Loading, edit mode, the list of names, the selection and the crossing of the phone
 * width lead to a posted rebuild(), which reads the controller afresh, so no control is updated in
 * place. Presses go to the controller, to the dialogs handed in or to the add-widget callback, and
 * what they change in the controller comes back as the next rebuild. Dropdown choices and menu
 * entries act a loop turn later and hold the controller weakly.
 */
#include "features/home/top_actions/home_page_top_actions.h"

#include "features/home/controllers/home_page_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/tag_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QTimer>

namespace vadavuv::home {

// The first rebuild() runs directly at the end, so the row is filled when the constructor returns;
// later ones are posted to the event loop.
HomePageTopActions::HomePageTopActions(std::shared_ptr<HomePageController> controller, HomePageDialogs dialogs,
                                       std::function<void()> onAddWidget, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), dialogs_(std::move(dialogs)), onAddWidget_(std::move(onAddWidget)) {
  setObjectName(QStringLiteral("homePageTopActions"));
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(8);
  // Rebuilding from inside a control's own signal would delete it under its feet.
  auto later = [this](const auto&) {
    // One queued rebuild serves a burst of changes: if loading, names and selection change in the
    // same turn, the first sets the flag and the other two return here.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    // This widget is the timer's context, so a rebuild still pending when the widget is destroyed
    // is dropped.
    QTimer::singleShot(0, this, [this] { rebuild(); });
  };
  subscriptions_.push_back(controller_->dashboards().isLoading.listen(later));
  subscriptions_.push_back(controller_->dashboards().isEditMode.listen(later));
  subscriptions_.push_back(controller_->dashboards().names.listen(later));
  subscriptions_.push_back(controller_->selectedDashboard.listen(later));
  // In the window's top bar its own width does not follow the window's.
  new ui::WindowWidthWatcher(this, [this] {
    // phone_ holds the side of the width limit the present row was built for, so a resize that
    // stays on that side needs no new row.
    if (ui::app_layout::isMobileSize(this) == phone_ || rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] { rebuild(); });
  });
  rebuild();
}

HomePageTopActions::~HomePageTopActions() = default;

// Notices the width limit through the widget's own resizing. Posting the rebuild keeps the row's
// children from being replaced in the middle of the resize.
void HomePageTopActions::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ui::app_layout::isMobileSize(this) != phone_) {
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] { rebuild(); });
  }
}

// Changes the controller's state and nothing here: the other icon, the other label and the extra
// buttons come from the rebuild that the isEditMode listener queues.
void HomePageTopActions::pressEdit() {
  controller_->dashboards().toggleEditMode();
}

// Tears the row down and builds it from the controller's present state. The control pointers are
// set just for what the present row contains, so code outside this method has to check them for
// null.
void HomePageTopActions::rebuild() {
  // Cleared first, so a change reported while the row is being built can queue another pass.
  rebuildQueued_ = false;
  // takeAt hands the item over, so it is deleted here, while its widget is a child of this one and
  // needs its own deletion. Stretches have no widget and lose just the item.
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  selector_ = nullptr;
  create_ = refresh_ = rename_ = nullptr;
  edit_ = addWidget_ = more_ = nullptr;
  phone_ = ui::app_layout::isMobileSize(this);
  auto& c = *controller_;
  const auto& names = c.dashboards().names();
  QStringList labels;
  // Stays -1 when nothing is selected or the selected name is not in the list. With names A, B, C
  // and B selected it becomes 1.
  int current = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    labels << names[i];
    if (c.selectedDashboard() && names[i] == c.selectedDashboard()->name) current = int(i);
  }
  selector_ = new ui::VadavuvDropdownButton(labels, current, l10n::uiText(l10n::HomeText::homeSelectDashboard), std::nullopt, 240, this);
  selector_->setObjectName(QStringLiteral("dashboardSelector"));
  // On a phone the selector stays usable during a load; on wider windows it waits for the load to
  // end.
  selector_->setEnabledInput(phone_ || !c.dashboards().isLoading());
  std::weak_ptr<HomePageController> weak = controller_;
  // The lambda holds its own copy of the names, so an index is resolved against the list this
  // dropdown shows, even if the controller's list has changed since.
  selector_->setOnChanged([weak, names](int index) {
    auto ctl = weak.lock();
    if (!ctl || index < 0 || index >= int(names.size())) return;
    const QString name = names[std::size_t(index)];
    // Switching waits until the dropdown's callback has returned. The controller is the timer's
    // context, so its destruction cancels the switch.
    QTimer::singleShot(0, ctl.get(), [weak, name] {
      if (auto c2 = weak.lock()) c2->dashboards().switchTo(name);
    });
  });
  row_->addWidget(selector_);
  // The phone row ends here and leaves the button pointers null.
  if (phone_) {
    row_->addStretch(1);
    return;
  }

  create_ = new ui::VadavuvIconButton(ui::LucideIcon::plus, 16, false, this);
  create_->setObjectName(QStringLiteral("createDashboardButton"));
  create_->setTooltipText(l10n::uiText(l10n::HomeText::homeCreateDashboard));
  create_->setEnabledInput(!c.dashboards().isLoading());
  create_->setOnPressed([this] {
    if (dialogs_.addDashboard) dialogs_.addDashboard(window());
  });
  row_->addWidget(create_);

  refresh_ = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 16, false, this);
  refresh_->setObjectName(QStringLiteral("refreshDashboardButton"));
  refresh_->setTooltipText(l10n::uiText(l10n::HomeText::homeRefresh));
  refresh_->setOnPressed([weak] {
    if (auto ctl = weak.lock()) ctl->dashboards().load();
  });
  row_->addWidget(refresh_);

  const bool editing = c.dashboards().isEditMode();
  edit_ = new ui::VadavuvOutlinedIconButton(editing ? ui::LucideIcon::save : ui::LucideIcon::pencil,
                                            editing ? l10n::uiText(l10n::CommonText::saveLabel)
                                                    : l10n::uiText(l10n::CommonText::editLabel),
                                            this);
  edit_->setObjectName(QStringLiteral("editDashboardButton"));
  edit_->setTooltipText(editing ? l10n::uiText(l10n::CommonText::saveChanges)
                                : l10n::uiText(l10n::CommonText::editDashboard));
  edit_->setOnPressed([this] { pressEdit(); });
  row_->addWidget(edit_);

  if (editing) {
    rename_ = new ui::VadavuvIconButton(ui::LucideIcon::squarePen, 16, false, this);
    rename_->setObjectName(QStringLiteral("renameDashboardButton"));
    rename_->setTooltipText(l10n::uiText(l10n::HomeText::homeRenameDashboard));
    // The name is read at the press and kept while the dialog is open, so the new name goes to the
    // dashboard that was selected then, even if the selection moves on.
    rename_->setOnPressed([this, weak] {
      auto ctl = weak.lock();
      if (!ctl || !dialogs_.rename) return;
      const QString current = ctl->selectedDashboardName();
      dialogs_.rename(window(), current, [weak, current](const QString& name) {
        if (auto c2 = weak.lock()) c2->dashboards().rename(current, name);
      });
    });
    row_->addWidget(rename_);
    // With no dashboard selected the row is treated as a grid's and still offers the button.
    const bool grid = !c.selectedDashboard() || c.selectedDashboard()->layoutType == DashboardLayoutType::grid;
    if (grid) {
      addWidget_ = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::HomeText::homeAddWidget), this);
      addWidget_->setObjectName(QStringLiteral("addWidgetButton"));
      addWidget_->setTooltipText(l10n::uiText(l10n::HomeText::homeAddWidgetTip));
      addWidget_->setOnPressed([this] {
        if (onAddWidget_) onAddWidget_();
      });
      row_->addWidget(addWidget_);
    }
    more_ = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::ellipsis, l10n::uiText(l10n::HomeText::homeMore), this);
    more_->setObjectName(QStringLiteral("moreDashboardButton"));
    more_->setTooltipText(l10n::uiText(l10n::HomeText::homeMoreTip));
    more_->setOnPressed([this] { openMoreMenu(); });
    row_->addWidget(more_);
  }
  row_->addStretch(1);
}

// The entries carry copies of the dialogs, a weak controller and a guarded window pointer, so an
// action can still run after a rebuild has replaced the button that opened the menu.
void HomePageTopActions::openMoreMenu() {
  std::weak_ptr<HomePageController> weak = controller_;
  QPointer<QWidget> context(window());
  const HomePageDialogs dialogs = dialogs_;
  // Runs an action one loop turn later with the application as its context, so neither the menu
  // nor this widget has to live until then.
  auto later = [](std::function<void()> f) { return [f] { QTimer::singleShot(0, qApp, f); }; };
  std::vector<ui::VadavuvMenuItem> items;
  items.push_back({ui::LucideIcon::tags, l10n::uiText(l10n::TagText::tagsTitle), later([dialogs, context] {
                     if (context && dialogs.showTags) dialogs.showTags(context);
                   })});
  items.push_back({ui::LucideIcon::fileInput, l10n::uiText(l10n::HomeText::homeImportDashboard), later([dialogs, context, weak] {
                     if (!context || !dialogs.importDashboards) return;
                     dialogs.importDashboards(context, [weak](const NamedWidgetLists& lists) {
                       if (auto c = weak.lock()) c->dashboards().addAll(lists);
                     });
                   })});
  // Name and widgets are read when the action runs, not when the menu opens.
  items.push_back({ui::LucideIcon::fileUp, l10n::uiText(l10n::HomeText::homeExportDashboard), later([dialogs, context, weak] {
                     auto c = weak.lock();
                     if (!context || !c || !dialogs.exportDashboard) return;
                     dialogs.exportDashboard(context, c->selectedDashboardName(), c->currentDashboardWidgets());
                   })});
  items.push_back({ui::LucideIcon::folderOpen, l10n::uiText(l10n::HomeText::homeConfigurationLocation), later([dialogs, context, weak] {
                     auto c = weak.lock();
                     if (context && c && c->selectedDashboard())
                       showConfigurationLocationDialog(context, dialogs, c->selectedDashboard()->id);
                   })});
  const QColor red = ui::currentTheme().colorScheme.error;
  ui::VadavuvMenuItem remove{ui::LucideIcon::trash, l10n::uiText(l10n::HomeText::homeDeleteDashboard), later([dialogs, context, weak] {
                               if (!context || !dialogs.deleteDashboard) return;
                               dialogs.deleteDashboard(context, [weak] {
                                 if (auto c = weak.lock()) c->dashboards().remove(c->selectedDashboardName());
                               });
                             })};
  remove.textColor = red;
  remove.iconColor = red;
  items.push_back(remove);
  if (!more_) return;
  // Puts the menu 4 px under the button's lower left corner, in window coordinates: for a button
  // 32 px high the anchor lies 36 px below its top.
  const QPoint at = more_->mapTo(window(), QPoint(0, more_->height() + 4));
  ui::showVadavuvContextMenu(more_, items, QRect(at, QSize(200, 1)), true);
}

}  // namespace vadavuv::home

#include "moc_home_page_top_actions.cpp"
