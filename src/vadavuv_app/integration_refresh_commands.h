#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace vadavuv::integrations {
class SyncDispatcher;
class SyncLoadingController;
}  // namespace vadavuv::integrations
namespace vadavuv::ui::components {
class GlobalCommandService;
}
namespace vadavuv::navigation {
class DialogHost;
}

namespace vadavuv::app {

// The palette's refresh of one integration: quick ones over the last 28 days and ones over a
// range the user picks, each told by snack bars (the palette drops those of unconnected ones).
void addIntegrationRefreshCommands(ui::components::GlobalCommandService& commands,
                                   std::weak_ptr<integrations::SyncDispatcher> dispatcher,
                                   std::weak_ptr<integrations::SyncLoadingController> status,
                                   std::shared_ptr<navigation::DialogHost> dialogs, std::function<QDateTime()> now = {});

}  // namespace vadavuv::app
