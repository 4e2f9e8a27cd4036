#pragma once

#include "widget_spec/vadavuv_time_range.h"

#include <QFrame>

class QScrollArea;

namespace vadavuv::ui {

// The compact picker's ⋮ menu: a popup list of the presets, which scrolls when the screen has no
// room for all of it and closes once one is chosen.
class TimeRangeQuickMenu : public QFrame {
  Q_OBJECT

 public:
  explicit TimeRangeQuickMenu(QWidget* parent);

  // Opens by `anchor`, its right edges aligned, where the screen has room for it.
  void openBy(QWidget* anchor);

 Q_SIGNALS:
  void chosen(VadavuvTimeRangeQuickSelection selection);

 private:
  QScrollArea* scroll_;
};

}  // namespace vadavuv::ui
