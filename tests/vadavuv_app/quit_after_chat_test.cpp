// The real executable, started as a child process on a temporary home, opens a chat and is
// quit: it must end with status 0 and leave its stores closed (no log beside either file). Quit
// with Ctrl+Q while "Show all" lays out a long answer, it ends within 5 s, and starts again.
// Ended by SIGTERM or SIGINT while an answer streams, it quits as Ctrl+Q quits it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/agent_records.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "platform/directories.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "app_settings/repository/storage_directories.h"

namespace vadavuv::app {
namespace {

// The folder the child will use, as its start-up resolves it from the documents folder.
QString appFolderOf(const QString& documents) {
  platform::setDocumentsDirectoryOverride(documents);
  const QString folder = settings::getVadavuvAppDirectory();
  platform::setDocumentsDirectoryOverride({});
  return folder;
}

// The user has been through the onboarding wizard, as its Finish records it.
void finishOnboarding(const QString& appFolder) {
  athlete::AthleteSettings done = athlete::AthleteSettings::defaultSettings();
  done.onboardingCompleted = true;
  ASSERT_TRUE(QDir().mkpath(appFolder + "/settings"));
  QFile file(appFolder + "/settings/athlete_settings.json");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(done.toMap().dump()));
}

QStringList leftOpen(const QString& folder) {
  QStringList logs;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith("-wal") || path.endsWith(".wal") || path.endsWith("-journal")) {
      if (QFileInfo(path).size() > 0 || path.endsWith(".wal")) logs << QDir(folder).relativeFilePath(path);
    }
  }
  return logs;
}

// The child's surroundings: a temporary home, no backend answering, the probe loaded.
QProcessEnvironment childEnvironment(const QTemporaryDir& home, const QString& documents) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The child is the user's program, not a test: it writes its settings as it always does.
  environment.remove("VADAVUV_TEST");
  environment.remove("CHAT_AND_QUIT_PROBE_SHOW_ALL");
  environment.remove("CHAT_AND_QUIT_PROBE_ASK");
  environment.remove("CHAT_AND_QUIT_PROBE_THEN");
  // The system's temporary folder is one of the home's, where what a run leaves shows.
  QDir().mkpath(home.filePath("tmp"));
  environment.insert("TMPDIR", home.filePath("tmp"));
  // A desktop session's own runtime folder: without one Qt makes one in the temporary folder.
  QDir().mkpath(home.filePath("runtime"));
  QFile::setPermissions(home.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
  environment.insert("XDG_DATA_HOME", home.filePath("data"));
  environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
  environment.insert("VADAVUV_DOCUMENTS_DIR", documents);
  environment.insert("VADAVUV_PREFERENCES_FILE", home.filePath("preferences.ini"));
  // Nothing answers there: the chat's requests fail at once.
  for (const char* name : {"VADAVUV_API_BASE_URL", "VADAVUV_AUTH_SERVICE_URL", "VADAVUV_WEB_BASE_URL", "VADAVUV_INTERVALS_BASE_URL"})
    environment.insert(name, "http://127.0.0.1:9");
  environment.insert("LD_PRELOAD", CHAT_AND_QUIT_PROBE);
  // Under the address sanitizer the probe comes before its runtime in the library list, which
  // the probe (no sanitized code of its own) may.
  environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
  // Freed memory is overwritten and a bad free aborts, so a use after its end cannot pass unseen.
  environment.insert("MALLOC_CHECK_", "3");
  environment.insert("MALLOC_PERTURB_", "165");
  return environment;
}

TEST(QuitAfterChat, TheRealExecutableEndsWithStatusZeroAndClosedStores) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString documents = home.filePath("Documents");
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString appFolder = appFolderOf(documents);
  ASSERT_FALSE(appFolder.isEmpty());
  finishOnboarding(appFolder);

  QProcess child;
  child.setProcessEnvironment(childEnvironment(home, documents));
  child.setWorkingDirectory(home.path());
  child.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(child.waitForStarted());
  // Bounded only against a hang; the probe ends the run by itself.
  const bool finished = child.waitForFinished(240000);
  if (!finished) child.kill();
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_TRUE(finished) << "the application did not quit";
  EXPECT_TRUE(out.contains("probe: chat open")) << out.toStdString() << err.right(4000).toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.right(4000).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << err.right(4000).toStdString();
  EXPECT_TRUE(QFileInfo::exists(appFolder)) << appFolder.toStdString();
  const QStringList open = leftOpen(appFolder);
  EXPECT_TRUE(open.isEmpty()) << "the stores were not closed: " << open.join(", ").toStdString();
}

// A stored conversation whose answer is 4 MB: the child opens it from the chat's history, presses
// "Show all" and quits with Ctrl+Q at once, while the rest is still being laid out. It ends within
// 5 s with status 0, and the next start opens a chat again.
TEST(QuitAfterChat, CtrlQWhileShowAllLaysOutALongAnswerEndsWithinFiveSecondsAndTheNextStartWorks) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString documents = home.filePath("Documents");
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString appFolder = appFolderOf(documents);
  ASSERT_FALSE(appFolder.isEmpty());
  finishOnboarding(appFolder);
  {
    assistant::ChatHistoryRepository history(QDir(documents).filePath("chats"));
    assistant::AgentConversation conversation = assistant::AgentConversation::create(std::nullopt);
    conversation.title = QStringLiteral("Every interval of the year");
    conversation.messages.push_back(assistant::AgentMessage::user(QStringLiteral("List every interval of the year")));
    assistant::AgentMessage answer = assistant::AgentMessage::assistant();
    answer.status = assistant::AgentMessageStatus::completed;
    answer.isStreaming = false;
    QString table = QStringLiteral("Every interval:\n\n| # | Date | Distance | Pace |\n|---|---|---|---|\n");
    for (int i = 0; table.size() < 4 * 1024 * 1024; ++i)
      table += QStringLiteral("| %1 | 2026-03-%2 | %3.25 km | 4:%4 min/km |\n").arg(i).arg(i % 28 + 1).arg(i % 40).arg(i % 60);
    answer.content = table;
    conversation.messages.push_back(answer);
    std::optional<QString> error;
    history.saveConversation(conversation, [&](const QString& e) { error = e; });
    history.waitForIdle();
    ASSERT_TRUE(!error || error->isEmpty()) << error->toStdString();
  }

  // The chat shows its conversations to a signed-in user: the maker's backend, as strict as it is.
  test::FakeVadavuvBackend backend;
  ASSERT_TRUE(backend.start());
  backend.addAccount(QStringLiteral("aino@example.com"), QStringLiteral("juoksu-2024"), QStringLiteral("Aino"));
  QProcess child;
  QProcessEnvironment environment = childEnvironment(home, documents);
  environment.insert("VADAVUV_API_BASE_URL", backend.backendUrl().toString());
  environment.insert("VADAVUV_AUTH_SERVICE_URL", backend.signInUrl().toString());
  environment.insert("CHAT_AND_QUIT_PROBE_SHOW_ALL", "Every interval of the year");
  environment.insert("CHAT_AND_QUIT_PROBE_EMAIL", "aino@example.com");
  environment.insert("CHAT_AND_QUIT_PROBE_PASSWORD", "juoksu-2024");
  if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) environment.insert("CHAT_AND_QUIT_PROBE_TRACE", "1");
  child.setProcessEnvironment(environment);
  child.setWorkingDirectory(home.path());
  child.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(child.waitForStarted());
  QString out;
  QElapsedTimer sinceQuit;
  // Bounded only against a hang until the probe quits; from Ctrl+Q on, 5 s.
  // The fake backend answers from this thread's event loop meanwhile.
  for (int i = 0; i < 24000 && !out.contains("probe: quit") && child.state() != QProcess::NotRunning; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    child.waitForReadyRead(5);
    out += QString::fromUtf8(child.readAllStandardOutput());
  }
  sinceQuit.start();
  const bool quitSent = out.contains("probe: quit");
  while (child.state() != QProcess::NotRunning && sinceQuit.elapsed() < (quitSent ? 5000 : 1000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    child.waitForFinished(5);
  }
  const bool finished = child.state() == QProcess::NotRunning;
  const qint64 took = sinceQuit.elapsed();
  if (!finished) child.kill();
  child.waitForFinished(10000);
  out += QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  if (qEnvironmentVariableIsSet("CHAT_AND_QUIT_PROBE_TRACE")) {
    QFile trace(QDir::temp().filePath("chat_and_quit_probe.log"));
    if (trace.open(QIODevice::WriteOnly)) trace.write((out + err).toUtf8());
  }
  ASSERT_TRUE(quitSent) << "the probe never pressed Show all and quit: " << out.toStdString() << err.right(4000).toStdString();
  EXPECT_TRUE(out.contains("probe: show all"));
  ASSERT_TRUE(finished) << "the application did not end within 5 s of Ctrl+Q" << err.right(4000).toStdString();
  EXPECT_LE(took, 5000);
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.right(4000).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << err.right(4000).toStdString();
  EXPECT_TRUE(leftOpen(appFolder).isEmpty()) << "the stores were not closed";

  // The next start: a chat opens, and the program ends well again.
  QProcess again;
  again.setProcessEnvironment(childEnvironment(home, documents));
  again.setWorkingDirectory(home.path());
  again.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(again.waitForStarted());
  const bool ended = again.waitForFinished(240000);
  if (!ended) again.kill();
  const QString againOut = QString::fromUtf8(again.readAllStandardOutput());
  ASSERT_TRUE(ended) << "the second start did not quit";
  EXPECT_TRUE(againOut.contains("probe: chat open")) << againOut.toStdString();
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
  const QString stored = QDir(documents).filePath("chats");
  EXPECT_EQ(QDir(stored).entryList({"*.json"}, QDir::Files).filter(QRegularExpression("^(?!_index)")).size(), 1)
      << "the conversation is gone";
}

// The quit the user's session or terminal asks for: Ctrl+Q pressed in the window, or a signal.
struct QuitBy {
  const char* name;
  int signalNumber;  // 0: Ctrl+Q
};

void PrintTo(const QuitBy& quit, std::ostream* os) { *os << quit.name; }

class QuitWhileAnswering : public ::testing::TestWithParam<QuitBy> {};

// The stored conversations of the home's documents folder.
std::vector<QJsonObject> storedConversations(const QString& documents) {
  std::vector<QJsonObject> conversations;
  const QDir folder(QDir(documents).filePath("chats"));
  for (const QString& name : folder.entryList({"*.json"}, QDir::Files)) {
    if (name.startsWith("_index")) continue;
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::ReadOnly)) conversations.push_back(QJsonDocument::fromJson(file.readAll()).object());
  }
  return conversations;
}

// Signed in, the user asks and the answer starts to stream; the session's end (SIGTERM), a
// terminal's Ctrl+C (SIGINT) or the user's Ctrl+Q then ends the run. Each ends within 5 s with
// status 0, stores the conversation as far as it came, leaves nothing in the temporary folder,
// and the next start opens a chat again.
TEST_P(QuitWhileAnswering, EndsWithinFiveSecondsStoresTheChatAndLeavesNoTemporaryFolder) {
  const QuitBy quit = GetParam();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString documents = home.filePath("Documents");
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString appFolder = appFolderOf(documents);
  ASSERT_FALSE(appFolder.isEmpty());
  finishOnboarding(appFolder);

  test::FakeVadavuvBackend backend;
  ASSERT_TRUE(backend.start());
  backend.addAccount(QStringLiteral("aino@example.com"), QStringLiteral("juoksu-2024"), QStringLiteral("Aino"));
  test::FakeAssistantBackend assistant(backend.backend());
  test::FakeAssistantBackend::Turn slow;
  slow.body = test::FakeAssistantBackend::data(test::FakeAssistantBackend::Json{{"type", "assistant_message_start"}}) +
              test::FakeAssistantBackend::delta("Your longest ");
  slow.stayOpen = true;
  assistant.queueTurn(slow);
  const QString question = QStringLiteral("What was my longest ride?");

  QProcess child;
  QProcessEnvironment environment = childEnvironment(home, documents);
  environment.insert("VADAVUV_API_BASE_URL", backend.backendUrl().toString());
  environment.insert("VADAVUV_AUTH_SERVICE_URL", backend.signInUrl().toString());
  environment.insert("CHAT_AND_QUIT_PROBE_ASK", question);
  environment.insert("CHAT_AND_QUIT_PROBE_EMAIL", "aino@example.com");
  environment.insert("CHAT_AND_QUIT_PROBE_PASSWORD", "juoksu-2024");
  if (quit.signalNumber == 0) environment.insert("CHAT_AND_QUIT_PROBE_THEN", "ctrl+q");
  child.setProcessEnvironment(environment);
  child.setWorkingDirectory(home.path());
  child.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(child.waitForStarted());
  QString out;
  const QString asked = quit.signalNumber == 0 ? QStringLiteral("probe: quit") : QStringLiteral("probe: answering");
  // Bounded only against a hang until the answer shows; from the quit on, 5 s. The fakes answer
  // from this thread's event loop meanwhile.
  for (int i = 0; i < 24000 && !out.contains(asked) && child.state() != QProcess::NotRunning; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    child.waitForReadyRead(5);
    out += QString::fromUtf8(child.readAllStandardOutput());
  }
  const bool answering = out.contains(asked) && assistant.server().openCount() == 1;
  if (answering && quit.signalNumber != 0) ::kill(child.processId(), quit.signalNumber);
  QElapsedTimer sinceQuit;
  sinceQuit.start();
  while (child.state() != QProcess::NotRunning && sinceQuit.elapsed() < (answering ? 5000 : 1000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    child.waitForFinished(5);
  }
  const bool finished = child.state() == QProcess::NotRunning;
  const qint64 took = sinceQuit.elapsed();
  if (!finished) child.kill();
  child.waitForFinished(10000);
  out += QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_TRUE(answering) << "the answer never showed: " << out.toStdString() << err.right(4000).toStdString();
  ASSERT_TRUE(finished) << "the application did not end within 5 s of the quit" << err.right(4000).toStdString();
  EXPECT_LE(took, 5000);
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.right(4000).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << err.right(4000).toStdString();
  EXPECT_TRUE(leftOpen(appFolder).isEmpty()) << "the stores were not closed";
  // The question and the answer as far as it came, saved by the quit rather than lost with the
  // autosave's delay.
  const std::vector<QJsonObject> stored = storedConversations(documents);
  ASSERT_EQ(stored.size(), 1u) << "the conversation was not stored";
  const QJsonArray messages = stored[0]["messages"].toArray();
  ASSERT_EQ(messages.size(), 2) << QJsonDocument(stored[0]).toJson().toStdString();
  EXPECT_EQ(messages[0].toObject()["content"].toString(), question);
  const QJsonObject answer = messages[1].toObject();
  EXPECT_EQ(answer["content"].toString(),
            QStringLiteral("Your longest \n\nThis turn was interrupted before completion. Retry to continue."))
      << QJsonDocument(stored[0]).toJson().toStdString();
  EXPECT_EQ(answer["status"].toString(), QStringLiteral("cancelled"));
  EXPECT_FALSE(answer["isStreaming"].toBool());
  const QStringList leftBehind =
      QDir(home.filePath("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  EXPECT_TRUE(leftBehind.isEmpty()) << "left in the temporary folder: " << leftBehind.join(", ").toStdString();

  // The next start: a chat opens, the program ends well, and the conversation is still there.
  QProcess again;
  again.setProcessEnvironment(childEnvironment(home, documents));
  again.setWorkingDirectory(home.path());
  again.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(again.waitForStarted());
  const bool ended = again.waitForFinished(240000);
  if (!ended) again.kill();
  const QString againOut = QString::fromUtf8(again.readAllStandardOutput());
  ASSERT_TRUE(ended) << "the second start did not quit";
  EXPECT_TRUE(againOut.contains("probe: chat open")) << againOut.toStdString();
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
  EXPECT_EQ(storedConversations(documents).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachWay, QuitWhileAnswering,
                         ::testing::Values(QuitBy{"CtrlQ", 0}, QuitBy{"SIGTERM", SIGTERM}, QuitBy{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<QuitBy>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vadavuv::app
