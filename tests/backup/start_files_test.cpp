// The files a start reads from the application folder (the restore journal, a staged restore's
// metadata) are the app's own, but anything may lie in their place: a pipe, a link to a device,
// a document nested without end. None of them holds the start, and the live stores stay.
#include "backup_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

namespace vadavuv::backup::testing {
namespace {

class StartFilesTest : public BackupFixture {
 protected:
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // The next start's recovery, off this thread: one that waits on a pipe is let go by a writer
  // that comes and goes, so the test fails rather than hangs.
  std::optional<bool> nextStart(const QString& pipe, bool* waited) {
    auto options = this->options();
    auto finishing = std::async(std::launch::async, [options] {
      ICloudBackupService service(options);
      service.removeLeftovers();
      return service.finishStagedRestore();
    });
    *waited = finishing.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    if (*waited) {
      const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    return finishing.get();
  }
};

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

TEST_F(StartFilesTest, AJournalOrStagedMetadataThatIsAPipeALinkToADeviceOrTooDeepFailsAtOnceAndKeepsTheLiveStores) {
  write(QStringLiteral("live"));
  closeStores();
  const QString journal = QDir(appDir()).filePath(QStringLiteral("restore_journal.json"));
  const QString staging = QDir(appDir()).filePath(QStringLiteral("restore_pending"));
  const QString metadata = QDir(staging).filePath(QStringLiteral("restore.meta.json"));
  struct Case {
    const char* name;
    const QString* place;
    std::function<void(const QString&)> plant;
    const char* words;
  };
  const auto fifo = [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); };
  const auto toZero = [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); };
  const auto deep = [](const QString& path) {
    writeFile(path, "{\"phase\":\"replacing\",\"files\":" + nested(200000) + "}");
  };
  const std::vector<Case> cases = {
      {"the journal a pipe", &journal, fifo, "it is not a regular file"},
      {"the journal a link to a device", &journal, toZero, "it is a link, not a file"},
      {"the journal nested 200,000 deep", &journal, deep, "nested deeper than 64 levels"},
      {"the metadata a pipe", &metadata, fifo, "it is not a regular file"},
      {"the metadata a link to a device", &metadata, toZero, "it is a link, not a file"},
      {"the metadata nested 200,000 deep", &metadata, deep, "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(journal);
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    c.plant(*c.place);
    bool waited = false;
    const auto outcome = nextStart(*c.place, &waited);
    EXPECT_FALSE(waited) << "the start waited on the pipe";
    // A failure, never "nothing to do" or a restore done.
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(relationalValue(), QStringLiteral("live"));
    EXPECT_EQ(analyticalValue(), QStringLiteral("live"));
  }
  // The reason is the service's error, in words.
  for (const Case& c : {cases[0], cases[2], cases[4]}) {
    SCOPED_TRACE(c.name);
    QFile::remove(journal);
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    c.plant(*c.place);
    ICloudBackupService service(options());
    EXPECT_EQ(service.finishStagedRestore(), std::optional<bool>(false));
    EXPECT_TRUE(service.lastError().contains(QString::fromUtf8(c.words))) << service.lastError().toStdString();
    EXPECT_TRUE(service.lastError().contains(*c.place)) << service.lastError().toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::backup::testing
