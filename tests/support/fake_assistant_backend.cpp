/*
 * Plays an assistant backend by installing handlers on a `FakeHttpServer`. Each handler first runs
 * `refusalOf`, then the form and session checks its route has, and then builds an answer from the
 * public status and answer fields or from the queue of turns. Sessions created by the start and
 * hydrate routes are what the stream and tool-result routes look up. The stream and tool-result
 * routes also share the set of awaited call ids: a stream can stay open until results posted on
 * other connections empty that set. The static helpers build event lines for scripted turns, and
 * the request accessors read back what the server recorded.
 */
#include "support/fake_assistant_backend.h"

#include <QTimer>
#include <QUrl>

#include <set>
#include <utility>

namespace vadavuv::test {
namespace {

using Json = FakeAssistantBackend::Json;

// Parses without exceptions: malformed JSON gives a null value, which callers then turn away with
// `is_object()`.
Json parse(const QByteArray& body) {
  const Json j = Json::parse(body.toStdString(), nullptr, false);
  return j.is_discarded() ? Json() : j;
}

FakeHttpResponse jsonAnswer(int status, const Json& body) {
  FakeHttpResponse r;
  r.status = status;
  r.body = QByteArray::fromStdString(body.dump());
  return r;
}

// A missing key and a value of another type both give false. With `nonEmpty` false an empty string
// passes, which lets a transcript entry have no words yet.
bool isText(const Json& body, const char* key, bool nonEmpty = true) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() && (!nonEmpty || !it->get<std::string>().empty());
}

// What the endpoint's form refuses, empty when the body is well formed.
QString hydrateFormError(const Json& body) {
  // Taking the value as `Json` with a null default means a missing or wrongly typed version simply
  // compares unequal instead of throwing.
  if (body.value("version", Json()) != "v1") return QStringLiteral("version must be \"v1\"");
  if (!isText(body, "localConversationId")) return QStringLiteral("localConversationId must be a text");
  const auto transcript = body.find("transcript");
  if (transcript == body.end() || !transcript->is_array()) return QStringLiteral("transcript must be a list");
  static const std::set<std::string> roles = {"user", "assistant", "system", "tool"};
  static const std::set<std::string> statuses = {"pending", "complete", "in_progress", "failed"};
  // An empty transcript is accepted, since the loop then has nothing to check.
  for (const Json& entry : *transcript) {
    if (!entry.is_object()) return QStringLiteral("a transcript entry is not an object");
    for (const char* key : {"id", "role", "status", "timestamp"})
      if (!isText(entry, key)) return QStringLiteral("a transcript entry has no %1").arg(QLatin1String(key));
    if (!isText(entry, "content", false)) return QStringLiteral("a transcript entry has no content");
    // Indexing a const object needs the key to be there, so the `isText` checks above must come
    // before these lookups.
    if (!roles.count(entry["role"].get<std::string>())) return QStringLiteral("a transcript entry has an unknown role");
    if (!statuses.count(entry["status"].get<std::string>())) return QStringLiteral("a transcript entry has an unknown status");
    if (entry.contains("metadata") && !entry["metadata"].is_object()) return QStringLiteral("metadata must be an object");
  }
  return {};
}

// `user_input` may be empty but must be present. `context` and `confirmation_response` are checked
// only when the body has them.
QString streamFormError(const Json& body) {
  if (!isText(body, "session_id")) return QStringLiteral("session_id must be a text");
  if (!isText(body, "user_input", false)) return QStringLiteral("user_input must be a text");
  if (body.value("stream_protocol", Json()) != "assistant-v2") return QStringLiteral("stream_protocol must be \"assistant-v2\"");
  if (body.contains("context") && !body["context"].is_object()) return QStringLiteral("context must be an object");
  if (body.contains("confirmation_response")) {
    const Json& answer = body["confirmation_response"];
    if (!answer.is_object() || !isText(answer, "confirmationId") || !isText(answer, "optionId"))
      return QStringLiteral("confirmation_response needs confirmationId and optionId");
  }
  return {};
}

// `result` may be any JSON value, null included, as only its presence counts. `error_message` is
// required just for status "error", and may be empty.
QString toolResultFormError(const Json& body) {
  if (!isText(body, "tool_call_id")) return QStringLiteral("tool_call_id must be a text");
  if (!body.contains("result")) return QStringLiteral("result is missing");
  const Json status = body.value("status", Json());
  if (status != "success" && status != "error") return QStringLiteral("status must be \"success\" or \"error\"");
  if (status == "error" && !isText(body, "error_message", false)) return QStringLiteral("error_message must be a text");
  return {};
}

}  // namespace

FakeHttpResponse FakeAssistantBackend::refuse(const FakeHttpRequest& request, int status, const QString& reason) {
  // The path and reason go in through one two-argument `arg` call, so a percent sign in an encoded
  // path is not taken for a placeholder.
  refusals_ << QStringLiteral("%1 %2: %3").arg(status).arg(request.path, reason);
  return jsonAnswer(status, Json{{"error", reason.toStdString()}});
}

// An empty optional means the handler may go on, and only then is `*body` sure to be a JSON
// object. The order decides which status wins: an oversized request without a token gets 413, not
// 401.
std::optional<FakeHttpResponse> FakeAssistantBackend::refusalOf(const FakeHttpRequest& request, Json* body) {
  if (request.method != "POST") return refuse(request, 405, QStringLiteral("method not allowed"));
  if (request.body.size() > maxRequestBytes) return refuse(request, 413, QStringLiteral("request body too large"));
  if (peer_ == Peer::backend && !server_.authorized(request)) return refuse(request, 401, QStringLiteral("unauthorized"));
  // A prefix test, so `application/json; charset=utf-8` passes as well.
  if (!request.headers.value("content-type").startsWith("application/json"))
    return refuse(request, 400, QStringLiteral("the body must be JSON"));
  *body = parse(request.body);
  if (!body->is_object()) return refuse(request, 400, QStringLiteral("the body is not a JSON object"));
  return std::nullopt;
}

QString FakeAssistantBackend::newSession() {
  // Callers raise one of the two counters first, so the sum grows with each call and ids do not
  // repeat: a first start gives `session-1`, a hydration after it `session-2`. A start answered
  // with a failure status uses up its number.
  const QString id = QStringLiteral("session-%1").arg(starts_ + hydrations_);
  sessions_.insert(id);
  return id;
}

// The handlers capture `this`, so the object must stay alive and in place while the server takes
// requests. They read the public fields at each request, so a test can change a status or an
// answer between two calls.
FakeAssistantBackend::FakeAssistantBackend(FakeHttpServer& server, Peer peer) : server_(server), peer_(peer) {
  server_.route(QStringLiteral("/api/v2/chat/session/start"), [this](const FakeHttpRequest& request) {
    Json body;
    if (auto refused = refusalOf(request, &body)) return *refused;
    // Counted before the status is looked at, so a start that fails by `sessionStartStatus` shows
    // up in `sessionStarts()`, while one refused above does not.
    ++starts_;
    if (sessionStartStatus != 200) return jsonAnswer(sessionStartStatus, Json{{"error", "refused"}});
    return jsonAnswer(200, Json{{"session_id", newSession().toStdString()}, {"message", "started"}});
  });
  server_.route(QStringLiteral("/api/agentic/chat/session/hydrate"), [this](const FakeHttpRequest& request) {
    Json body;
    if (auto refused = refusalOf(request, &body)) return *refused;
    if (const QString error = hydrateFormError(body); !error.isEmpty()) return refuse(request, 400, error);
    ++hydrations_;
    if (hydrateStatus != 200) return jsonAnswer(hydrateStatus, Json{{"error", "refused"}});
    return jsonAnswer(200, Json{{"session_id", newSession().toStdString()}, {"message", "hydrated"}});
  });
  server_.route(QStringLiteral("/api/agentic/chat/stream"), [this](const FakeHttpRequest& request) {
    Json body;
    if (auto refused = refusalOf(request, &body)) return *refused;
    if (const QString error = streamFormError(body); !error.isEmpty()) return refuse(request, 400, error);
    // Only sessions in `sessions_` pass here, so a client must start or hydrate against this
    // object first; an id it made up gets 410.
    if (peer_ == Peer::backend && !sessions_.contains(QString::fromStdString(body["session_id"].get<std::string>())))
      return refuse(request, 410, QStringLiteral("Session not found"));
    Turn turn;
    // A queued turn is used up only by a request that passed the checks above; a refused one
    // leaves the queue as it was.
    if (!turns_.empty()) {
      turn = std::move(turns_.front());
      turns_.pop_front();
    } else {
      QString said = QString::fromStdString(body["user_input"].get<std::string>());
      // The app wraps the words when the user has data; the echo gives the words alone.
      const qsizetype open = said.indexOf(QStringLiteral("<user_query>"));
      const qsizetype close = said.indexOf(QStringLiteral("</user_query>"));
      // 12 is the length of the opening tag. For `<user_query>Hi</user_query>`, `open` is 0 and
      // `close` is 14, so two characters are taken from position 12: `Hi`.
      if (open >= 0 && close > open) said = said.mid(open + 12, close - open - 12);
      turn = answer({QStringLiteral("You said: "), said});
    }
    FakeHttpResponse r;
    if (turn.drop) {
      r.dropConnection = true;
      return r;
    }
    r.status = turn.status;
    r.headers = turn.headers;
    r.contentType = turn.status == 200 ? "text/event-stream" : "application/json";
    // For a status other than 200 the turn's `body`, `stayOpen` and `afterToolResults` are
    // ignored, but its headers still go out.
    r.body = turn.status == 200 ? turn.body : QByteArray(R"({"error":"stream refused"})");
    r.untilClose = turn.status == 200 && turn.stayOpen;
    if (turn.status == 200 && !turn.afterToolResults.isEmpty()) {
      // There is one waiting set for the whole object, so a new turn of this kind replaces what an
      // earlier one was waiting for. The turn's body needs at least one tool instruction with an
      // id, because it is the removal of the last id that lets the stream go on.
      awaitedResults_.clear();
      for (const QByteArray& line : turn.body.split('\n')) {
        if (!line.startsWith("data: ")) continue;
        const Json event = parse(line.mid(6));
        if (event.is_object() && event.value("type", Json()) == "tool_instruction" && isText(event, "tool_call_id"))
          awaitedResults_.insert(QString::fromStdString(event["tool_call_id"].get<std::string>()));
      }
      afterResults_ = turn.afterToolResults;
      r.untilClose = true;
    }
    return r;
  });
  server_.routePrefix(QStringLiteral("/api/agentic/tool-result/"), [this](const FakeHttpRequest& request) {
    Json body;
    if (auto refused = refusalOf(request, &body)) return *refused;
    // 25 is the length of the route's prefix; what follows, without the query, is the session id,
    // decoded for the lookup in `sessions_`.
    const QString session = QUrl::fromPercentEncoding(request.path.mid(25).section(QLatin1Char('?'), 0, 0).toUtf8());
    if (const QString error = toolResultFormError(body); !error.isEmpty()) return refuse(request, 400, error);
    if (peer_ == Peer::backend && !sessions_.contains(session)) return refuse(request, 410, QStringLiteral("Session not found"));
    // The status is tested first, so a failing `toolResultStatus` removes nothing and the client
    // can post again. `remove` is true only for an id still awaited: with `a` and `b` pending, `a`
    // leaves `b`, `b` releases the stream, and a repeated `b` does nothing.
    if (toolResultStatus == 200 && awaitedResults_.remove(QString::fromStdString(body["tool_call_id"].get<std::string>())) &&
        awaitedResults_.isEmpty()) {
      // The stream goes on after this answer has gone out.
      QTimer::singleShot(0, &server_, [this, rest = std::exchange(afterResults_, {})] {
        // Both calls act on the oldest open connection, so the waiting stream must be first in
        // line if a test keeps others open.
        server_.sendMore(rest);
        server_.closeOpen();
      });
    }
    return jsonAnswer(toolResultStatus, Json{{"ok", toolResultStatus == 200}});
  });
  for (const char* path : {"/api/ai/widget-generate", "/api/ai/widget-copy"}) {
    // Worked out once per path and captured by value, so each of the two handlers keeps its own
    // choice of answer.
    const bool generate = QLatin1String(path).endsWith(QLatin1String("generate"));
    server_.route(QString::fromLatin1(path), [this, generate](const FakeHttpRequest& request) {
      Json body;
      if (auto refused = refusalOf(request, &body)) return *refused;
      if (!isText(body, "input")) return refuse(request, 400, QStringLiteral("input must be a text"));
      return jsonAnswer(widgetStatus, generate ? widgetGenerateAnswer : widgetCopyAnswer);
    });
  }
}

// The blank line ends a server-sent event. `dump()` without indentation escapes line breaks inside
// strings, so an event stays on one line, which the stream route relies on when it looks for tool
// instructions.
QByteArray FakeAssistantBackend::data(const Json& event) { return "data: " + QByteArray::fromStdString(event.dump()) + "\n\n"; }

QByteArray FakeAssistantBackend::delta(const QString& text) {
  return data(Json{{"type", "assistant_text_delta"}, {"delta", text.toStdString()}});
}

QByteArray FakeAssistantBackend::done() { return data(Json{{"type", "done"}}); }

QByteArray FakeAssistantBackend::toolInstruction(const QString& tool, const Json& arguments, const QString& callId) {
  return data(Json{{"type", "tool_instruction"},
                   {"tool", tool.toStdString()},
                   {"arguments", arguments},
                   {"tool_call_id", callId.toStdString()}});
}

FakeAssistantBackend::Turn FakeAssistantBackend::answer(const QStringList& pieces) {
  Turn t;
  t.body = data(Json{{"type", "assistant_message_start"}});
  for (const auto& p : pieces) t.body += delta(p);
  t.body += done();
  return t;
}

// The server records a request before its handler runs, so refused requests are listed too, and a
// body that is not valid JSON appears as null.
std::vector<Json> FakeAssistantBackend::streamRequests() const {
  std::vector<Json> out;
  for (const auto& r : server_.requestsTo(QStringLiteral("/api/agentic/chat/stream"))) out.push_back(parse(r.body));
  return out;
}

std::vector<Json> FakeAssistantBackend::hydrateRequests() const {
  std::vector<Json> out;
  for (const auto& r : server_.requestsTo(QStringLiteral("/api/agentic/chat/session/hydrate"))) out.push_back(parse(r.body));
  return out;
}

// Goes through all recorded requests, since `requestsTo` matches whole paths and the session id
// differs from one to the next. The id is given as it was sent, without decoding.
std::vector<FakeAssistantBackend::PostedResult> FakeAssistantBackend::toolResults() const {
  std::vector<PostedResult> out;
  const QString prefix = QStringLiteral("/api/agentic/tool-result/");
  for (const auto& r : server_.requests()) {
    if (!r.path.startsWith(prefix)) continue;
    out.push_back({r.path.mid(prefix.size()), parse(r.body)});
  }
  return out;
}

}  // namespace vadavuv::test
