#pragma once

class QWidget;

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::tags {
struct AssignTagServices;
}

namespace vadavuv::app {

// The tag controller at start-up (TagsStartup, also registered as itself once made) and the
// palette's "Manage tags".
void registerTagServices(AppServices& root);

// The tag dialogs' store and ids from the root.
tags::AssignTagServices tagDialogServices(AppServices& root);

}  // namespace vadavuv::app
