#pragma once

class QWidget;

namespace vadavuv::ui {

// A press outside `field` takes the keyboard focus away from the field while it holds it.
// `enabled` false turns this off again (multi-line dense fields keep their focus).
void setUnfocusOnOutsideTap(QWidget* field, bool enabled);

}  // namespace vadavuv::ui
