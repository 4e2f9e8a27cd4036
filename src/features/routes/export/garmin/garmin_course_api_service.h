#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vadavuv::routes {

class BackendJsonClient;
struct GarminCourse;

// A course request the backend refused; `message` is for the user, `statusCode` 0 when no status
// was received.
class GarminCourseApiException : public std::runtime_error {
 public:
  GarminCourseApiException(QString message, int statusCode);
  const QString& message() const { return message_; }
  int statusCode() const { return statusCode_; }
  // "GarminCourseApiException: <message> (<status>)"
  QString toString() const;

 private:
  QString message_;
  int statusCode_;
};

// The backend's Garmin course interface. Blocking; raises GarminCourseApiException only.
class GarminCourseApiService {
 public:
  explicit GarminCourseApiService(std::shared_ptr<BackendJsonClient> client);

  // The new course's id; none when the answer carries none.
  std::optional<QString> createCourse(const GarminCourse& course);
  // False when the backend no longer knows the course (404).
  bool updateCourse(const QString& courseId, const GarminCourse& course);

 private:
  std::shared_ptr<BackendJsonClient> client_;
};

}  // namespace vadavuv::routes
