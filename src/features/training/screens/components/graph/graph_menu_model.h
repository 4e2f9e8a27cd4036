#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QMenu;
class QObject;
class QMenuBar;

namespace vadavuv::training {

// One entry of a graph's menus, built fresh from the state of the moment; the menubar and the
// "More" popup both realise the same entries.
struct GraphMenuEntry {
  QString text = {};
  std::function<void()> action = {};
  std::vector<GraphMenuEntry> children = {};  // non-empty: a submenu
  bool checked = false;                  // a leading check mark
  bool enabled = true;
  bool destructive = false;  // drawn in the error colour
  bool dividerBefore = false;
  ui::LucideIcon icon = ui::LucideIcon::none;
};

struct GraphMenu {
  QString title;
  std::vector<GraphMenuEntry> entries;
  ui::LucideIcon icon = ui::LucideIcon::none;
  // In the "More" popup the entries stand at its top level instead of in a submenu.
  bool inlineInOverflow = false;
};

// Fills a QMenu with the entries. Actions run from the event loop after the menu has closed, so
// an action that rebuilds the menus never deletes the menu it came from; they are dropped when
// `context` (the widget owning the menus) is gone by then.
void fillGraphMenu(QMenu* menu, const std::vector<GraphMenuEntry>& entries, bool withDividers, QObject* context);
// Replaces the bar's menus with these; each is filled as it opens.
void fillGraphMenuBar(QMenuBar* bar, const std::vector<GraphMenu>& menus, QObject* context);

// The entry with this text among the entries (and their submenus, depth first); for tests and
// keyboard access.
const GraphMenuEntry* findGraphMenuEntry(const std::vector<GraphMenuEntry>& entries, const QString& text);
// The entry at this path of texts under the named menu ({"Hr", "Right"}); null when missing.
const GraphMenuEntry* findGraphMenuPath(const std::vector<GraphMenu>& menus, const QString& menuTitle,
                                        const QStringList& path);

}  // namespace vadavuv::training
