#pragma once

#include "features/training/screens/components/graph/graph_menu_model.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;

namespace vadavuv::ui {
class VadavuvOutlinedIconButton;
}

namespace vadavuv::training {

// A graph's toolbar: its menus in a menubar, or, narrower than
// `narrowWidth`, one "More" button whose popup holds the same menus. The menus are built anew
// from `menus` on every refresh and every popup.
class GraphToolbar : public QWidget {
  Q_OBJECT

 public:
  GraphToolbar(std::function<std::vector<GraphMenu>()> menus, int narrowWidth, int popupMinimumWidth,
               QWidget* parent = nullptr);

  void refresh();
  // The popup of the "More" button, built now (it shows when `show` is set).
  QMenu* buildOverflowMenu();
  // Runs the entry at this path of the named menu ({"Hr", "Right"}), as choosing it would;
  // false when it is missing or disabled.
  bool trigger(const QString& menuTitle, const QStringList& path);

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void applyWidth(int width);
  void showOverflowMenu();

  std::function<std::vector<GraphMenu>()> menus_;
  int narrowWidth_;
  int popupMinimumWidth_;
  QMenuBar* bar_ = nullptr;
  ui::VadavuvOutlinedIconButton* more_ = nullptr;
};

}  // namespace vadavuv::training
