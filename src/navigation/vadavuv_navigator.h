#pragma once

#include <QString>

class QWidget;

namespace vadavuv::navigation {

// Opens a screen as an in-app detail window; the window manager provides it.
class DetailViewOpener {
 public:
  virtual ~DetailViewOpener() = default;
  // Takes ownership of `content`.
  virtual void openInDetailView(QWidget* content, const QString& title) = 0;
};

// The one way features open a screen in detail: below 850 px of window width a pushed page
// titled `title`, from 850 px an in-app detail window (a pushed page while no window manager
// is registered).
class VadavuvNavigator {
 public:
  static void to(QWidget* screen, const QString& title);
};

}  // namespace vadavuv::navigation
