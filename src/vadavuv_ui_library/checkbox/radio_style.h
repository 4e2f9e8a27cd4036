#pragma once

class QAbstractButton;

namespace vadavuv::ui {

// Draws a radio button's indicator in the theme's colours (outline ring, primary dot when
// chosen); the platform style draws it dark on a dark theme. Follows theme changes.
void styleRadioButton(QAbstractButton* radio);

}  // namespace vadavuv::ui
