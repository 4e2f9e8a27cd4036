#pragma once

#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace vadavuv::test {

// The maker's assistant endpoints on a fake server: session start and hydration, the streamed
// turn (scripted answers of "data:" lines, or an echo of the user's words), tool results
// recorded, the widget generation and copy. Installs its routes on a server the test owns (the
// journey driver's backend, or its own).
//
// As strict as the backend: a POST of JSON only, at most `maxRequestBytes` (413), from a
// signed-in user (the server's authorizer, else 401), in the form the endpoint takes (400), to a
// session this fake started (410 "Session not found"). A custom model address (`customModel`)
// takes the same forms without the user's token and with any session.
class FakeAssistantBackend {
 public:
  using Json = nlohmann::ordered_json;
  enum class Peer { backend, customModel };

  struct Turn {
    int status = 200;
    // Whole lines, each ending in a line break (see data()).
    QByteArray body;
    // Keep the stream open after the body: the test goes on with server().sendMore and ends it
    // with server().closeOpen (or lets it hang).
    bool stayOpen = false;
    // Cut the connection without any answer.
    bool drop = false;
    // As the backend does with parallel tool calls: the stream waits, open, until a result for
    // every tool instruction of `body` has been posted, then goes on with these lines and ends.
    QByteArray afterToolResults{};
    // Headers of the answer, such as a 429's Retry-After.
    QList<QPair<QByteArray, QByteArray>> headers{};
  };

  explicit FakeAssistantBackend(FakeHttpServer& server, Peer peer = Peer::backend);

  FakeHttpServer& server() { return server_; }

  // "data: <event>\n"
  static QByteArray data(const Json& event);
  static QByteArray delta(const QString& text);
  static QByteArray done();
  static QByteArray toolInstruction(const QString& tool, const Json& arguments, const QString& callId);
  // The answer streamed in these pieces, then done.
  static Turn answer(const QStringList& pieces);

  // The next stream requests take these in order; without any, the stream echoes the user.
  void queueTurn(Turn turn) { turns_.push_back(std::move(turn)); }

  int sessionStartStatus = 200;
  int hydrateStatus = 200;
  int toolResultStatus = 200;
  // Widget answers (the JSON body the endpoint gives) and their status.
  Json widgetGenerateAnswer;
  Json widgetCopyAnswer;
  int widgetStatus = 200;

  qsizetype maxRequestBytes = 8 * 1024 * 1024;

  int sessionStarts() const { return starts_; }
  // Requests refused (401, 400, 410, 413), as "<status> <path>: <reason>".
  const QStringList& refusals() const { return refusals_; }
  int hydrations() const { return hydrations_; }
  // Bodies of the stream requests, in order.
  std::vector<Json> streamRequests() const;
  std::vector<Json> hydrateRequests() const;
  // Posted tool results: the session id of the path and the body.
  struct PostedResult {
    QString sessionId;
    Json body;
  };
  std::vector<PostedResult> toolResults() const;

 private:
  // The refusal a request meets before its route answers, if any; else its body.
  std::optional<FakeHttpResponse> refusalOf(const FakeHttpRequest& request, Json* body);
  FakeHttpResponse refuse(const FakeHttpRequest& request, int status, const QString& reason);
  QString newSession();

  FakeHttpServer& server_;
  Peer peer_;
  std::deque<Turn> turns_;
  // The open stream's tool calls still without a result, and what it sends once they have one.
  QSet<QString> awaitedResults_;
  QByteArray afterResults_;
  QSet<QString> sessions_;
  QStringList refusals_;
  int starts_ = 0;
  int hydrations_ = 0;
};

}  // namespace vadavuv::test
