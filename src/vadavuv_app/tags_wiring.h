#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::tags {
struct AssignTagServices;
}

namespace vadavuv::app {

// The tag controller at start-up (TagsStartup, also registered as itself once made) and the
// palette's "Manage tags".
void registerTagServices(ServiceRegistry& registry);

// The tag dialogs' store and ids from the registry.
tags::AssignTagServices tagDialogServices(ServiceRegistry& registry);

}  // namespace vadavuv::app
