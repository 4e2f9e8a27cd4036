#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"

namespace vadavuv {
struct VadavuvConfig;
}
namespace vadavuv::http {
class BackendClient;
class HttpTimers;
}  // namespace vadavuv::http
namespace vadavuv::platform {
class SecureCredentialStore;
}

namespace vadavuv::integrations {

struct IntervalsCredentials {
  QString apiKey;
  QString athleteId;
};

// The API key and athlete id in the secure store, under namespaced keys. Store errors reach the
// caller as exceptions (IntervalsCredentialsError), so an unreadable keyring is never taken for
// "not connected".
class IntervalsCredentialsStorage {
 public:
  explicit IntervalsCredentialsStorage(std::shared_ptr<platform::SecureCredentialStore> store);

  // None when either entry is absent.
  std::optional<IntervalsCredentials> getCredentials() const;
  // Writing new credentials also clears a rejection of the old key.
  void saveCredentials(const QString& apiKey, const QString& athleteId) const;
  void clearCredentials() const;

  // Intervals.icu answered 401 to the stored key: runs skip it until a new key is saved.
  void markKeyRejected() const;
  bool isKeyRejected() const;

  // Whether saved credentials outlive the process (a keyring, not memory).
  bool persistsBetweenRuns() const;

  static QString apiKeyEntry();
  static QString athleteIdEntry();

 private:
  std::shared_ptr<platform::SecureCredentialStore> store_;
};

class IntervalsCredentialsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed operation: the user-facing text, and the HTTP status when an answer came (0 without).
struct IntervalsError {
  QString message;
  int status = 0;
};
using IntervalsResult = Result<Json, IntervalsError>;

// How the client reaches Intervals.icu: the site from the configuration ("/api/v1" is added) and
// the timers of the HTTP layer (tests drive them).
struct IntervalsClientOptions {
  QUrl siteUrl;
  std::shared_ptr<http::HttpTimers> timers;
  // Retries of a 429 after its Retry-After.
  int rateLimitRetries = 3;

  static IntervalsClientOptions fromConfig(const VadavuvConfig& config);
};

// The REST interface with the athlete's API key (HTTP Basic, user "API_KEY"). Every operation
// answers a result and never throws; statuses below 500 are answers, a 429 is retried after its
// Retry-After first. Blocking and thread-safe (the run fetches several streams at once). The key
// is sent only in the Authorization header and never logged.
class IntervalsApiClient {
 public:
  IntervalsApiClient(const QString& apiKey, QString athleteId, const IntervalsClientOptions& options);
  ~IntervalsApiClient();
  IntervalsApiClient(const IntervalsApiClient&) = delete;
  IntervalsApiClient& operator=(const IntervalsApiClient&) = delete;

  static std::unique_ptr<IntervalsApiClient> withCredentials(const QString& apiKey, const QString& athleteId,
                                                             const IntervalsClientOptions& options);
  // Cancels requests in flight; later requests fail as cancelled.
  void dispose();

  const QString& athleteId() const { return athleteId_; }
  // Whether any answer so far was a 401 (the key was refused).
  bool sawUnauthorized() const { return unauthorized_.load(); }

  IntervalsResult listActivities(const QDateTime& oldest, const QDateTime& newest) const;
  IntervalsResult getActivityStreams(const QString& activityId) const;
  IntervalsResult listWellness(const QDateTime& oldest, const QDateTime& newest) const;
  IntervalsResult getSportSettings() const;
  IntervalsResult listEvents(const QDateTime& oldest, const QDateTime& newest) const;
  IntervalsResult createEvent(const QString& startLocal, const QString& endLocal, const QString& externalId,
                              qint64 workoutId) const;
  IntervalsResult listWorkouts() const;
  IntervalsResult getWorkout(qint64 workoutId) const;
  IntervalsResult createWorkout(const QString& name, const QString& type, const QString& externalId,
                                const std::optional<QString>& description, const std::optional<Json>& workoutDoc) const;
  IntervalsResult validateCredentials() const;

  // "Basic " + Base64("API_KEY:" + key).
  static QByteArray authorizationValue(const QString& apiKey);

 private:
  struct Call;
  IntervalsResult run(const Call& call) const;

  std::unique_ptr<http::BackendClient> http_;
  QByteArray authorization_;
  QString athleteId_;
  struct CancelHolder;
  std::unique_ptr<CancelHolder> cancel_;
  mutable std::atomic_bool unauthorized_{false};
};

// yyyy-MM-dd of the value's own calendar fields (no zone conversion), the year padded to four.
QString formatIntervalsLocalDate(const QDateTime& value);
// The standard reason phrase of an HTTP status ("Not Found"), "Unknown" for others.
QString httpReasonPhrase(int status);

}  // namespace vadavuv::integrations
