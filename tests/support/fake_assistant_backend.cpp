#include "support/fake_assistant_backend.h"

namespace vadavuv::test {
namespace {

using Json = FakeAssistantBackend::Json;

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

}  // namespace

FakeAssistantBackend::FakeAssistantBackend(FakeHttpServer& server) : server_(server) {
  server_.route(QStringLiteral("/api/v2/chat/session/start"), [this](const FakeHttpRequest&) {
    ++starts_;
    if (sessionStartStatus != 200) return jsonAnswer(sessionStartStatus, Json{{"error", "refused"}});
    return jsonAnswer(200, Json{{"session_id", "session-" + std::to_string(starts_ + hydrations_)}, {"message", "started"}});
  });
  server_.route(QStringLiteral("/api/agentic/chat/session/hydrate"), [this](const FakeHttpRequest&) {
    ++hydrations_;
    if (hydrateStatus != 200) return jsonAnswer(hydrateStatus, Json{{"error", "refused"}});
    return jsonAnswer(200, Json{{"session_id", "session-" + std::to_string(starts_ + hydrations_)}, {"message", "hydrated"}});
  });
  server_.route(QStringLiteral("/api/agentic/chat/stream"), [this](const FakeHttpRequest& request) {
    Turn turn;
    if (!turns_.empty()) {
      turn = std::move(turns_.front());
      turns_.pop_front();
    } else {
      const Json body = parse(request.body);
      QString said = body.is_object() ? QString::fromStdString(body.value("user_input", std::string())) : QString();
      // The app wraps the words when the user has data; the echo gives the words alone.
      const qsizetype open = said.indexOf(QStringLiteral("<user_query>"));
      const qsizetype close = said.indexOf(QStringLiteral("</user_query>"));
      if (open >= 0 && close > open) said = said.mid(open + 12, close - open - 12);
      turn = answer({QStringLiteral("You said: "), said});
    }
    FakeHttpResponse r;
    if (turn.drop) {
      r.dropConnection = true;
      return r;
    }
    r.status = turn.status;
    r.contentType = turn.status == 200 ? "text/event-stream" : "application/json";
    r.body = turn.status == 200 ? turn.body : QByteArray(R"({"error":"stream refused"})");
    r.untilClose = turn.status == 200 && turn.stayOpen;
    return r;
  });
  server_.routePrefix(QStringLiteral("/api/agentic/tool-result/"), [this](const FakeHttpRequest&) {
    return jsonAnswer(toolResultStatus, Json{{"ok", toolResultStatus == 200}});
  });
  server_.route(QStringLiteral("/api/ai/widget-generate"),
                [this](const FakeHttpRequest&) { return jsonAnswer(widgetStatus, widgetGenerateAnswer); });
  server_.route(QStringLiteral("/api/ai/widget-copy"),
                [this](const FakeHttpRequest&) { return jsonAnswer(widgetStatus, widgetCopyAnswer); });
}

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
