#pragma once

#include "utils/observable.h"

#include <QString>

#include <vector>

namespace vadavuv::home {

// Something the home page tells the user about the dashboards: a file that could not be read, a
// write that failed.
struct HomePageNotice {
  QString title;
  QString message;
  bool operator==(const HomePageNotice&) const = default;
};

// The notices not shown yet, oldest first; the page takes them as they come.
class HomeNotices {
 public:
  ui::components::Observable<std::vector<HomePageNotice>> pending;

  std::vector<HomePageNotice> take();
  void raise(const QString& title, const QString& message);
};

}  // namespace vadavuv::home
