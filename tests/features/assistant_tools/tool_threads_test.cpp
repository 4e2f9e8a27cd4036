// Where the tools do their work: store reads on a worker, so a slow store never holds the
// window; pages and planning writes on the interface thread, where the screens live.
#include "assistant_tools_fixture.h"

#include "core/canonical_metrics.h"
#include "core/queryable_metrics_provider.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "support/event_driving.h"

#include <QCoreApplication>
#include <QThread>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vadavuv::assistant_tools::testing {
namespace {

bool onInterfaceThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Holds the worker that reaches it until the test releases it. Reached on the interface thread it
// does not hold (that would hang the test) but remembers it, which fails the case.
class Latch {
 public:
  void pass() {
    if (onInterfaceThread()) {
      reachedOnInterfaceThread = true;
      return;
    }
    std::unique_lock lock(mutex_);
    ++waiting_;
    open_.wait(lock, [this] { return released_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    open_.notify_all();
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return waiting_ > 0 && !released_;
  }
  std::atomic<bool> reachedOnInterfaceThread{false};

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  int waiting_ = 0;
  bool released_ = false;
};

// Pages opened, each noting whether it was asked on the interface thread.
class ThreadNotingScreens : public AssistantScreens {
 public:
  std::vector<bool> onInterface;
  void openTrainingSession(const QString&, const QString&) override { onInterface.push_back(onInterfaceThread()); }
  void openSleep(const QString&, const std::optional<QString>&, const QString&) override { onInterface.push_back(onInterfaceThread()); }
  void openDailyActivity(const QDate&, const std::optional<QString>&, const QString&) override { onInterface.push_back(onInterfaceThread()); }
};

// The planning files, each read passing `onRead` first; changes go straight to the files.
class LatchedTemplates : public planning::AbstractTrainingSessionTemplateRepository {
 public:
  explicit LatchedTemplates(std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> files) : files_(std::move(files)) {}
  std::vector<planning::TrainingSessionTemplate> getTemplates() override {
    if (onRead) onRead();
    return files_->getTemplates();
  }
  std::optional<planning::TrainingSessionTemplate> getTemplateByIntegrationId(const QString& id, const QString& source) override {
    if (onRead) onRead();
    return files_->getTemplateByIntegrationId(id, source);
  }
  void saveTemplate(const planning::TrainingSessionTemplate& t) override { files_->saveTemplate(t); }
  void updateTemplate(const planning::TrainingSessionTemplate& t) override { files_->updateTemplate(t); }
  void deleteTemplate(const QString& id) override { files_->deleteTemplate(id); }
  int subscribeTemplates(planning::ListListener<planning::TrainingSessionTemplate> l) override { return files_->subscribeTemplates(std::move(l)); }
  void unsubscribeTemplates(int id) override { files_->unsubscribeTemplates(id); }
  QString problem() const override { return files_->problem(); }
  std::function<void()> onRead;

 private:
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> files_;
};

class LatchedPlannedSessions : public planning::AbstractPlannedTrainingSessionRepository {
 public:
  explicit LatchedPlannedSessions(std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> files) : files_(std::move(files)) {}
  std::vector<planning::PlannedTrainingSession> getPlannedSessions() override {
    if (onRead) onRead();
    return files_->getPlannedSessions();
  }
  std::vector<planning::PlannedTrainingSession> getPlannedSessionsForDateRange(const QDateTime& start, const QDateTime& end) override {
    if (onRead) onRead();
    return files_->getPlannedSessionsForDateRange(start, end);
  }
  std::optional<planning::PlannedTrainingSession> getSessionByIntegrationId(const QString& id, const QString& source) override {
    if (onRead) onRead();
    return files_->getSessionByIntegrationId(id, source);
  }
  void savePlannedSession(const planning::PlannedTrainingSession& s) override { files_->savePlannedSession(s); }
  void savePlannedSessions(const std::vector<planning::PlannedTrainingSession>& s) override { files_->savePlannedSessions(s); }
  void updatePlannedSession(const planning::PlannedTrainingSession& s) override { files_->updatePlannedSession(s); }
  void deletePlannedSession(const QString& id) override { files_->deletePlannedSession(id); }
  int subscribePlannedSessions(planning::ListListener<planning::PlannedTrainingSession> l) override { return files_->subscribePlannedSessions(std::move(l)); }
  void unsubscribePlannedSessions(int id) override { files_->unsubscribePlannedSessions(id); }
  QString problem() const override { return files_->problem(); }
  std::function<void()> onRead;

 private:
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> files_;
};

// Every SQLite statement of a connection opened while the test runs passes the latch held at the
// database, when there is one: the tools read the database they are handed, on whatever connection.
std::atomic<Latch*> heldAtTheDatabase{nullptr};

int passTheDatabaseLatch(unsigned, void*, void*, void*) {
  if (Latch* latch = heldAtTheDatabase.load()) latch->pass();
  return 0;
}

int traceStatements(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, passTheDatabaseLatch, nullptr);
  return SQLITE_OK;
}

class AssistantToolThreadsTest : public AssistantToolsTest {
 protected:
  void SetUp() override {
    // Before the fixture's database opens a connection.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceStatements));
    AssistantToolsTest::SetUp();
  }
  void TearDown() override {
    heldAtTheDatabase = nullptr;
    AssistantToolsTest::TearDown();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceStatements));
  }

  // The store reached through the latch: which service a tool reads through is the case's.
  enum class Held { database, templates, plannedSessions, sleeps, sessionMap, readiness, metricAvailability };

  void holdAt(Held where, const std::shared_ptr<Latch>& latch) {
    kept.push_back(latch);  // a statement still running after its case may pass it
    heldAtTheDatabase = where == Held::database ? latch.get() : nullptr;
    if (!templates) templates = std::make_shared<LatchedTemplates>(templates_);
    if (!planned) planned = std::make_shared<LatchedPlannedSessions>(planned_);
    templates->onRead = [latch, where] {
      if (where == Held::templates) latch->pass();
    };
    services_->templates = templates;
    planned->onRead = [latch, where] {
      if (where == Held::plannedSessions) latch->pass();
    };
    services_->plannedSessions = planned;
    services_->sleepsOfDay = [latch, where](const QDate&, const std::optional<QString>&) {
      if (where == Held::sleeps) latch->pass();
      return std::vector<QString>{"night-1"};
    };
    services_->sessionMap = [latch, where](const QString&) -> std::optional<Json> {
      if (where == Held::sessionMap) latch->pass();
      return Json{{"training.distance", 1.0}};
    };
    services_->readiness = std::make_shared<const wellness::ReadinessDataSource>(
        [latch, where](const QDateTime&, const QDateTime&) {
          if (where == Held::readiness) latch->pass();
          return std::vector<wellness::ReadinessSleep>{};
        },
        nullptr);
    // A catalogue not loaded yet: the stores are asked which metrics have data.
    auto provider = std::make_shared<core::QueryableMetricsProvider>(nullptr);
    services_->metricsProvider = provider;
    services_->metricAvailability = [latch, where](const QStringList& names) {
      if (where == Held::metricAvailability) latch->pass();
      QHash<QString, bool> none;
      for (const auto& n : names) none.insert(n, false);
      return none;
    };
  }

  std::vector<std::shared_ptr<Latch>> kept;
  // Over the fixture's files, made at the first case.
  std::shared_ptr<LatchedTemplates> templates;
  std::shared_ptr<LatchedPlannedSessions> planned;
};

TEST_F(AssistantToolThreadsTest, ASlowStoreReadHoldsOnlyItsToolNeverTheWindow) {
  storeTag("t", "easy");
  storeSession("s1", QDateTime(QDate(2025, 1, 14), QTime(7, 0)), 600);
  templates_->saveTemplate(planning::TrainingSessionTemplate("tpl", "Intervals", planning::WorkoutType::run, QDateTime(QDate(2025, 1, 1), QTime(8, 0))));
  templates_->saveTemplate(planning::TrainingSessionTemplate("tpl-2", "Hills", planning::WorkoutType::run, QDateTime(QDate(2025, 1, 2), QTime(8, 0))));
  planned_->savePlannedSession(planning::PlannedTrainingSession("ps", "tpl", QDateTime(QDate(2025, 2, 1), QTime(9, 0)), QDateTime(QDate(2025, 1, 3), QTime(8, 0))));
  planned_->savePlannedSession(planning::PlannedTrainingSession("ps-2", "tpl", QDateTime(QDate(2025, 2, 2), QTime(9, 0)), QDateTime(QDate(2025, 1, 3), QTime(8, 0))));
  auto screens = std::make_shared<ThreadNotingScreens>();
  services_->screens = screens;
  // The planning screens hear of a change through the repositories' listeners: on their thread.
  std::vector<bool> listenedOnInterface;
  const int templateListener = templates_->subscribeTemplates([&](const auto&) { listenedOnInterface.push_back(onInterfaceThread()); });
  const int plannedListener = planned_->subscribePlannedSessions([&](const auto&) { listenedOnInterface.push_back(onInterfaceThread()); });
  mcp_ = std::make_unique<assistant::MCP>();
  registerAssistantTools(*mcp_, services_);

  struct Case {
    const char* tool;
    Json arguments;
    Held held;
  };
  const std::vector<Case> cases = {
      {"sqlite_query", Json{{"sql", "SELECT 1 AS one"}}, Held::database},
      {"get_users_tags", Json::object(), Held::database},
      {"create_tag", Json{{"name", "Hill"}}, Held::database},
      {"assign_tag", Json{{"tagId", "t"}, {"dates", {"2025-01-15"}}}, Held::database},
      {"assign_tag", Json{{"tagId", "t"}, {"plannedSessionIds", {"ps"}}}, Held::database},
      {"untag", Json{{"tagId", "t"}, {"dates", {"2025-01-15"}}}, Held::database},
      {"untag", Json{{"tagId", "t"}, {"plannedSessionIds", {"ps"}}}, Held::plannedSessions},
      {"open_training_session", Json{{"sessionId", "s1"}}, Held::database},
      {"open_sleep_session", Json{{"date", "2025-01-15"}}, Held::sleeps},
      {"list_training_templates", Json::object(), Held::templates},
      {"update_training_template", Json{{"templateId", "tpl"}, {"title", "Long intervals"}}, Held::templates},
      {"delete_training_template", Json{{"templateId", "tpl-2"}}, Held::templates},
      {"schedule_training_session", Json{{"templateId", "tpl"}, {"scheduledDate", "2025-02-03T09:00:00"}}, Held::templates},
      {"get_planned_sessions", Json::object(), Held::plannedSessions},
      {"list_scheduled_sessions", Json::object(), Held::plannedSessions},
      {"update_planned_session", Json{{"sessionId", "ps"}, {"notes", "easy"}}, Held::plannedSessions},
      {"delete_planned_session", Json{{"sessionId", "ps-2"}}, Held::plannedSessions},
      {"get_users_metrics", Json{{"onlyAvailable", false}}, Held::metricAvailability},
      {"get_readiness", Json::object(), Held::readiness},
      {"get_training_session_by_id", Json{{"sessionId", "s1"}}, Held::sessionMap},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.tool) + " " + c.arguments.dump();
    auto latch = std::make_shared<Latch>();
    holdAt(c.held, latch);
    std::optional<assistant::ToolExecutionResult> result;
    mcp_->execute(assistant::ToolCall{c.tool, c.arguments, std::nullopt}, nullptr, [&](assistant::ToolExecutionResult r) { result = std::move(r); });
    // While the worker waits in the store, the window's events are served.
    bool served = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { served = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(test::pumpUntil([&] { return (latch->held() && served) || latch->reachedOnInterfaceThread || result.has_value(); })) << name;
    EXPECT_FALSE(latch->reachedOnInterfaceThread) << name << ": the store was read on the interface thread";
    EXPECT_FALSE(result.has_value()) << name << ": answered before its read finished";
    latch->release();
    ASSERT_TRUE(test::pumpUntil([&] { return result.has_value(); })) << name;
    EXPECT_FALSE(result->error) << name << ": " << result->error.value_or(QString()).toStdString();
  }

  // What the tools showed and changed reached the screens on the interface thread.
  EXPECT_EQ(screens->onInterface, (std::vector<bool>{true, true}));
  EXPECT_EQ(listenedOnInterface.size(), 7u);
  EXPECT_EQ(std::count(listenedOnInterface.begin(), listenedOnInterface.end(), false), 0);
  templates_->unsubscribeTemplates(templateListener);
  planned_->unsubscribePlannedSessions(plannedListener);
  // And the writes are in the files.
  EXPECT_EQ(templates_->getTemplates().size(), 1u);
  EXPECT_EQ(templates_->getTemplates()[0].title, "Long intervals");
  EXPECT_EQ(planned_->getPlannedSessions().size(), 2u);
}

// The application hands the tools a worker form of their services, made once: a store read runs
// on it, never on the interface thread's form (whose objects a worker must not touch).
TEST_F(AssistantToolThreadsTest, StoreReadsUseTheWorkerFormWhenThereIsOne) {
  std::atomic<bool> interfaceFormRead{false};
  std::atomic<bool> workerFormOffThread{false};
  services_->sessionMap = [&](const QString&) -> std::optional<Json> {
    interfaceFormRead = true;
    return Json{{"training.distance", 1.0}};
  };
  auto worker = std::make_shared<AssistantToolServices>(*services_);
  worker->sessionMap = [&](const QString&) -> std::optional<Json> {
    workerFormOffThread = !onInterfaceThread();
    return Json{{"training.distance", 2.0}};
  };
  services_->worker = worker;
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(ok("get_training_session_by_id", Json{{"sessionId", "s1"}}).dump(), R"({"training.distance":2.0})") << run;
    EXPECT_TRUE(workerFormOffThread) << run;
  }
  EXPECT_FALSE(interfaceFormRead);
}

}  // namespace
}  // namespace vadavuv::assistant_tools::testing
