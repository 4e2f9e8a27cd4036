// The planning files as a client of the running server meets them: a change its file's reader
// would refuse is refused with the file left as it was, and a list whose file is refused is an
// error, never an empty list a syncing client would take for every record deleted.
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "support/loopback_http_client.h"
#include "utils/storage_folder.h"
#include "utils/stored_file_writer.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace vadavuv::local_http_api {
namespace {

using test::httpRequest;
using test::sendRawHttp;

constexpr qint64 kReadLimit = 64LL * 1024 * 1024;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StoredPlanningFiles : public ::testing::Test {
 public:
  void SetUp() override {
    templates_ = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir_.path());
    planned_ = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir_.path());
    auto services = std::make_shared<LocalHttpApiServices>();
    services->templates = templates_;
    services->plannedSessions = planned_;
    services->saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates_);
    services->savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(planned_);
    LocalHttpApiConfig config;
    config.port = 0;
    config.username = QStringLiteral("me");
    config.password = QStringLiteral("pw");
    server_ = std::make_unique<LocalHttpApiServer>(config, services);
    server_->start();
    port_ = static_cast<quint16>(server_->port());
  }
  test::RawHttpReply call(const QByteArray& method, const QByteArray& target, const QByteArray& body = {}) {
    return sendRawHttp(port_, httpRequest(method, target, port_, QPair<QByteArray, QByteArray>("me", "pw"), body));
  }
  static Json json(const test::RawHttpReply& reply) { return Json::parse(reply.body.toStdString(), nullptr, false); }

  QTemporaryDir dir_;
  std::shared_ptr<planning::FileTrainingSessionTemplateRepository> templates_;
  std::shared_ptr<planning::FilePlannedTrainingSessionRepository> planned_;
  std::unique_ptr<LocalHttpApiServer> server_;
  quint16 port_ = 0;
};

// Each kind of planning record, filled near the read limit by its repository with million-
// character texts, then pushed past it by one request of the API.
struct PlanningFileCase {
  const char* name;
  const char* listRoute;
  const char* listKey;
  std::function<QString(StoredPlanningFiles&)> fillNearLimit;  // the file's path
  std::function<QByteArray(qsizetype textSize)> pushingBody;
  const char* postRoute;
};

const QString kMillion(1'000'000, QLatin1Char('d'));

const PlanningFileCase kCases[] = {
    {"templates", "/api/v1/training/templates", "templates",
     [](StoredPlanningFiles& t) {
       // Written in one go as the repository writes it (one save each would read the file 67 times).
       Json array = Json::array();
       for (int i = 0; i < 67; ++i) {
         planning::TrainingSessionTemplate one(QStringLiteral("id%1").arg(i), QStringLiteral("T%1").arg(i),
                                               planning::WorkoutType::run, QDateTime::currentDateTime());
         one.description = kMillion;
         array.push_back(one.toMap());
       }
       QFile file(t.templates_->filePath());
       EXPECT_TRUE(file.open(QIODevice::WriteOnly));
       file.write(QByteArray::fromStdString(array.dump()));
       return t.templates_->filePath();
     },
     [](qsizetype size) {
       return QByteArray(R"({"title":"past","workoutType":"run","structure":[{"length":{"unit":"second","value":600}}],)") +
              "\"description\":\"" + QByteArray(size, 'e') + "\"}";
     },
     "/api/v1/training/templates"},
    {"planned sessions", "/api/v1/training/sessions", "sessions",
     [](StoredPlanningFiles& t) {
       std::vector<planning::PlannedTrainingSession> many;
       for (int i = 0; i < 67; ++i) {
         planning::PlannedTrainingSession one(QString(), QStringLiteral("tpl"), QDateTime::currentDateTimeUtc(), {});
         one.notes = kMillion;
         many.push_back(std::move(one));
       }
       t.planned_->savePlannedSessions(many);
       return t.planned_->filePath();
     },
     [](qsizetype size) {
       return QByteArray(R"({"templateId":"tpl","validateTemplate":false,"scheduledDate":"2025-01-15T09:00:00Z",)") +
              "\"notes\":\"" + QByteArray(size, 'e') + "\"}";
     },
     "/api/v1/training/sessions/schedule"},
};

TEST_F(StoredPlanningFiles, AChangePastTheReadLimitIsRefusedAndAFilePastItIsAnErrorNeverAnEmptyList) {
  for (const PlanningFileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString path = c.fillNearLimit(*this);
    const QByteArray before = fileBytes(path);
    ASSERT_LT(before.size(), kReadLimit);
    ASSERT_GT(before.size() + 200'000, kReadLimit);

    const auto pushed = call("POST", c.postRoute, c.pushingBody(200'000));
    EXPECT_EQ(pushed.status, 500) << pushed.body.left(300).toStdString();
    EXPECT_TRUE(json(pushed).value("details", "").find("larger than 64 MiB") != std::string::npos)
        << pushed.body.left(300).toStdString();
    EXPECT_TRUE(fileBytes(path) == before) << "the file was changed";
    const auto listed = call("GET", c.listRoute);
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(json(listed)["count"], 67);

    // A file already past the limit (as an earlier version could write it) is refused unread.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kReadLimit + 1), 0);
    const auto refused = call("GET", c.listRoute);
    EXPECT_EQ(refused.status, 500) << refused.body.left(300).toStdString();
    EXPECT_FALSE(json(refused).contains(c.listKey));
    EXPECT_TRUE(json(refused).value("details", "").find("larger than 64 MiB") != std::string::npos);
    ASSERT_TRUE(QFile::remove(path));
  }
}

// A pipe or a link to a device in a planning file's place is refused at once: the request is
// answered, and no worker is held.
TEST_F(StoredPlanningFiles, APipeOrADeviceInTheFilesPlaceIsAnErrorAnsweredAtOnce) {
  const QString templates = templates_->filePath();
  const QString sessions = planned_->filePath();
  ASSERT_EQ(::mkfifo(QFile::encodeName(templates).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), sessions));
  for (const char* route : {"/api/v1/training/templates", "/api/v1/training/sessions"}) {
    const auto reply = call("GET", route);
    EXPECT_EQ(reply.status, 500) << route;
    EXPECT_TRUE(json(reply).value("details", "").find("not a regular file") != std::string::npos ||
                json(reply).value("details", "").find("link out of its folder") != std::string::npos)
        << route << ": " << reply.body.toStdString();
  }
}

// A write the disk refuses is answered as refused, the disk's words given, and nothing that was
// saved before is lost: the file stays byte for byte and a later list still holds every record.
struct RefusedWriteCase {
  const char* name;
  const char* listRoute;
  const char* postRoute;
  QByteArray body;
  std::function<QString(StoredPlanningFiles&)> path;
};

const RefusedWriteCase kRefusedWrites[] = {
    {"templates", "/api/v1/training/templates", "/api/v1/training/templates",
     R"({"title":"Threshold","workoutType":"bike","structure":[{"length":{"unit":"second","value":600}}]})",
     [](StoredPlanningFiles& t) { return t.templates_->filePath(); }},
    {"planned sessions", "/api/v1/training/sessions", "/api/v1/training/sessions/schedule",
     R"({"templateId":"tpl","validateTemplate":false,"scheduledDate":"2025-01-15T09:00:00Z"})",
     [](StoredPlanningFiles& t) { return t.planned_->filePath(); }},
};

TEST_F(StoredPlanningFiles, AWriteTheDiskRefusesIsAnsweredSoAndKeepsWhatWasSaved) {
  struct Failure {
    int error;
    int status;
    const char* reason;
  };
  const Failure failures[] = {{ENOSPC, 507, "No space left on device"}, {EIO, 500, "Input/output error"}};
  for (const RefusedWriteCase& c : kRefusedWrites) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(call("POST", c.postRoute, c.body).status, 200);
    const QByteArray before = fileBytes(c.path(*this));
    ASSERT_FALSE(before.isEmpty());
    for (const Failure& f : failures) {
      SCOPED_TRACE(f.reason);
      setStoredFileFault([&](const QString&, StoredFileStep step) { return step == StoredFileStep::write ? f.error : 0; });
      const auto refused = call("POST", c.postRoute, c.body);
      setStoredFileFault({});
      EXPECT_EQ(refused.status, f.status) << refused.body.left(300).toStdString();
      EXPECT_FALSE(json(refused).value("success", false));
      EXPECT_NE(json(refused).value("details", "").find(f.reason), std::string::npos) << refused.body.left(300).toStdString();
      EXPECT_TRUE(fileBytes(c.path(*this)) == before) << "the file was changed";
      const auto listed = call("GET", c.listRoute);
      ASSERT_EQ(listed.status, 200);
      EXPECT_EQ(json(listed)["count"], 2);
    }
    // Once the disk has room again the same request is saved.
    EXPECT_EQ(call("POST", c.postRoute, c.body).status, 200);
    EXPECT_EQ(json(call("GET", c.listRoute))["count"], 3);
  }
}

// With the storage folder gone (an unmounted drive) a list is no empty list, and it is whole
// again when the folder comes back.
TEST_F(StoredPlanningFiles, WhileTheStorageFolderIsGoneAListSaysSo) {
  for (const RefusedWriteCase& c : kRefusedWrites) ASSERT_EQ(call("POST", c.postRoute, c.body).status, 200);
  setStorageRoots({dir_.path()});
  const QString away = dir_.path() + QStringLiteral(".away");
  ASSERT_TRUE(QDir().rename(dir_.path(), away));
  for (const RefusedWriteCase& c : kRefusedWrites) {
    SCOPED_TRACE(c.name);
    const auto listed = call("GET", c.listRoute);
    EXPECT_EQ(listed.status, 500) << listed.body.left(300).toStdString();
    EXPECT_FALSE(json(listed).contains("count"));
    EXPECT_NE(json(listed).value("details", "").find("is gone"), std::string::npos) << listed.body.left(300).toStdString();
    EXPECT_NE(call("POST", c.postRoute, c.body).status, 200);
  }
  ASSERT_TRUE(QDir().rename(away, dir_.path()));
  for (const RefusedWriteCase& c : kRefusedWrites) EXPECT_EQ(json(call("GET", c.listRoute))["count"], 1) << c.name;
  setStorageRoots({});
}

}  // namespace
}  // namespace vadavuv::local_http_api
