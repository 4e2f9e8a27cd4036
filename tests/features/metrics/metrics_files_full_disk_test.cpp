// The custom metrics and saved views on a full disk: the change is refused in the disk's words,
// the file keeps every byte it had and the next read gives what was saved before.
#include <gtest/gtest.h>

#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "support/full_disk.h"

#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace vadavuv::metrics {
namespace {

// The id is also the name, so it must be text the store accepts as a metric name.
CustomMetric formulaMetric(const QString& id) {
  CustomMetric m;
  m.id = id;
  m.name = id;
  m.expression = QStringLiteral("1");
  return m;
}

// The functions take only the folder, and the entries below build a new repository on each call.
// What count() finds was therefore read back from the file and not from an object that made the
// save.
struct MetricsFileCase {
  const char* name;
  std::function<QString(const QString& folder)> path;
  std::function<void(const QString& folder, const QString& id)> save;
  std::function<int(const QString& folder)> count;
};

const MetricsFileCase kMetricsFiles[] = {
    {"custom metrics", [](const QString& f) { return LocalCustomMetricRepository(f).filePath(); },
     [](const QString& f, const QString& id) { LocalCustomMetricRepository(f).saveCustomMetric(formulaMetric(id)); },
     [](const QString& f) { return static_cast<int>(LocalCustomMetricRepository(f).getCustomMetrics().size()); }},
    {"saved views", [](const QString& f) { return FileSavedViewsRepository(f).filePath(); },
     [](const QString& f, const QString& id) {
       const QDateTime at = QDateTime::fromMSecsSinceEpoch(1000);
       FileSavedViewsRepository(f).saveSavedView(SavedView{id, {}, {}, std::nullopt, at, at});
     },
     [](const QString& f) { return static_cast<int>(FileSavedViewsRepository(f).loadSavedViews().size()); }},
};

TEST(MetricsFilesOnAFullDisk, AChangeIsRefusedInTheDisksWordsAndTheFileKeepsEveryByte) {
  for (const MetricsFileCase& c : kMetricsFiles) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    c.save(dir.path(), QStringLiteral("first"));
    // Taken while the disk still has room, as the state the refused save must leave behind.
    const QByteArray before = test::bytesOnDisk(c.path(dir.path()));
    {
      // The full disk lasts until the closing brace, so the checks after it read under normal
      // conditions.
      test::FullDisk full;
      try {
        c.save(dir.path(), QStringLiteral("second"));
        ADD_FAILURE() << "a save onto a full disk was taken as saved";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(test::bytesOnDisk(c.path(dir.path())), before);
    // Only "first" is left: the refused entry is neither stored nor allowed to make the file
    // unreadable.
    EXPECT_EQ(c.count(dir.path()), 1);
  }
}

}  // namespace
}  // namespace vadavuv::metrics
