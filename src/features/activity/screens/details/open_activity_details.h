#pragma once

#include "features/activity/model/daily_activity.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

namespace vadavuv::activity {

class ActivityDetailsControllers;
class ActivityDetailsWithQuery;

// What the activity pages read, handed in by the application.
struct ActivityDetailsServices {
  // Without it a day finds nothing.
  std::shared_ptr<db::VadavuvDatabase> database;
  // The samples' store; one that is not up is not read.
  std::shared_ptr<duck::DuckDBService> analytical;
  // The controllers the pages of the run share; none: each page its own.
  std::shared_ptr<ActivityDetailsControllers> controllers;
  // The window the opened page goes to; none: it is not opened.
  std::shared_ptr<navigation::DialogHost> dialogs;
};

// A day's activity details read from the database (samples from the analytical store when it is
// up); every provider when `integration` is empty or none.
ActivityDetailsWithQuery* buildActivityDetailsWithQuery(const ActivityDetailsServices& services, const QDate& day,
                                                        const std::optional<QString>& integration);
// The same opened through the navigator: a detail window from 850 px, a pushed page below.
void openActivityDetails(const ActivityDetailsServices& services, const QDate& day,
                         const std::optional<QString>& integration, const QString& title);
// "Activity " and the day in the user's date pattern.
QString activityDetailsTitle(const QDate& day);

// The three providers' summaries of a range (Oura's, Polar's, then Garmin's), read off the
// interface thread; none without a database.
using ActivityRangeLoader =
    std::function<QFuture<std::vector<DailyActivity>>(const QDateTime& start, const QDateTime& end)>;
ActivityRangeLoader activityRangeLoaderFrom(const ActivityDetailsServices& services);

}  // namespace vadavuv::activity
