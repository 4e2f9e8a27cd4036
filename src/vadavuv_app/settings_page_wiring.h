#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Settings › General: the account (card, sign-in), the athlete settings (zones, thresholds, FTP, maximum heart rate,
// weight, units), the licences button and the version line, in one scrolling column.
QWidget* buildGeneralSettingsPage(ServiceRegistry& registry);

}  // namespace vadavuv::app
