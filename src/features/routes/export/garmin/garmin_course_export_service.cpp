/*
 * Runs one route export from check to stored id and reports every outcome of those steps as a
 * result object. The route's stored course id decides the path: with one the course is updated,
 * and recreated if the backend no longer has it; without one it is created. Only an id that
 * differs from the stored one is written back to the database. The API service's exceptions
 * already carry a text for the user, while other exceptions get a general one here.
 */
#include "features/routes/export/garmin/garmin_course_export_service.h"

#include "features/routes/data/route_storage.h"
#include "features/routes/export/garmin/garmin_course.h"
#include "features/routes/export/garmin/garmin_course_api_service.h"
#include "l10n/texts/route_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <exception>

namespace vadavuv::routes {

GarminCourseExportResult GarminCourseExportService::exportRoute(db::Database& database,
                                                                const std::vector<RoutePoint>& points,
                                                                const routes::SavedRoute& route) {
  Logger& log = getLogger();
  log.info(QStringLiteral("Exporting route %1 to Garmin").arg(route.id));
  try {
    // Checked before mapping so that an unfit route gives a plain failure without any request
    // being sent.
    if (!GarminCourseMapper::canExportRoute(route, points)) {
      return GarminCourseExportResult::failure(
          QStringLiteral("Route cannot be exported: missing GPS points, name, or sport type"));
    }
    const GarminCourse course = GarminCourseMapper::routeToGarminCourse(route, points);
    QString resultId;
    // An unset id and an empty one are treated alike: both lead to creation.
    const QString storedId = route.garminCourseId.value_or(QString());
    if (!storedId.isEmpty()) {
      log.debug(QStringLiteral("Updating existing Garmin course ") + storedId);
      // False means just that the course is gone. Other refusals and network errors throw, so they
      // skip the recreation below and cannot produce a second course.
      if (api_.updateCourse(storedId, course)) {
        log.info(QStringLiteral("Updated Garmin course %1 for route %2").arg(storedId, route.id));
        resultId = storedId;
      } else {
        log.warning(QStringLiteral("Failed to update course %1 (may be stale). Attempting to recreate...").arg(storedId));
        const auto created = api_.createCourse(course);
        // The backend accepted the course but named no id. The export counts as failed and the
        // route keeps its stale id, so the next export tries the update again.
        if (!created) return GarminCourseExportResult::failure(l10n::uiText(l10n::RouteText::routesGarminRecreateFailed));
        log.info(QStringLiteral("Recreated Garmin course %1 for route %2 (replaced stale ID %3)")
                     .arg(*created, route.id, storedId));
        resultId = *created;
      }
    } else {
      log.debug(QStringLiteral("Creating new Garmin course for route ") + route.id);
      const auto created = api_.createCourse(course);
      if (!created) return GarminCourseExportResult::failure(l10n::uiText(l10n::RouteText::routesGarminCreateFailed));
      log.info(QStringLiteral("Created Garmin course %1 for route %2").arg(*created, route.id));
      resultId = *created;
    }
    // After a plain update the ids are equal and the database is left untouched.
    if (resultId != storedId) updateRouteCourseId(database, route, resultId);
    return GarminCourseExportResult::succeeded(resultId);
  } catch (const GarminCourseApiException& e) {
    return GarminCourseExportResult::failure(e.message());
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Unexpected error exporting route to Garmin"), QString::fromUtf8(e.what()));
    return GarminCourseExportResult::failure(l10n::uiText(l10n::RouteText::routesGarminNetworkExporting)
                                                 .arg(QString::fromUtf8(e.what())));
  }
}

void GarminCourseExportService::updateRouteCourseId(db::Database& database, const routes::SavedRoute& route,
                                                    const QString& courseId) {
  try {
    // The caller's route is const and keeps its old id; the new one is found in the result and, if
    // this write succeeds, in the database.
    insertSavedRoute(database, route.copyWith(db::Value<QString>(courseId), QDateTime::currentDateTime()));
    getLogger().info(QStringLiteral("Updated route %1 with Garmin course ID %2").arg(route.id, courseId));
  } catch (const std::exception& e) {
    // The export itself succeeded; the next one creates a new course.
    getLogger().error(QStringLiteral("Failed to update route with Garmin course ID"), QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::routes
