/*
 * Builds a dashboard tile: a frame whose content and menu are produced by functions handed over in
 * its options. When the frame asks for menu entries, the kit's common ones are extended,
 * translated and coloured; showing them turns them into context menu items whose actions run after
 * the current event. The menu functions hold the controller weakly and the frame through a guarded
 * pointer, so a menu that outlives either does not reach a deleted object.
 */
#include "features/home/tile/home_widget_tile.h"

#include "features/home/layout/scroll_handoff_to_primary.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/scope/home_dashboard_scope.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>
#include <utility>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

QColor aiAccentColor(bool dark) { return dark ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B); }

namespace {

// The kit builds the common entries in English; the tile names them in the language in effect.
std::optional<l10n::TextKey> menuText(const QString& id) {
  static const std::pair<const char*, l10n::TextKey> kTexts[] = {
      {"refresh", l10n::HomeText::homeMenuRefreshWidget},     {"edit", l10n::HomeText::homeMenuEditWidget},
      {"fullscreen", l10n::HomeText::homeMenuShowFullscreen}, {"export", l10n::HomeText::homeMenuExportWidget},
      {"copy", l10n::HomeText::homeMenuCopyWidget},           {"remove", l10n::HomeText::homeMenuRemoveWidget},
  };
  for (const auto& [key, text] : kTexts) {
    // Ids outside the table give no text, and the entry keeps the label it already has.
    if (id == QLatin1String(key)) return text;
  }
  return std::nullopt;
}

}  // namespace

ui::DashboardMenuItems homeTileMenuItems(const std::shared_ptr<HomePageController>& controller,
                                         const HomeDashboardActions& actions, const VadavuvWidgetSpecV2& spec,
                                         bool isMobile, QWidget* context) {
  std::weak_ptr<HomePageController> weak = controller;
  // Becomes null when the widget is destroyed, so the full-screen action passes null rather than a
  // stale pointer.
  QPointer<QWidget> where(context);
  auto items = ui::DashboardMenuHelper::buildCommonItems(
      isMobile, actions.onCopyWidget, actions.onCopyWithAdditions, actions.onEditWidget,
      actions.onExportWidget,
      [weak](const VadavuvWidgetSpecV2& s) {
        if (auto c = weak.lock()) c->dataRefresh().reload(s);
      },
      [weak](const QString& id) {
        auto c = weak.lock();
        if (!c) return;
        // The spec is looked up again by id, because the dashboard may have changed since the menu
        // was built.
        if (const auto* found = findWidget(c->currentDashboardWidgets(), id)) c->widgetEdits().removeWidget(VadavuvWidgetSpecV2(*found));
      },
      [actions, where](const VadavuvWidgetSpecV2& s) {
        if (actions.onShowFullScreen) actions.onShowFullScreen(s, where);
      },
      spec);
  const bool dark = ui::currentTheme().isDark();
  ui::DashboardActionButtonMenuItem attach{"attach-to-ai", l10n::uiText(l10n::HomeText::homeMenuAttachToChat), ui::LucideIcon::link,
                                           [actions, spec] {
                                             if (actions.onAttachWidgetToAiChat) actions.onAttachWidgetToAiChat(spec);
                                           }};
  auto exportAt = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.id == "export"; });
  // Without an export entry the attach entry goes to the end. The insertion may invalidate
  // exportAt, so it is not used afterwards.
  items.insert(exportAt == items.end() ? items.end() : exportAt + 1, attach);
  for (auto& item : items) {
    // The attach entry is already translated and not in the table; the copy-with-changes entry is
    // not there either and gets its label below.
    if (const auto text = menuText(item.id)) item.label = l10n::uiText(*text);
    if (item.id != "copy-with-changes") continue;
    item.label = l10n::uiText(l10n::HomeText::homeCopyAndDescribe);
    item.icon = ui::LucideIcon::sparkles;
    item.textColor = aiAccentColor(dark);
    item.iconColor = aiAccentColor(dark);
    // Passes the tile's rectangle on, so the composer can open next to the tile.
    item.onTapWithPosition = [actions, spec](const QRect& anchor) {
      if (actions.onCopyWithAdditionsAt) actions.onCopyWithAdditionsAt(spec, anchor);
    };
  }
  return items;
}

// The anchor is in global coordinates. Nothing is shown for a null context.
void showTileMenu(QWidget* context, const ui::DashboardMenuItems& items, const QRect& anchor) {
  std::vector<ui::VadavuvMenuItem> entries;
  for (const auto& item : items) {
    ui::VadavuvMenuItem entry;
    entry.icon = item.icon;
    entry.label = item.label;
    // The action may remove the tile the menu stands on; it runs once the menu is gone.
    entry.onTap = [item, anchor] { QTimer::singleShot(0, qApp, [item, anchor] { item.invokeTap(anchor); }); };
    // The theme's error colour takes precedence over the entry's own colour for destructive
    // entries.
    entry.textColor = item.isDestructive ? std::optional<QColor>(ui::currentTheme().colorScheme.error) : item.textColor;
    entry.iconColor = item.isDestructive ? std::optional<QColor>(ui::currentTheme().colorScheme.error) : item.iconColor;
    entries.push_back(std::move(entry));
  }
  QWidget* window = context ? context->window() : nullptr;
  if (!window) return;
  // The rectangle keeps the anchor's size but starts under it, in window coordinates. QRect's
  // bottom is top + height - 1, so an anchor at y 100 with height 30 gives 129 + 4 = 133.
  const QPoint at = window->mapFromGlobal(anchor.bottomLeft() + QPoint(0, 4));
  ui::showVadavuvContextMenu(context, entries, QRect(at, anchor.size()), true);
}

QWidget* wrapTileContent(const VadavuvWidgetSpecV2& spec, QWidget* content, QWidget* parent) {
  // Null content stays null instead of getting an empty scroll wrapper.
  if (!content) return nullptr;
  const ui::WidgetView view = spec.view();
  const bool wheel = view == ui::WidgetView::chart || view == ui::WidgetView::trainingSessionSamples ||
                     view == ui::WidgetView::table;
  return new ScrollHandoffToPrimary(content, wheel, parent);
}

// The spec is copied into the builders, so a tile keeps showing the spec it was built with; a
// changed widget needs a new tile.
ui::DashboardWidgetWithActionButtons* buildHomeWidgetTile(const std::shared_ptr<HomePageController>& controller,
                                                          const HomeDashboardActions& actions,
                                                          const TileContentFactory& content,
                                                          const VadavuvWidgetSpecV2& spec, bool isEditMode,
                                                          bool isMobile, QWidget* parent) {
  ui::DashboardWidgetWithActionButtons::Options options;
  // An empty content factory gives a frame without content.
  options.contentBuilder = [content, spec](QWidget* p) { return content ? wrapTileContent(spec, content(spec, false, p), p) : nullptr; };
  std::weak_ptr<HomePageController> weak = controller;
  // The frame itself is the menu's context; it exists only once the options are handed over.
  auto context = std::make_shared<QPointer<QWidget>>();
  // Entries are built on each call, with the mobile flag the frame passes in rather than isMobile.
  // Once the controller is gone the menu is empty.
  options.menuItemsBuilder = [weak, actions, spec, context](bool, bool mobile, qint64, qint64) {
    auto c = weak.lock();
    return c ? homeTileMenuItems(c, actions, spec, mobile, *context) : ui::DashboardMenuItems{};
  };
  options.showMenu = showTileMenu;
  options.isMobile = isMobile;
  options.isEditing = isEditMode;
  auto* frame = new ui::DashboardWidgetWithActionButtons(std::move(options), parent);
  *context = frame;
  // The id in the object name lets a single tile be found among the frame's siblings.
  frame->setObjectName(QStringLiteral("homeWidgetTile_") + spec.id);
  return frame;
}

}  // namespace vadavuv::home
