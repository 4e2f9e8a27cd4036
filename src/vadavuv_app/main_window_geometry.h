#pragma once

class QWidget;

namespace vadavuv::app {

// The main window comes back where the last run left it: its size and place (and whether it was
// maximised) are kept in the preferences as it moves and resizes.

// Gives `window` the stored size and place. False when none is stored, or when the stored place
// lies off every screen now: the caller's own size and place stand.
bool restoreMainWindowGeometry(QWidget& window);
// Stores the window's size and place from now on, whenever they change.
void rememberMainWindowGeometry(QWidget& window);

}  // namespace vadavuv::app
