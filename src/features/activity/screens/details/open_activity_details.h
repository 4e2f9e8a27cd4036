#pragma once

#include "features/activity/model/daily_activity.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::activity {

class ActivityDetailsWithQuery;

// A day's activity details looked up in the registry's database (samples from the analytical
// store when it is up); every provider when `integration` is empty or none.
ActivityDetailsWithQuery* buildActivityDetailsWithQuery(ServiceRegistry& registry, const QDate& day,
                                                        const std::optional<QString>& integration);
// The same opened through the navigator: a detail window from 850 px, a pushed page below.
void openActivityDetails(ServiceRegistry& registry, const QDate& day, const std::optional<QString>& integration,
                         const QString& title);
// "Activity " and the day in the user's date pattern.
QString activityDetailsTitle(const QDate& day);

// The three providers' summaries of a range (Oura's, Polar's, then Garmin's), read off the
// interface thread; none without a database.
using ActivityRangeLoader =
    std::function<QFuture<std::vector<DailyActivity>>(const QDateTime& start, const QDateTime& end)>;
ActivityRangeLoader activityRangeLoaderFrom(ServiceRegistry& registry);

}  // namespace vadavuv::activity
