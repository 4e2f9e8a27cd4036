#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::sleep {

// The dashboard's Recent Sleep card on the registry's database: the latest night of today, its
// 28-day averages, and the full-screen view beside the previous day.
QWidget* buildRecentSleepCard(ServiceRegistry& registry, QWidget* parent = nullptr);

}  // namespace vadavuv::sleep
