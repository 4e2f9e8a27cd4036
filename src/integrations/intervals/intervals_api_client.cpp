/*
 * Keeps Intervals.icu credentials in the secure store and talks to the service's REST interface
 * with them. Each operation fills a Call with its path, body, accepted statuses and log texts,
 * then hands it to run, which checks the athlete id, adds the headers, sends the request, checks
 * the JSON shape and turns the outcome into a result. Requests of one client share a cancel token,
 * so disposing the client ends its use for good. A 401 on any request also sets a flag that stays
 * set for the client's lifetime. Credential storage works apart from the client and reports store
 * failures by throwing, except when it records a rejected key.
 */
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_athlete_id.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include "http/backend_client.h"
#include "http/cancel_token.h"
#include "http/http_client_error.h"
#include "l10n/texts/integration_texts.h"
#include "platform/secure_credential_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// Bare name of the marker entry; its users pass it through namespacedStorageName first, so
// reading, writing and removing must all do the same to meet at one entry.
const QString kRejectedEntry = QStringLiteral("intervals_icu_key_rejected");

// The verb phrase completes the sentence: "be read" with the error "locked" gives "The system
// keyring could not be read: locked". Both values go in with one arg call, so a percent sequence
// inside the first is not replaced by the second.
QString intervalsStoreFailureText(const QString& what, const QString& error) {
  return QStringLiteral("The system keyring could not %1: %2").arg(what, error);
}

// Turns a transport failure into the text that run returns as the error message. The raw message
// is used only where no fixed wording fits.
QString intervalsClientErrorText(const http::HttpClientError& error) {
  using Kind = http::HttpClientError::Kind;
  switch (error.kind()) {
    case Kind::connectTimeout:
      return QStringLiteral("Connection timeout - check your internet connection");
    case Kind::transferTimeout:
      return QStringLiteral("Request timeout - the server took too long to respond");
    case Kind::sendTimeout:
      return QStringLiteral("Upload timeout - failed to send the request");
    case Kind::badCertificate:
      return QStringLiteral("SSL certificate error");
    case Kind::noConnection:
      return QStringLiteral("Connection error - check your internet connection");
    case Kind::cancelled:
      return QStringLiteral("Request was cancelled");
    // A 500 reads "Server error", while a 503 reads "HTTP 503: Service Unavailable". Without a
    // response there is no status to show, hence the check before it is read.
    case Kind::serverError: {
      if (!error.response()) return QStringLiteral("Unknown error");
      const int status = error.response()->status;
      if (status == 500) return QStringLiteral("Server error");
      return QStringLiteral("HTTP %1: %2").arg(status).arg(httpReasonPhrase(status));
    }
    // These leave the switch for the generic text below. With no default label, a compiler that
    // warns about unhandled enum values can point out a newly added kind.
    case Kind::invalidUrl:
    case Kind::tooLarge:
      break;
  }
  return QStringLiteral("Network error: ") + error.message();
}

}  // namespace

// --- credentials ---

IntervalsCredentialsStorage::IntervalsCredentialsStorage(std::shared_ptr<platform::SecureCredentialStore> store)
    : store_(std::move(store)) {}

QString IntervalsCredentialsStorage::apiKeyEntry() { return namespacedStorageName(QStringLiteral("intervals_icu_api_key")); }

QString IntervalsCredentialsStorage::athleteIdEntry() {
  return namespacedStorageName(QStringLiteral("intervals_icu_athlete_id"));
}

// Both entries are read before either is tested for absence, so a store failure on the athlete id
// throws even when the key is missing. Only two successful reads can lead to "none".
std::optional<IntervalsCredentials> IntervalsCredentialsStorage::getCredentials() const {
  if (!store_) throw IntervalsCredentialsError("No secure credential store");
  auto key = store_->read(apiKeyEntry());
  if (key.isFailure()) throw IntervalsCredentialsError(intervalsStoreFailureText("be read", key.error()).toStdString());
  auto athlete = store_->read(athleteIdEntry());
  if (athlete.isFailure())
    throw IntervalsCredentialsError(intervalsStoreFailureText("be read", athlete.error()).toStdString());
  if (!key.value() || !athlete.value()) return std::nullopt;
  return IntervalsCredentials{*key.value(), *athlete.value()};
}

// Writes the key, then the athlete id, and throws at the first failure.
void IntervalsCredentialsStorage::saveCredentials(const QString& apiKey, const QString& athleteId) const {
  if (!store_) throw IntervalsCredentialsError("No secure credential store");
  for (const auto& [entry, value] : {std::pair{apiKeyEntry(), apiKey}, std::pair{athleteIdEntry(), athleteId}}) {
    auto written = store_->write(entry, value);
    if (written.isFailure())
      throw IntervalsCredentialsError(intervalsStoreFailureText("be written", written.error()).toStdString());
  }
  // The rejection marker goes last: a failed write above throws before this point, so an earlier
  // rejection stands until both new values are stored.
  auto cleared = store_->remove(namespacedStorageName(kRejectedEntry));
  if (cleared.isFailure())
    throw IntervalsCredentialsError(intervalsStoreFailureText("be written", cleared.error()).toStdString());
}

// Removes the rejection marker along with the credentials, so a later key doesn't inherit it. The
// first failed removal throws and leaves the entries after it untouched.
void IntervalsCredentialsStorage::clearCredentials() const {
  if (!store_) throw IntervalsCredentialsError("No secure credential store");
  for (const QString& entry : {apiKeyEntry(), athleteIdEntry(), namespacedStorageName(kRejectedEntry)}) {
    auto removed = store_->remove(entry);
    if (removed.isFailure())
      throw IntervalsCredentialsError(intervalsStoreFailureText("be cleared", removed.error()).toStdString());
  }
}

// Best effort, unlike the other writers: a missing store is ignored and a failed write is only
// logged, so the caller gets no exception from a store failure here.
void IntervalsCredentialsStorage::markKeyRejected() const {
  if (!store_) return;
  auto written = store_->write(namespacedStorageName(kRejectedEntry), QStringLiteral("1"));
  if (written.isFailure()) getLogger().warning(QStringLiteral("Could not remember the rejected Intervals.icu key"), written.error());
}

// Only the presence of the marker counts; its content is not looked at. A missing store means no
// rejection is known, but a failed read throws, since the answer would then be a guess.
bool IntervalsCredentialsStorage::isKeyRejected() const {
  if (!store_) return false;
  auto read = store_->read(namespacedStorageName(kRejectedEntry));
  if (read.isFailure()) throw IntervalsCredentialsError(intervalsStoreFailureText("be read", read.error()).toStdString());
  return read.value().has_value();
}

// Without a store nothing can persist, so the answer is false rather than an exception.
bool IntervalsCredentialsStorage::persistsBetweenRuns() const { return store_ && store_->persistsBetweenRuns(); }

// --- client ---

IntervalsClientOptions IntervalsClientOptions::fromConfig(const VadavuvConfig& config) {
  // Only the site comes from the configuration. The timers stay null and the retry count keeps its
  // default of 3 unless the caller changes them afterwards.
  IntervalsClientOptions options;
  options.siteUrl = QUrl(config.intervalsBaseUrl);
  return options;
}

// Defined here so that the header needs no knowledge of the cancel token. The token is shared
// because each request holds its own reference to it.
struct IntervalsApiClient::CancelHolder {
  std::shared_ptr<http::CancelToken> token = std::make_shared<http::CancelToken>();
};

// One operation as data for run. The defaults describe the common case, a GET that answers 200
// with a JSON array; operations that differ override isList, successStatuses or the special
// fields.
struct IntervalsApiClient::Call {
  http::HttpRequest request;
  QString startText;
  std::function<QString(std::size_t count)> successText;  // null: none
  QString warningPhrase;                                  // "Failed to list activities"
  QString errorPhrase;                                    // "Unexpected error listing activities"
  // True demands an array of objects, false a single object; run fails the operation when the
  // answer has the other shape.
  bool isList = true;
  std::vector<int> successStatuses{200};
  // A status that gets its own log line and failure text instead of the generic "HTTP ..." one; 0
  // means there is none.
  int specialStatus = 0;
  QString specialWarning;
  QString specialFailure;
};

// The text is encoded as UTF-8 before Base64, so a key with non-ASCII characters still yields a
// plain ASCII header value.
QByteArray IntervalsApiClient::authorizationValue(const QString& apiKey) {
  return "Basic " + (QStringLiteral("API_KEY:") + apiKey).toUtf8().toBase64();
}

IntervalsApiClient::IntervalsApiClient(const QString& apiKey, QString athleteId, const IntervalsClientOptions& options)
    : authorization_(authorizationValue(apiKey)), athleteId_(std::move(athleteId)), cancel_(std::make_unique<CancelHolder>()) {
  http::BackendClientOptions http;
  // Trailing slashes are cut first, so a configured site ending in "/" or "//" still gives a
  // single slash before "api/v1".
  QString base = options.siteUrl.toString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  http.baseUrl = QUrl(base + QStringLiteral("/api/v1"));
  http.timers = options.timers;
  http.rateLimitRetries = options.rateLimitRetries;
  // No request log: the Authorization header carries the key.
  http_ = std::make_unique<http::BackendClient>(http, nullptr, nullptr);
}

// Defined here, where BackendClient and CancelHolder are complete types; the unique_ptr members
// could not delete them from the header, which only declares them.
IntervalsApiClient::~IntervalsApiClient() = default;

std::unique_ptr<IntervalsApiClient> IntervalsApiClient::withCredentials(const QString& apiKey, const QString& athleteId,
                                                                        const IntervalsClientOptions& options) {
  return std::make_unique<IntervalsApiClient>(apiKey, athleteId, options);
}

// The token is never replaced or reset, so a disposed client cannot be used again; create a new
// one instead.
void IntervalsApiClient::dispose() { cancel_->token->cancel(); }

// "i12345" and "12345" match; an empty string, "i" alone, "I12345" and a number of 19 digits do
// not. run relies on this before it sends a request under the athlete path.
bool isIntervalsAthleteId(const QString& athleteId) {
  // Intervals.icu shows ids as "i" and digits; bare digits are its older form.
  static const QRegularExpression form(QStringLiteral("^i?[0-9]{1,18}$"));
  return form.match(athleteId).hasMatch();
}

// Localized, unlike the fixed English texts elsewhere in this client; run returns it as the
// message when the id has the wrong form.
QString intervalsAthleteIdFormText() {
  return l10n::uiText(l10n::IntegrationText::intervalsAthleteIdForm);
}

namespace {

// "/athlete/<id>" with the id percent-encoded, then `rest`.
QString intervalsAthletePath(const QString& athleteId, const QString& rest) {
  // The id "i12345" with "/events" gives "/athlete/i12345/events". Percent-encoding yields only
  // ASCII, so the Latin-1 conversion loses nothing. The prefix must stay as it is, because run
  // recognizes athlete requests by it.
  return QStringLiteral("/athlete/") + QString::fromLatin1(QUrl::toPercentEncoding(athleteId)) + rest;
}

}  // namespace

// The single path for all operations. It returns early for a bad athlete id, then tries in turn
// the accepted statuses, the special status and the generic failure. Exceptions from sending or
// reading end in the handlers below and become failures too.
IntervalsResult IntervalsApiClient::run(const Call& call) const {
  auto& log = getLogger();
  log.debug(call.startText);
  // Every request but the streams' names the athlete: another id could send the key elsewhere.
  if (call.request.path.startsWith(QLatin1String("/athlete/")) && !isIntervalsAthleteId(athleteId_)) {
    log.warning(call.warningPhrase + QStringLiteral(": the athlete id is not an Intervals.icu id"));
    // Status 0 tells the caller that no answer came, since nothing was sent.
    return Failure<IntervalsError>{{intervalsAthleteIdFormText(), 0}};
  }
  // The call is const, so the headers and token go onto a copy.
  http::HttpRequest request = call.request;
  request.headers.append(qMakePair(QByteArray("Authorization"), authorization_));
  request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
  // Lets dispose reach this request even while another thread is blocked in send.
  request.cancel = cancel_->token;
  const qint64 started = QDateTime::currentMSecsSinceEpoch();
  // Computed outside the try block because the success log and the error handler both need it.
  const QString uri = http_->urlFor(request).toString();
  try {
    const http::HttpResponse answer = http_->send(request);
    // Recorded before the status is sorted, so it holds for each operation, whether or not 401 is
    // its special status. Later successes don't clear it. It is atomic because several threads may
    // run requests on one client.
    if (answer.status == 401) unauthorized_.store(true);
    log.debug(QStringLiteral("Intervals.icu Response: ") + uri);
    log.debug(QStringLiteral("  Status Code: %1").arg(answer.status));
    log.debug(QStringLiteral("  Duration: %1ms").arg(QDateTime::currentMSecsSinceEpoch() - started));
    const bool ok = std::find(call.successStatuses.begin(), call.successStatuses.end(), answer.status) !=
                    call.successStatuses.end();
    if (ok) {
      auto read = answer.readJsonBody();
      if (read.isFailure()) {
        // Thrown only to reach the std::exception handler below, which adds the operation's
        // phrase: "Failed to list activities: the answer is not JSON".
        if (read.error().kind == JsonReadError::Kind::syntax) throw std::runtime_error("the answer is not JSON");
        throw std::runtime_error("the answer could not be read: " + read.error().message);
      }
      std::optional<Json> body = std::move(read.value());
      // Checking the shape here means a successful result can be walked by callers as an object,
      // or as an array holding nothing but objects. An empty array passes and counts as success.
      if (call.isList) {
        if (!body->is_array()) throw std::runtime_error("the answer is not a JSON array");
        for (const Json& item : *body) {
          if (!item.is_object()) throw std::runtime_error("an item of the answer is not a JSON object");
        }
      } else if (!body->is_object()) {
        throw std::runtime_error("the answer is not a JSON object");
      }
      // The count must be read before the next line moves the body away. For a single object it is
      // 1, since size would give the number of its fields.
      if (call.successText) log.debug(call.successText(call.isList ? body->size() : 1));
      return Success<Json>{std::move(*body)};
    }
    // Reached only for statuses that are not accepted, so a status listed in both places would
    // count as success.
    if (call.specialStatus != 0 && answer.status == call.specialStatus) {
      log.warning(call.specialWarning);
      return Failure<IntervalsError>{{call.specialFailure, answer.status}};
    }
    // A 403 while listing activities logs "Failed to list activities: 403" and returns "HTTP 403:
    // Forbidden" together with status 403.
    log.warning(call.warningPhrase + QStringLiteral(": %1").arg(answer.status));
    return Failure<IntervalsError>{
        {QStringLiteral("HTTP %1: %2").arg(answer.status).arg(httpReasonPhrase(answer.status)), answer.status}};
  } catch (const http::HttpClientError& error) {
    log.error(QStringLiteral("Intervals.icu Error: ") + uri);
    log.debug(QStringLiteral("  Duration: %1ms").arg(QDateTime::currentMSecsSinceEpoch() - started));
    log.error(QStringLiteral("  Error: ") + error.message());
    if (error.response()) log.error(QStringLiteral("  Status Code: %1").arg(error.response()->status));
    log.error(call.warningPhrase, error.message());
    // Keeps the server's status when the error carries a response; a timeout or lost connection
    // without one gives 0.
    return Failure<IntervalsError>{{intervalsClientErrorText(error), error.response() ? error.response()->status : 0}};
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    log.error(call.errorPhrase, text);
    // The status is 0 here even when an answer arrived with 200 but its body was unusable, so 0
    // does not prove that the server was unreachable.
    return Failure<IntervalsError>{{call.warningPhrase + QStringLiteral(": ") + text, 0}};
  }
}

namespace {

// The pattern is captured by value because the returned function outlives this call's argument.
std::function<QString(std::size_t)> intervalsCountText(const QString& pattern) {
  return [pattern](std::size_t n) { return pattern.arg(n); };
}

}  // namespace

// The bounds are sent as calendar days; the time of day in either argument is dropped.
IntervalsResult IntervalsApiClient::listActivities(const QDateTime& oldest, const QDateTime& newest) const {
  Call call;
  const QString from = formatIntervalsLocalDate(oldest), to = formatIntervalsLocalDate(newest);
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/activities")));
  call.request.withQuery(QStringLiteral("oldest"), from).withQuery(QStringLiteral("newest"), to);
  call.startText = QStringLiteral("Fetching activities from %1 to %2").arg(from, to);
  call.successText = intervalsCountText(QStringLiteral("Retrieved %1 activities"));
  call.warningPhrase = QStringLiteral("Failed to list activities");
  call.errorPhrase = QStringLiteral("Unexpected error listing activities");
  return run(call);
}

IntervalsResult IntervalsApiClient::getActivityStreams(const QString& activityId) const {
  Call call;
  // Encoding the id keeps it a single path segment: "a/b" becomes "a%2Fb". This path names no
  // athlete, so run skips the athlete id check for it.
  call.request = http::HttpRequest::get(
      QStringLiteral("/activity/%1/streams").arg(QString::fromLatin1(QUrl::toPercentEncoding(activityId))));
  call.startText = QStringLiteral("Fetching activity streams: ") + activityId;
  call.warningPhrase = QStringLiteral("Failed to get activity streams");
  call.errorPhrase = QStringLiteral("Unexpected error getting activity streams");
  // Gives a missing activity its own text; the result still carries status 404, so callers can
  // tell it from other failures.
  call.specialStatus = 404;
  call.specialWarning = QStringLiteral("Activity streams not found: ") + activityId;
  call.specialFailure = QStringLiteral("Activity streams not found");
  return run(call);
}

// Sends its range as calendar days, in the same way as listActivities; only the path and the texts
// differ.
IntervalsResult IntervalsApiClient::listWellness(const QDateTime& oldest, const QDateTime& newest) const {
  Call call;
  const QString from = formatIntervalsLocalDate(oldest), to = formatIntervalsLocalDate(newest);
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/wellness")));
  call.request.withQuery(QStringLiteral("oldest"), from).withQuery(QStringLiteral("newest"), to);
  call.startText = QStringLiteral("Fetching wellness data from %1 to %2").arg(from, to);
  call.successText = intervalsCountText(QStringLiteral("Retrieved %1 wellness records"));
  call.warningPhrase = QStringLiteral("Failed to list wellness");
  call.errorPhrase = QStringLiteral("Unexpected error listing wellness");
  return run(call);
}

// Takes no range; the answer must be an array, like the other lists.
IntervalsResult IntervalsApiClient::getSportSettings() const {
  Call call;
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/sport-settings")));
  call.startText = QStringLiteral("Fetching sport settings for athlete: ") + athleteId_;
  call.successText = intervalsCountText(QStringLiteral("Retrieved %1 sport settings"));
  call.warningPhrase = QStringLiteral("Failed to get sport settings");
  call.errorPhrase = QStringLiteral("Unexpected error getting sport settings");
  return run(call);
}

// The category parameter asks for planned workouts alone, matching the category that createEvent
// writes.
IntervalsResult IntervalsApiClient::listEvents(const QDateTime& oldest, const QDateTime& newest) const {
  Call call;
  const QString from = formatIntervalsLocalDate(oldest), to = formatIntervalsLocalDate(newest);
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/events")));
  call.request.withQuery(QStringLiteral("oldest"), from)
      .withQuery(QStringLiteral("category"), QStringLiteral("WORKOUT"))
      .withQuery(QStringLiteral("newest"), to);
  call.startText = QStringLiteral("Fetching events from %1 to %2").arg(from, to);
  call.successText = intervalsCountText(QStringLiteral("Retrieved %1 events"));
  call.warningPhrase = QStringLiteral("Failed to list events");
  call.errorPhrase = QStringLiteral("Unexpected error listing events");
  return run(call);
}

// Both times go out exactly as given, with no parsing or zone conversion, so the caller must
// supply them in the form the service expects.
IntervalsResult IntervalsApiClient::createEvent(const QString& startLocal, const QString& endLocal,
                                                const QString& externalId, qint64 workoutId) const {
  Call call;
  Json body = Json::object();
  body["start_date_local"] = startLocal.toStdString();
  body["end_date_local"] = endLocal.toStdString();
  body["external_id"] = externalId.toStdString();
  body["category"] = "WORKOUT";
  // Sent as a JSON number, not as text like the other fields.
  body["plan_workout_id"] = workoutId;
  call.request = http::HttpRequest::post(intervalsAthletePath(athleteId_, QStringLiteral("/events")), body);
  call.isList = false;
  // A create may be answered with 201 as well as 200; with the default list a 201 would be
  // reported as a failure.
  call.successStatuses = {200, 201};
  call.startText = QStringLiteral("Creating event with external_id: ") + externalId;
  // The count is ignored, as a single object is always reported as 1.
  call.successText = [](std::size_t) { return QStringLiteral("Created event successfully"); };
  call.warningPhrase = QStringLiteral("Failed to create event");
  call.errorPhrase = QStringLiteral("Unexpected error creating event");
  return run(call);
}

// Reads the same path that createWorkout posts to.
IntervalsResult IntervalsApiClient::listWorkouts() const {
  Call call;
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/workouts")));
  call.startText = QStringLiteral("Fetching workouts from library for athlete: ") + athleteId_;
  call.successText = intervalsCountText(QStringLiteral("Retrieved %1 workouts"));
  call.warningPhrase = QStringLiteral("Failed to list workouts");
  call.errorPhrase = QStringLiteral("Unexpected error listing workouts");
  return run(call);
}

IntervalsResult IntervalsApiClient::getWorkout(qint64 workoutId) const {
  Call call;
  // For athlete "i7" and workout 42 the path is "/athlete/i7/workouts/42". The number needs no
  // encoding.
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QStringLiteral("/workouts/%1").arg(workoutId)));
  call.isList = false;
  call.startText = QStringLiteral("Fetching workout: %1").arg(workoutId);
  call.warningPhrase = QStringLiteral("Failed to get workout");
  call.errorPhrase = QStringLiteral("Unexpected error getting workout");
  // A missing workout reads "Workout not found" instead of "HTTP 404: Not Found", with the status
  // kept in the result.
  call.specialStatus = 404;
  call.specialWarning = QStringLiteral("Workout not found: %1").arg(workoutId);
  call.specialFailure = QStringLiteral("Workout not found");
  return run(call);
}

IntervalsResult IntervalsApiClient::createWorkout(const QString& name, const QString& type, const QString& externalId,
                                                  const std::optional<QString>& description,
                                                  const std::optional<Json>& workoutDoc) const {
  Call call;
  Json body = Json::object();
  body["name"] = name.toStdString();
  body["type"] = type.toStdString();
  body["external_id"] = externalId.toStdString();
  // Absent optional values are left out of the body rather than sent as null. An empty description
  // that is present is still sent.
  if (description) body["description"] = description->toStdString();
  // Nested as JSON, not as a string holding JSON.
  if (workoutDoc) body["workout_doc"] = *workoutDoc;
  call.request = http::HttpRequest::post(intervalsAthletePath(athleteId_, QStringLiteral("/workouts")), body);
  call.isList = false;
  call.successStatuses = {200, 201};
  call.startText = QStringLiteral("Creating workout: %1 with external_id: %2").arg(name, externalId);
  call.successText = [](std::size_t) { return QStringLiteral("Created workout successfully"); };
  call.warningPhrase = QStringLiteral("Failed to create workout");
  call.errorPhrase = QStringLiteral("Unexpected error creating workout");
  return run(call);
}

// Fetches the athlete itself, so success shows that the key was accepted for this id.
IntervalsResult IntervalsApiClient::validateCredentials() const {
  Call call;
  call.request = http::HttpRequest::get(intervalsAthletePath(athleteId_, QString()));
  call.isList = false;
  call.startText = QStringLiteral("Validating Intervals.icu credentials for athlete: ") + athleteId_;
  call.warningPhrase = QStringLiteral("Failed to validate credentials");
  call.errorPhrase = QStringLiteral("Unexpected error validating credentials");
  // Only a 401 gets the "invalid" text. Being offline or hitting a server error gives another
  // message and status, so callers should not treat each failure as a wrong key. The 401 also sets
  // the flag behind sawUnauthorized.
  call.specialStatus = 401;
  call.specialWarning = QStringLiteral("Invalid credentials: Unauthorized");
  call.specialFailure = QStringLiteral("Invalid API key or athlete ID");
  return run(call);
}

// Zero padding keeps the width fixed: month 3 becomes "03" and year 987 becomes "0987". The digits
// don't depend on the locale. An invalid date has zero for each field and gives "0000-00-00", so
// callers must pass valid values.
QString formatIntervalsLocalDate(const QDateTime& value) {
  const QDate d = value.date();
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Built from the number alone, without the server's own phrase. A status not listed, such as 418,
// makes the callers' text read "HTTP 418: Unknown".
QString httpReasonPhrase(int status) {
  switch (status) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 204: return QStringLiteral("No Content");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 409: return QStringLiteral("Conflict");
    case 422: return QStringLiteral("Unprocessable Entity");
    case 429: return QStringLiteral("Too Many Requests");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    default: return QStringLiteral("Unknown");
  }
}

}  // namespace vadavuv::integrations
