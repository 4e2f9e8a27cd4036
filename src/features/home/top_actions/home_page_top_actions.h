#pragma once

#include "utils/observable.h"
#include "features/home/home_page_dialogs.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvIconButton;
class VadavuvOutlinedIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::home {

class HomePageController;

// The dashboard selector and the dashboard commands. On windows 850 wide or more: selector,
// create, refresh and edit/save, and in edit mode rename, "Add widget" (grid dashboards) and
// "More"; on narrower ones the selector alone.
class HomePageTopActions : public QWidget {
  Q_OBJECT

 public:
  HomePageTopActions(std::shared_ptr<HomePageController> controller, HomePageDialogs dialogs,
                     std::function<void()> onAddWidget, QWidget* parent = nullptr);
  ~HomePageTopActions() override;


 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The "More" entries: Tags, Import dashboard, Export dashboard, Configuration location,
  // Delete dashboard.
  void openMoreMenu();
  void pressEdit();
  void rebuild();

  std::shared_ptr<HomePageController> controller_;
  HomePageDialogs dialogs_;
  std::function<void()> onAddWidget_;
  std::vector<ui::components::Subscription> subscriptions_;
  QHBoxLayout* row_ = nullptr;
  ui::VadavuvDropdownButton* selector_ = nullptr;
  ui::VadavuvIconButton* create_ = nullptr;
  ui::VadavuvIconButton* refresh_ = nullptr;
  ui::VadavuvOutlinedIconButton* edit_ = nullptr;
  ui::VadavuvIconButton* rename_ = nullptr;
  ui::VadavuvOutlinedIconButton* addWidget_ = nullptr;
  ui::VadavuvOutlinedIconButton* more_ = nullptr;
  bool phone_ = false;
  bool rebuildQueued_ = false;
};

}  // namespace vadavuv::home
