#include "features/training/screens/components/detail_screens.h"

#include "navigation/window/vadavuv_window_manager_widget.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace vadavuv::training {

namespace {

constexpr const char* kOwnWindowProperty = "vadavuvDetailScreenWindow";

// Without a place to open in (tests, a page built outside the shell), a screen gets a window of
// its own, closed and freed with its page.
void openInOwnWindow(QWidget* screen, const QString& title) {
  auto* window = new QWidget(QApplication::activeWindow(), Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setProperty(kOwnWindowProperty, true);
  window->setWindowTitle(title);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(screen);
  window->resize(1000, 800);
  window->show();
}

}  // namespace

void openInDetail(const DetailScreens& screens, QWidget* screen, const QString& title) {
  if (screens.open) return screens.open(screen, title);
  openInOwnWindow(screen, title);
}

void closeInDetail(const DetailScreens& screens, QWidget* screen) {
  if (!screen) return;
  if (screens.close && screens.close(screen)) return;
  for (QWidget* w = screen->parentWidget(); w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<ui::components::VadavuvWindowManagerWidget*>(w)) {
      const auto pages = host->pushedPages();
      if (!pages.empty() && pages.back()->isAncestorOf(screen)) host->popPushedPage();
      return;
    }
  }
  QWidget* window = screen->window();
  if (window != screen && window->property(kOwnWindowProperty).toBool()) window->close();
}

}  // namespace vadavuv::training
