/*
 * Sends courses to the backend and turns its answers into an id, a bool or a
 * GarminCourseApiException with a text for the user. Both calls first send inside a try block,
 * where any failure becomes a network error with status 0, and judge the status after it. Statuses
 * that count as neither success nor a vanished course go through refuse, which logs and throws.
 * The service keeps no state between calls apart from the shared client.
 */
#include "features/routes/export/garmin/garmin_course_api_service.h"

#include "features/routes/export/garmin/backend_json_client.h"
#include "features/routes/export/garmin/garmin_course.h"
#include "utils/json_reader.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/route_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::routes {

namespace {

using l10n::RouteText;

QString text(RouteText key) { return l10n::uiText(key); }

const QString kCoursePath = QStringLiteral("/api/garmin/course-api/course");
const QString kApiPath = QStringLiteral("/api/garmin/course-api");

QString statusMessage(int status, bool creating) {
  switch (status) {
    case 400: return text(RouteText::routesGarminInvalidCourse);
    case 401: return l10n::uiText(l10n::IntegrationText::garminRefusalAuthenticationExpired);
    case 403:
      return text(RouteText::routesGarminAccessDenied);
    // Only creation has its own text for 404; updateCourse handles that status before it calls
    // refuse.
    case 404:
      if (creating) return text(RouteText::routesGarminCourseNotFound);
      break;
    case 412: return text(RouteText::routesGarminMissingPermission);
    case 429: return l10n::uiText(l10n::IntegrationText::garminRefusalTooManyRequests);
    default: break;
  }
  return text(RouteText::routesGarminSyncFailed);
}

const BackendHeaders& jsonHeaders() {
  // Built on the first call and shared by all later requests.
  static const BackendHeaders headers{{"Content-Type", "application/json"}};
  return headers;
}

QByteArray bodyOf(const GarminCourse& course) { return QByteArray::fromStdString(course.toJson().dump()); }

// Marked noreturn because updateCourse ends with this call and has no return value after it.
[[noreturn]] void refuse(int status, bool creating) {
  const QString message = statusMessage(status, creating);
  getLogger().error((creating ? QStringLiteral("Failed to create Garmin course: ")
                              : QStringLiteral("Failed to update Garmin course: ")) +
                    QString::number(status) + QStringLiteral(" - ") + message);
  throw GarminCourseApiException(message, status);
}

}  // namespace

GarminCourseApiException::GarminCourseApiException(QString message, int statusCode)
    : std::runtime_error(QStringLiteral("GarminCourseApiException: %1 (%2)").arg(message).arg(statusCode).toStdString()),
      message_(std::move(message)),
      statusCode_(statusCode) {}

// what() holds the UTF-8 bytes written by toStdString, so they are read back as UTF-8.
QString GarminCourseApiException::toString() const { return QString::fromUtf8(what()); }

GarminCourseApiService::GarminCourseApiService(std::shared_ptr<BackendJsonClient> client) : client_(std::move(client)) {}

std::optional<QString> GarminCourseApiService::createCourse(const GarminCourse& course) {
  Logger& log = getLogger();
  log.info(QStringLiteral("Creating Garmin course: ") + course.courseName);
  BackendResponse response;
  std::optional<QString> id;
  try {
    // Thrown inside the try block so that a missing client reaches the user as the same network
    // message as a failed send.
    if (!client_) throw BackendRequestError("no backend client");
    response = client_->send("POST", kCoursePath, bodyOf(course), jsonHeaders());
    if (response.status == 200 || response.status == 201) {
      // Parsing stays inside the try block too: a 200 or 201 whose body is not a JSON object ends
      // as a network error with status 0, not as a course without an id.
      auto read = readJson(response.body.toStdString());
      if (read.isFailure()) throw std::runtime_error("the answer is " + read.error().message);
      const Json& answer = read.value();
      if (!answer.is_object()) throw std::runtime_error("the answer is not a JSON object");
      if (auto it = answer.find("courseId"); it != answer.end() && !it->is_null()) {
        // The id may arrive as a string or a number. A number 123 is dumped to "123"; a string is
        // taken directly because dump() would keep its quotes.
        id = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
      }
    }
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Error creating Garmin course"), QString::fromUtf8(e.what()));
    throw GarminCourseApiException(text(RouteText::routesGarminNetworkCreating), 0);
  }
  // Must stay after the try block: GarminCourseApiException is itself a std::exception, so the
  // catch above would swallow it and replace its message and status.
  if (response.status != 200 && response.status != 201) refuse(response.status, true);
  if (id) log.info(QStringLiteral("Successfully created Garmin course with ID: ") + *id);
  return id;
}

bool GarminCourseApiService::updateCourse(const QString& courseId, const GarminCourse& course) {
  Logger& log = getLogger();
  // Both values go into one arg call, so a "%2" inside a course name is not taken for a
  // placeholder.
  log.info(QStringLiteral("Updating Garmin course: %1 (ID: %2)").arg(course.courseName, courseId));
  BackendResponse response;
  try {
    if (!client_) throw BackendRequestError("no backend client");
    response = client_->send("PUT", kApiPath + QStringLiteral("/course/") + courseId, bodyOf(course), jsonHeaders());
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Error updating Garmin course"), QString::fromUtf8(e.what()));
    throw GarminCourseApiException(text(RouteText::routesGarminNetworkUpdating), 0);
  }
  if (response.status == 200 || response.status == 204) {
    log.info(QStringLiteral("Successfully updated Garmin course: ") + courseId);
    return true;
  }
  // Reported as false and not thrown, so that the caller can create the course again.
  if (response.status == 404) {
    log.warning(QStringLiteral("Garmin course not found: %1 (may have been deleted)").arg(courseId));
    return false;
  }
  refuse(response.status, false);
}

}  // namespace vadavuv::routes
