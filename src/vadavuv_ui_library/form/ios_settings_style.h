#pragma once

#include <QColor>

namespace vadavuv::ui {

// Colours of the phone-style settings groups for the theme in force.
QColor iosSecondaryTextColor();
QColor iosGroupBackground();
QColor iosSeparatorColor();

}  // namespace vadavuv::ui
