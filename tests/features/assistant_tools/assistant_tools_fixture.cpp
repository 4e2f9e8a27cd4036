/*
 * Runs assistant tools against a real test database and file-backed planning repositories, and
 * turns their callback results into plain return values. SetUp wires the services that the tools
 * share, the first call registers the tools on them, and the store helpers put rows straight into
 * the database for the tools to find.
 */
#include "assistant_tools_fixture.h"

#include "support/event_driving.h"

namespace vadavuv::assistant_tools::testing {

void AssistantToolsTest::SetUp() {
  fixtures::TrainingStorageTest::SetUp();
  templates_ = std::make_shared<planning::FileTrainingSessionTemplateRepository>(planningDir_.path());
  planned_ = std::make_shared<planning::FilePlannedTrainingSessionRepository>(planningDir_.path());
  services_ = std::make_shared<AssistantToolServices>();
  services_->database = db_;
  services_->templates = templates_;
  services_->plannedSessions = planned_;
  // Both lambdas read the fixture's members when a tool asks, so a test that changes now_ later
  // still moves the tools' clock.
  services_->newId = [this] { return QStringLiteral("id-%1").arg(++nextId_); };
  services_->now = [this] { return now_; };
}

assistant::ToolExecutionResult AssistantToolsTest::call(const QString& tool, const Json& arguments, RunCodeLimits limits) {
  // Registration happens once per fixture, so limits count only on the first call; later calls
  // reuse the tools as registered.
  if (!mcp_) {
    mcp_ = std::make_unique<assistant::MCP>();
    registerAssistantTools(*mcp_, services_, limits);
  }
  std::optional<assistant::ToolExecutionResult> out;
  mcp_->execute(assistant::ToolCall{tool, arguments, std::nullopt}, nullptr, [&out](assistant::ToolExecutionResult r) { out = std::move(r); });
  // The check does not end the test: without an answer the caller gets a default result.
  EXPECT_TRUE(test::pumpUntil([&] { return out.has_value(); })) << tool.toStdString();
  return out ? *out : assistant::ToolExecutionResult{};
}

Json AssistantToolsTest::ok(const QString& tool, const Json& arguments) {
  const auto r = call(tool, arguments);
  EXPECT_FALSE(r.error) << tool.toStdString() << ": " << r.error.value_or(QString()).toStdString();
  return r.result;
}

void AssistantToolsTest::storeSession(const QString& id, const QDateTime& start, std::optional<int> seconds, const QString& type,
                                      const QString& integration) {
  // Every session row points at device 1, so that row is inserted once, before the first session.
  if (!deviceStored_) {
    db_->execute(QStringLiteral("INSERT INTO devices (id, serial_number, manufacturer, product, device_type) VALUES (1, 's', 'm', 'p', 't')"));
    deviceStored_ = true;
  }
  // No seconds stores a null end time; a start at 1000 with 60 seconds ends at 1060, and 0 seconds
  // still stores an end.
  db::SqlValue end = seconds ? db::SqlValue(start.toSecsSinceEpoch() + *seconds) : db::SqlValue();
  db_->execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, device_id, start_time, end_time) VALUES (?, ?, ?, 1, ?, ?)"),
              {id, type, integration, start.toSecsSinceEpoch(), end});
}

void AssistantToolsTest::storeTag(const QString& id, const QString& code, std::optional<QString> name) {
  db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) VALUES (?, ?, ?, 'manual', '#808080')"),
              {id, code, name ? db::SqlValue(*name) : db::SqlValue()});
}

qint64 AssistantToolsTest::rows(const QString& sql, const db::SqlArgs& args) { return count(sql, args); }

}  // namespace vadavuv::assistant_tools::testing
