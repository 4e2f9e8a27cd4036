#pragma once

#include <QString>

#include "navigation/detail_view_opener.h"

class QWidget;

namespace vadavuv::navigation {

// The one way features open a screen in detail: below 850 px of window width a pushed page
// titled `title`, from 850 px an in-app detail window through the page navigator's opener (a
// pushed page while it has none).
class VadavuvNavigator {
 public:
  static void to(QWidget* screen, const QString& title);
};

}  // namespace vadavuv::navigation
