#pragma once

class QWidget;

namespace vadavuv::tags {
struct AssignTagServices;
}

namespace vadavuv::app {

struct AppServices;

// The tag controller at start-up (the root's `TagsStartup` seam) and the
// palette's "Manage tags".
void registerTagServices(AppServices& root);

// The tag dialogs' store and ids from the root.
tags::AssignTagServices tagDialogServices(AppServices& root);

}  // namespace vadavuv::app
