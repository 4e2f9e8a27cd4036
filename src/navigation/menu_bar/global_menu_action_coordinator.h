#pragma once


#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::navigation {

// Opens the command palette over a context; the command palette provides it.
class CommandPaletteLauncher {
 public:
  virtual ~CommandPaletteLauncher() = default;
  virtual void showCommandDialog(QWidget* context) = 0;
};

class MainNavigationController;

// The operations behind the application menu's own items and the Ctrl+Shift+P and Ctrl+R hot
// keys, so a menu item and its hot key run the same code. None reports an error; one whose
// controller or context is missing does nothing.
class GlobalMenuActionCoordinator : public QObject {
  Q_OBJECT

 public:
  using Importer = std::function<void()>;
  using ContextProvider = std::function<QWidget*()>;

  // The importer is the training-file import; the context is the navigator's. The navigation
  // controller and the palette come later (the navigation controller is made after this one and
  // reaches it back), each through its setter.
  GlobalMenuActionCoordinator(Importer importer, ContextProvider context, QObject* parent = nullptr);


  // Starts the import on the next event-loop turn and returns at once.
  void importTrainingFile();
  // Opens the account-export import (Garmin or Polar) on the next event-loop turn.
  void importAccountExport();
  void setAccountExportImporter(Importer importer) { accountExportImporter_ = std::move(importer); }
  // Held weakly: the navigation controller outlives no one on account of this.
  void setNavigationController(std::weak_ptr<MainNavigationController> controller) {
    navigation_ = std::move(controller);
  }
  void setCommandPalette(std::shared_ptr<CommandPaletteLauncher> palette) { palette_ = std::move(palette); }
  void openSettings();
  void openCommandPalette();
  void refreshDashboard();
  void openHelpPlaceholder();

 private:
  std::weak_ptr<MainNavigationController> navigation_;
  std::shared_ptr<CommandPaletteLauncher> palette_;
  Importer importer_;
  Importer accountExportImporter_;
  ContextProvider context_;
};

}  // namespace vadavuv::navigation
