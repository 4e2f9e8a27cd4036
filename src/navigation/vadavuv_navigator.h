#pragma once

#include <QString>

#include "navigation/detail_view_opener.h"

class QWidget;

namespace vadavuv::navigation {

class PageNavigator;

// The one way features open a screen in detail on `navigator`'s window: below 850 px of window
// width a pushed page titled `title`, from 850 px an in-app detail window through the
// navigator's opener (a pushed page while it has none). Without a navigator the screen is dropped.
class VadavuvNavigator {
 public:
  static void to(PageNavigator* navigator, QWidget* screen, const QString& title);
};

}  // namespace vadavuv::navigation
