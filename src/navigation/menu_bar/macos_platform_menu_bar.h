#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

class QAction;
class QMenu;
class QMenuBar;

namespace vadavuv::navigation {

class GlobalMenuActionCoordinator;

// Menu items the platform provides under its own labels.
enum class ProvidedMenuItem {
  about,
  services,
  hide,
  hideOthers,
  showAll,
  quit,
  minimizeWindow,
  zoomWindow,
  toggleFullScreen,
  bringAllToFront,
};

// Which provided items this platform offers (on Linux: quit and the window items but
// bringing all windows to the front).
bool platformOffersMenuItem(ProvidedMenuItem item);

// The application menu bar around the main window's content: "Vadavuv", File, Edit, View,
// Window and Help. Its own items call the coordinator; the edit items act on the focused text
// field. Shortcuts use Ctrl where macOS uses Cmd.
class MacOSPlatformMenuBar : public QWidget {
  Q_OBJECT

 public:
  using Offers = std::function<bool(ProvidedMenuItem)>;

  MacOSPlatformMenuBar(QWidget* child, std::shared_ptr<GlobalMenuActionCoordinator> coordinator,
                       Offers offers = platformOffersMenuItem, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  GlobalMenuActionCoordinator* coordinator() const { return coordinator_.get(); }
  // The menu bar the window of `widget` is under, or null.
  static MacOSPlatformMenuBar* above(const QWidget* widget);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildMenus();
  // Sets the text and keeps the pair, so a language change relabels the item.
  QAction* labelled(QAction* action, l10n::ShellText text);
  QMenu* addMenu(l10n::ShellText text);

  QWidget* child_;
  std::shared_ptr<GlobalMenuActionCoordinator> coordinator_;
  Offers offers_;
  QMenuBar* menuBar_;
  std::vector<std::pair<QPointer<QAction>, l10n::ShellText>> labels_;
};

}  // namespace vadavuv::navigation
