#pragma once

#include "utils/json.h"

#include <QString>

#include <memory>

#include <optional>

class QWidget;

namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::navigation {
class DialogHost;
}

namespace vadavuv::sleep {

class SleepChartsController;

// What a night's details page reads and shares: the nights' database (none: every night is not
// found), the analytical store of its samples (none: the night without them) and the charts
// controller every sleep chart shares.
struct SleepDetailsServices {
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analytical;
  std::shared_ptr<SleepChartsController> charts;
  // The window the opened page goes to; none: it is not opened.
  std::shared_ptr<navigation::DialogHost> dialogs;
};

// A night's details page looked up by id (and integration) in the database, with its samples
// from the analytical store when there is one.
QWidget* buildSleepDetailsById(const SleepDetailsServices& services, const QString& id,
                               const std::optional<QString>& integration);
// The same opened through the navigator: a detail window from 850 px, a pushed page below.
void openSleepDetailsById(const SleepDetailsServices& services, const QString& id,
                          const std::optional<QString>& integration, const QString& title);
// The night a metric-query row stands for: its id ("sleep.id", "<provider>.sleep.id" or "id")
// and its provider; none without an id.
struct SleepRowIdentity {
  QString id;
  std::optional<QString> integration;
  QString title;  // "Sleep " and the night's date when the row has one
};
std::optional<SleepRowIdentity> sleepRowIdentity(const Json& row);
// A dashboard row of the sleep domain: the night's details page by id and provider.
void openSleepDetailsForRow(const SleepDetailsServices& services, const Json& row);

}  // namespace vadavuv::sleep
