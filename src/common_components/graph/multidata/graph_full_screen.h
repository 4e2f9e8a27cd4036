#pragma once

// Helpers the phone graph frame shares with the desktop one; defined in
// graph_with_control_buttons.cpp.

#include "common_components/graph/multidata/graph_frame_inputs.h"

class QDialog;
class QWidget;

namespace vadavuv::ui::components {

// Hides a widget, takes it out of its parent and deletes it later (it may be the sender of
// the call in progress).
void retireWidget(QWidget* widget);

// The full-screen view of a graph frame's chart: a dialog over the window, inset 32 px, with a
// close button; `owner` is the widget of the frame.
QDialog* openGraphFullScreenDialog(QWidget* owner, const GraphFrameInputs& inputs);
// The same chart as a page titled "Graph", pushed when the inputs can push, else in the dialog.
void pushGraphFullScreenPage(QWidget* owner, const GraphFrameInputs& inputs);

}  // namespace vadavuv::ui::components
