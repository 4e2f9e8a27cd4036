#pragma once

class QApplication;

namespace vadavuv::ui {

// From now on a drop-down or a spin box (a time field's parts) takes the mouse wheel only while it
// holds the keyboard focus: a wheel over one that is merely under the pointer scrolls the page
// around it, and the wheel no longer gives it the focus. Installing it again changes nothing.
void installDropdownWheelGuard(QApplication& app);

}  // namespace vadavuv::ui
