#include "features/training/screens/components/graph/graph_menu_model.h"

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace vadavuv::training {

void fillGraphMenu(QMenu* menu, const std::vector<GraphMenuEntry>& entries, bool withDividers, QObject* context) {
  for (const GraphMenuEntry& e : entries) {
    if (withDividers && e.dividerBefore) menu->addSeparator();
    if (!e.children.empty()) {
      QMenu* sub = menu->addMenu(e.text);
      sub->menuAction()->setCheckable(e.checked);
      sub->menuAction()->setChecked(e.checked);
      sub->setEnabled(e.enabled);
      fillGraphMenu(sub, e.children, withDividers, context);
      continue;
    }
    QAction* action = menu->addAction(e.text);
    action->setCheckable(e.checked);
    action->setChecked(e.checked);
    action->setEnabled(e.enabled);
    if (e.destructive) action->setProperty("destructive", true);
    if (e.action) {
      auto run = e.action;
      QObject::connect(action, &QAction::triggered, menu, [run, context] { QTimer::singleShot(0, context, [run] { run(); }); });
    }
  }
}

void fillGraphMenuBar(QMenuBar* bar, const std::vector<GraphMenu>& menus, QObject* context) {
  // The bar's own menus go with their entries: clearing the bar only takes their actions away,
  // and every hidden menu left behind is laid out again whenever the window is rendered.
  std::vector<QMenu*> replaced;
  for (QAction* a : bar->actions()) {
    if (QMenu* m = a->menu(); m && m->parent() == bar) replaced.push_back(m);
  }
  bar->clear();
  for (QMenu* m : replaced) m->deleteLater();
  // Each menu is filled when it first opens: a graph is rebuilt far more often than its menus
  // are opened.
  for (const GraphMenu& m : menus) {
    QMenu* menu = bar->addMenu(m.title);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, entries = m.entries, context] {
      if (menu->actions().isEmpty()) fillGraphMenu(menu, entries, false, context);
    });
  }
}

const GraphMenuEntry* findGraphMenuEntry(const std::vector<GraphMenuEntry>& entries, const QString& text) {
  for (const GraphMenuEntry& e : entries) {
    if (e.text == text) return &e;
    if (const GraphMenuEntry* found = findGraphMenuEntry(e.children, text)) return found;
  }
  return nullptr;
}

const GraphMenuEntry* findGraphMenuPath(const std::vector<GraphMenu>& menus, const QString& menuTitle,
                                        const QStringList& path) {
  for (const GraphMenu& m : menus) {
    if (m.title != menuTitle) continue;
    const std::vector<GraphMenuEntry>* level = &m.entries;
    const GraphMenuEntry* e = nullptr;
    for (const QString& text : path) {
      e = nullptr;
      for (const GraphMenuEntry& candidate : *level)
        if (candidate.text == text) e = &candidate;
      if (!e) return nullptr;
      level = &e->children;
    }
    return e;
  }
  return nullptr;
}

}  // namespace vadavuv::training
