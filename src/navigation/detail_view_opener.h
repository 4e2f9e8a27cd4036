#pragma once

#include <QString>

class QWidget;

namespace vadavuv::navigation {

// Opens a screen as an in-app detail window; the shell gives the window manager's to its page
// navigator (PageNavigator::setDetailViewOpener).
class DetailViewOpener {
 public:
  virtual ~DetailViewOpener() = default;
  // Takes ownership of `content`.
  virtual void openInDetailView(QWidget* content, const QString& title) = 0;
};

}  // namespace vadavuv::navigation
