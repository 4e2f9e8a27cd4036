#pragma once

#include "utils/json.h"

#include <QString>

#include <memory>

#include <optional>

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::sleep {

struct Sleep;
class SleepChartsController;

// The registry's shared charts controller (tag "sleep_charts"), registered on first use.
std::shared_ptr<SleepChartsController> sleepChartsControllerFrom(ServiceRegistry& registry);

// A night's details page looked up by id (and integration) in the registry's database, with its
// samples from the analytical store when there is one.
QWidget* buildSleepDetailsById(ServiceRegistry& registry, const QString& id, const std::optional<QString>& integration);
// The same opened through the navigator: a detail window from 850 px, a pushed page below.
void openSleepDetailsById(ServiceRegistry& registry, const QString& id, const std::optional<QString>& integration,
                          const QString& title);
// The night a metric-query row stands for: its id ("sleep.id", "<provider>.sleep.id" or "id")
// and its provider; none without an id.
struct SleepRowIdentity {
  QString id;
  std::optional<QString> integration;
  QString title;  // "Sleep " and the night's date when the row has one
};
std::optional<SleepRowIdentity> sleepRowIdentity(const Json& row);
// A dashboard row of the sleep domain: the night's details page by id and provider.
void openSleepDetailsForRow(ServiceRegistry& registry, const Json& row);

// A night in hand: "Sleep " and its date.
void openSleepDetails(ServiceRegistry& registry, const Sleep& sleep);

}  // namespace vadavuv::sleep
