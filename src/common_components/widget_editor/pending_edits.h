#pragma once

class QWidget;

namespace vadavuv::ui::components {

// Carries out every edit still waiting under `root`: debounced value edits run now, and typed
// texts whose save button was not pressed are saved. A Save of the whole document calls it
// first, so nothing the user typed is lost to a timer or a small icon.
void commitPendingEdits(QWidget* root);

}  // namespace vadavuv::ui::components
