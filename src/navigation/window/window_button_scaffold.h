#pragma once

#include <QWidget>

#include <functional>

namespace vadavuv::ui::components {
class DesktopWindowTopBar;
}

namespace vadavuv::navigation {

class PageNavigator;

// A full-window page pushed over the shell, under the same window top bar the shell has: its
// command box opens the palette; no sidebar toggle and no page toolbar.
class WindowButtonScaffold : public QWidget {
  Q_OBJECT

 public:
  // `openCommandPalette` none: the coordinator of the menu bar the page is under opens it.
  explicit WindowButtonScaffold(QWidget* page, std::function<void(QWidget* context)> openCommandPalette = {},
                                QWidget* parent = nullptr);

  // Pushes `page` onto `navigator` as a full-window page titled `title`: under the window top bar
  // on desktop widths, bare on phone-sized windows.
  static void pushPage(PageNavigator* navigator, QWidget* page, const QString& title);

  ui::components::DesktopWindowTopBar* topBar() const { return topBar_; }
  QWidget* page() const { return page_; }

 private:
  ui::components::DesktopWindowTopBar* topBar_;
  QWidget* page_;
};

}  // namespace vadavuv::navigation
