#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tools.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace vadavuv::assistant_tools::testing {

// The 25 tools on a temporary store and planning folder, with numbered ids and a fixed clock.
class AssistantToolsTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override;
  // The call through the registry, its asynchronous tools waited for.
  assistant::ToolExecutionResult call(const QString& tool, const Json& arguments, RunCodeLimits limits = {});
  Json ok(const QString& tool, const Json& arguments);
  // A training session of that id starting at `start` (local seconds), lasting `seconds`.
  void storeSession(const QString& id, const QDateTime& start, std::optional<int> seconds, const QString& type = "running",
                    const QString& integration = "polar");
  void storeTag(const QString& id, const QString& code, std::optional<QString> name = std::nullopt);
  qint64 rows(const QString& sql, const db::SqlArgs& args = {});

  QTemporaryDir planningDir_;
  std::shared_ptr<planning::FileTrainingSessionTemplateRepository> templates_;
  std::shared_ptr<planning::FilePlannedTrainingSessionRepository> planned_;
  std::shared_ptr<AssistantToolServices> services_;
  int nextId_ = 0;
  DateTime now_ = DateTime::fromQDateTime(QDateTime(QDate(2025, 1, 10), QTime(12, 0)));
  std::unique_ptr<assistant::MCP> mcp_;
  bool deviceStored_ = false;
};

}  // namespace vadavuv::assistant_tools::testing
