// The Garmin export import under an address-space limit, as a container, a `ulimit -v` or a strict
// overcommit setting gives: the import runs in a child process of this program whose address
// space is capped at 6 GiB, imports a generated export (the benches' generator) and says what it
// stored and its peaks; every session is stored and the virtual peak stays near the resident one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>

#include <cstdio>

#include "export_generator.h"
#include "features/training/data/save_session.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "support/training_storage_fixture.h"
#include "utils/process_memory.h"

namespace vadavuv::integrations::garmin {
namespace {

constexpr const char* kExportVariable = "VADAVUV_ADDRESS_SPACE_EXPORT";
constexpr rlim_t kAddressSpaceLimit = 6ull * 1024 * 1024 * 1024;
constexpr int kActivities = 20;

// The child's part: imports the export it was given and prints what came of it.
class GarminExportInChildProcess : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    // As the application's start does, before the stores start their threads.
    fixAllocatorThresholds();
    TrainingStorageTest::SetUp();
  }
};

TEST_F(GarminExportInChildProcess, DISABLED_ImportsTheGivenExportAndPrintsItsCountsAndPeaks) {
  const QString path = qEnvironmentVariable(kExportVariable);
  ASSERT_FALSE(path.isEmpty());
  GarminHistoryImportServices services;
  services.database = db_.get();
  services.analytical = duck_.get();
  services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
  history::ExportImportOptions options;
  options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
  QDir().mkpath(options.limits.scratchParent);
  const history::ExportImportReport report = GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
      services, {GarminHistoryFileType::trainingSession}, {}, false, path, options);
  const history::KindReport* sessions = report.find(QStringLiteral("trainingSession"));
  std::printf("imported=%d refused=%zu vmpeak=%ld vmhwm=%ld\n", sessions ? sessions->imported : -1,
              sessions ? sessions->refused.size() : 0, processStatusKb("VmPeak:"), processStatusKb("VmHWM:"));
  if (sessions) {
    for (const history::Refusal& r : sessions->refused)
      std::printf("refused %s: %s\n", qPrintable(r.file), qPrintable(r.reason));
  }
  std::fflush(stdout);
}

TEST(GarminExportAddressSpace, AnExportImportsWholeUnderASixGiBLimitAndItsVirtualPeakStaysNearItsResidentOne) {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves terabytes of shadow address space at the start: no child
  // starts under an address-space limit, and the peaks measured would be the sanitizer's.
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The generator's activities (30 min to 2 h at 1 Hz) in its nested archives.
  const QString uploaded = dir.filePath(QStringLiteral("garmin/DI_CONNECT/DI-Connect-Uploaded-Files"));
  QDir().mkpath(uploaded);
  std::vector<std::pair<QString, QByteArray>> nested;
  for (int a = 0; a < kActivities; ++a) {
    nested.emplace_back(QStringLiteral("user_%1.fit").arg(100000 + a),
                        bench::activityFit(bench::kFirstDayMs + std::int64_t(a) * 86400000LL, 1800 + (a * 397) % 5400));
  }
  const QString inner = dir.filePath(QStringLiteral("inner.zip"));
  bench::writeArchive(inner, nested);
  bench::writeArchive(uploaded + QStringLiteral("/UploadedFiles_0-_Part1.zip"), {{"nested_1.zip", bench::fileBytes(inner)}});
  QFile::remove(inner);

  QProcess child;
  child.setProgram(QCoreApplication::applicationFilePath());
  child.setArguments({QStringLiteral("--gtest_filter=GarminExportInChildProcess.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kExportVariable), dir.filePath(QStringLiteral("garmin")));
  child.setProcessEnvironment(environment);
  child.setChildProcessModifier([] {
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  child.start();
  ASSERT_TRUE(child.waitForFinished(600000));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
  const auto figures = QRegularExpression(QStringLiteral("imported=(-?\\d+) refused=(\\d+) vmpeak=(\\d+) vmhwm=(\\d+)")).match(out);
  ASSERT_TRUE(figures.hasMatch()) << out.toStdString();
  EXPECT_EQ(figures.captured(1).toInt(), kActivities) << out.toStdString();
  EXPECT_EQ(figures.captured(2).toInt(), 0) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("bad_alloc"))) << out.toStdString();
  const long peakMb = figures.captured(3).toLong() / 1024, residentMb = figures.captured(4).toLong() / 1024;
  std::printf("virtual peak %ld MB, resident peak %ld MB\n", peakMb, residentMb);
  EXPECT_LE(peakMb - residentMb, 768) << "virtual peak " << peakMb << " MB, resident peak " << residentMb << " MB";
}

}  // namespace
}  // namespace vadavuv::integrations::garmin
