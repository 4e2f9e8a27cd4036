/*
 * Checks the JSON file behind LocalCustomMetricRepository and the use cases and notifier built on
 * it. The store hands out names with the "custom." prefix and writes them bare, so the tests
 * compare both what it returns and what the file holds. Damaged or older files are put in place by
 * hand and must survive a read byte for byte; the next change keeps a copy aside and writes the
 * new form. Several stores and threads may work on one file, and subscribers hear of each change.
 */
#include <gtest/gtest.h>

#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "support/event_driving.h"
#include "utils/json_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace vadavuv::metrics {
namespace {

// Every test has a folder of its own in which the metric file does not exist yet, so a test that
// needs one writes it or saves through the store.
class CustomMetricStoreTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.path() + QStringLiteral("/custom_metrics.json"); }
  // The file is closed, and so written out, when the function returns; only then may the store
  // read it. A failed ASSERT leaves this helper but not the test that called it.
  void writeFile(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Shows the stored form, past the store: a metric the store returns as "custom.a" appears here
  // as "a".
  Json readFile() const {
    QFile f(path());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return Json::parse(b.toStdString());
  }
  static CustomMetric calc(const QString& id, const QString& name, const QString& expression) {
    CustomMetric m;
    m.id = id;
    m.name = name;
    m.expression = expression;
    return m;
  }

  // Declared before store_, which takes its path when it is built.
  QTemporaryDir dir_;
  std::shared_ptr<LocalCustomMetricRepository> store_ = std::make_shared<LocalCustomMetricRepository>(dir_.path());
};

// Reading legacy entries (no id, a prefixed name) and entries with keys this version does not know
// writes nothing; ids stay the same at every read and for every store instance. The next change
// repairs the file: ids and bare names stored, unknown keys kept, the old file kept under a dated
// name, and the store says so.
TEST_F(CustomMetricStoreTest, ReadingNeverWritesAndTheRepairAtTheNextChangeKeepsWhatItDoesNotKnow) {
  // The first entry has no id, a prefixed name and an unknown key; the second has an id and a bare
  // name but an unknown key that holds an object.
  const QByteArray legacy =
      R"([{"name":"custom.pace","expression":"a / b","colour":"teal"},{"id":"k","name":"x","type":"manualInput","unit":{"si":"kg"}}])";
  writeFile(legacy);
  const auto first = store_->getCustomMetrics();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].name, QStringLiteral("custom.pace"));
  EXPECT_FALSE(first[0].id.isEmpty());
  EXPECT_FALSE(first[0].variables.has_value());
  EXPECT_EQ(first[1].type, CustomMetricType::calculation);  // a bare type text is no stored form
  // The id given on the first read is the one every later read sees, so edits find the entry.
  EXPECT_EQ(store_->getCustomMetrics()[0].id, first[0].id);
  LocalCustomMetricRepository other(dir_.path());
  // The second instance has to arrive at the same id although nothing was written to the file.
  EXPECT_EQ(other.getCustomMetrics()[0].id, first[0].id);
  {
    // The enclosing braces close this handle before the update below rewrites the file.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), legacy) << "a read writes nothing";
  }
  EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("custom_metrics.json.*")}).isEmpty());

  // Editing the legacy entry by the id it was read with.
  CustomMetric edited = first[0];
  // The copy carries the id made up on reading, and that id is how the store finds the entry to
  // change.
  edited.expression = QStringLiteral("a * b");
  store_->updateCustomMetric(first[0], edited);
  const Json file = readFile();
  ASSERT_EQ(file.size(), 2u);
  // An updated entry moves to the end, so the untouched "x" is now first and "pace" second.
  EXPECT_EQ(file[0]["name"], "x");
  EXPECT_EQ(file[0]["unit"]["si"], "kg") << "an unknown key stays";
  EXPECT_EQ(file[1]["name"], "pace");
  EXPECT_EQ(file[1]["id"], first[0].id.toStdString());
  EXPECT_EQ(file[1]["expression"], "a * b");
  EXPECT_EQ(file[1]["colour"], "teal");
  // The entry was read with no variables set and is stored with an empty list.
  EXPECT_EQ(file[1]["variables"], Json::array());
  const QStringList kept = QDir(dir_.path()).entryList({QStringLiteral("custom_metrics.json.before-repair-*")});
  ASSERT_EQ(kept.size(), 1);
  QFile aside(dir_.path() + QLatin1Char('/') + kept.front());
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), legacy);
  EXPECT_TRUE(store_->problem().contains(kept.front())) << store_->problem().toStdString();
  EXPECT_EQ(store_->getCustomMetrics().size(), 2u);
}

// The two instances over the file ("local-only" and the untagged one) share one lock: saves from
// two threads through both all land.
TEST_F(CustomMetricStoreTest, TwoStoresOverOneFileLoseNoChange) {
  LocalCustomMetricRepository other(dir_.path());
  constexpr int kEach = 40;
  // Holds the second thread back until this one is about to start, so that the two loops overlap.
  std::atomic<bool> go{false};
  std::thread writer([&] {
    while (!go) std::this_thread::yield();
    // The prefixes "o" and "s" keep the ids apart; equal ids would replace each other and lower
    // the count for another reason than a lost change.
    for (int k = 0; k < kEach; ++k) other.saveCustomMetric(calc(QStringLiteral("o%1").arg(k), QStringLiteral("o%1").arg(k), QStringLiteral("1")));
  });
  go = true;
  for (int k = 0; k < kEach; ++k) store_->saveCustomMetric(calc(QStringLiteral("s%1").arg(k), QStringLiteral("s%1").arg(k), QStringLiteral("1")));
  writer.join();
  // A save reads the list, adds to it and writes it back. Without a common lock one store could
  // write over the other's addition, and fewer than 80 entries would remain.
  EXPECT_EQ(store_->getCustomMetrics().size(), 2u * kEach);
}

TEST_F(CustomMetricStoreTest, SavesReplacesUpdatesAndDeletesByIdAndPublishes) {
  std::vector<std::size_t> published;
  store_->subscribe([&](const std::vector<CustomMetric>& list) { published.push_back(list.size()); });
  store_->saveCustomMetric(calc(QStringLiteral("1"), QStringLiteral("custom.a"), QStringLiteral("x")));
  store_->saveCustomMetric(calc(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("y")));
  // The id 1 is already stored, so this replaces the entry and the list stays at two.
  store_->saveCustomMetric(calc(QStringLiteral("1"), QStringLiteral("custom.a"), QStringLiteral("z")));
  auto list = store_->getCustomMetrics();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].expression, QStringLiteral("z"));  // replaced and moved to the end
  EXPECT_EQ(readFile()[1]["name"], "a");
  store_->updateCustomMetric(list[1], calc(QStringLiteral("1"), QStringLiteral("custom.renamed"), QStringLiteral("z")));
  list = store_->getCustomMetrics();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, QStringLiteral("custom.renamed"));
  store_->deleteCustomMetric(list[0]);
  ASSERT_EQ(store_->getCustomMetrics().size(), 1u);
  // One list per change: the first save gives 1, the second 2, the replacement 2, the update 2 and
  // the deletion 1.
  EXPECT_EQ(published, (std::vector<std::size_t>{1, 2, 2, 2, 1}));
  CustomMetric noId = calc(QString(), QStringLiteral("c"), QStringLiteral("1"));
  store_->saveCustomMetric(noId);
  EXPECT_FALSE(store_->getCustomMetrics().back().id.isEmpty());
}

TEST_F(CustomMetricStoreTest, RefusesNamesThatAreNotUrlSafeWithoutTouchingTheFile) {
  // With the one prefix taken off, these leave a name with a space, a name with a dot, and twice
  // nothing at all.
  for (const char* name : {"custom.my metric", "custom.custom.x", "custom.", ""}) {
    SCOPED_TRACE(name);
    try {
      store_->saveCustomMetric(calc(QStringLiteral("1"), QString::fromUtf8(name), QStringLiteral("1")));
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Metric name must contain only"))) << e.what();
    }
  }
  // The name is checked before anything is written, so a refused save does not even create the
  // file.
  EXPECT_FALSE(QFile::exists(path()));
  // Deleting from an absent file does nothing and publishes nothing.
  int events = 0;
  store_->subscribe([&](const auto&) { ++events; });
  store_->deleteCustomMetric(calc(QStringLiteral("1"), QStringLiteral("custom.a"), QString()));
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(CustomMetricStoreTest, KeepsAnUnreadableFileAsideBeforeTheNextSaveAndSaysSo) {
  writeFile("{not json");
  // Broken JSON reads as an empty list and not as an exception; problem() is what tells it apart
  // from a file without metrics.
  EXPECT_TRUE(store_->getCustomMetrics().empty());
  EXPECT_FALSE(store_->problem().isEmpty());
  // The broken bytes must be moved aside before this write, or the new list would destroy them.
  store_->saveCustomMetric(calc(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1")));
  const QStringList kept = QDir(dir_.path()).entryList({QStringLiteral("custom_metrics.json.unreadable-*")});
  ASSERT_EQ(kept.size(), 1);
  QFile aside(dir_.path() + QLatin1Char('/') + kept.front());
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
  EXPECT_TRUE(store_->problem().contains(kept.front()));
  EXPECT_EQ(store_->getCustomMetrics().size(), 1u);
}

TEST_F(CustomMetricStoreTest, UseCasesReportFailuresAndTheNotifierLoadsOnALaterTurn) {
  CustomMetricUseCases cases{std::make_shared<SaveCustomMetricUseCase>(store_, store_),
                             std::make_shared<UpdateCustomMetricUseCase>(store_, store_),
                             std::make_shared<DeleteCustomMetricUseCase>(store_, store_),
                             std::make_shared<SyncCustomMetricsUseCase>(store_, store_)};
  // The store throws for this name, and the use case turns the exception into a failure with its
  // own words in front.
  const auto failed = cases.save->call(calc(QStringLiteral("1"), QStringLiteral("custom.my metric"), QStringLiteral("1")));
  ASSERT_TRUE(failed.isFailure());
  EXPECT_TRUE(failed.error().message.startsWith(QStringLiteral("Failed to save metric: Metric name")));

  store_->saveCustomMetric(calc(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1")));
  CustomMetricsNotifier notifier(store_, cases);
  int changes = 0;
  QObject::connect(&notifier, &CustomMetricsNotifier::changed, [&] { ++changes; });
  // The first read finds nothing loaded and asks for a load on a later turn of the event loop; the
  // second must not ask for another.
  EXPECT_TRUE(notifier.customMetrics().empty());
  EXPECT_TRUE(notifier.customMetrics().empty());
  test::processPendingEvents();
  EXPECT_EQ(changes, 2);  // started, finished: one load for both reads
  ASSERT_EQ(notifier.customMetrics().size(), 1u);
  // Through the notifier the same refusal is a runtime_error, while the store throws
  // invalid_argument.
  EXPECT_THROW(notifier.addCustomMetric(calc(QStringLiteral("2"), QStringLiteral("bad name"), QStringLiteral("1"))), std::runtime_error);
  notifier.addCustomMetric(calc(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("2")));
  EXPECT_EQ(notifier.customMetrics().size(), 2u);
  const auto sync = cases.sync->call();
  ASSERT_TRUE(sync.isSuccess());
  // Counts "a" and "b"; the two refused names were never stored.
  EXPECT_EQ(sync.value().metricCount, 2);
}

// A script's save writes its result variables straight to the store, past the notifier: the
// pickers that list the notifier's metrics see them without a restart.
TEST_F(CustomMetricStoreTest, TheNotifierFollowsChangesMadeStraightToItsStore) {
  CustomMetricsNotifier notifier(store_);
  // Loaded before the signal is connected, so that changes counts only what the saves below cause.
  notifier.loadNow();
  int changes = 0;
  QObject::connect(&notifier, &CustomMetricsNotifier::changed, [&] { ++changes; });
  store_->saveCustomMetric(calc(QStringLiteral("s1"), QStringLiteral("custom.dist_km"), QStringLiteral("dist_km")));
  // This save is announced on the worker's thread, and the notifier must still have it after this
  // thread has processed its events.
  std::thread worker([this] { store_->saveCustomMetric(calc(QStringLiteral("s2"), QStringLiteral("custom.pace"), QStringLiteral("pace"))); });
  worker.join();
  test::processPendingEvents();
  // The two saves may be told in one change or in several, so only a lower bound is checked.
  EXPECT_GE(changes, 1);
  QStringList names;
  for (const auto& m : notifier.customMetrics()) names << m.name;
  EXPECT_EQ(names, (QStringList{"custom.dist_km", "custom.pace"}));
  store_->deleteCustomMetric(notifier.customMetrics().front());
  test::processPendingEvents();
  ASSERT_EQ(notifier.customMetrics().size(), 1u);
  EXPECT_EQ(notifier.customMetrics()[0].name, "custom.pace");
}

}  // namespace
}  // namespace vadavuv::metrics
