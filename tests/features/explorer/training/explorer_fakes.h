/*
 * Answers the explorer's query, workbench and tag services from memory, so its tests need no
 * database. The callbacks from runner() and loader() record each request and answer at once or,
 * with hold set, keep an open promise until release() answers it. They capture the fake by
 * pointer, so it has to outlive the state that received them. Answers are made from what the fake
 * holds when it answers, so a held query gets the rows present at its release.
 */
#pragma once

#include "core/query_row.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/training/screens/details_view/session_tag_store.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <vector>

namespace vadavuv::explorer::fakes {

// Answers every query at once with the rows it holds, and records what was asked.
struct FakeQueries {
  // The time range of a query is not recorded.
  struct Call {
    QStringList metrics;
    core::MetricQueryOptions options;
  };
  std::vector<Call> calls;
  core::QueryRows rows;
  // Keeps answers back until release() so a test can act while a load runs.
  bool hold = false;
  // Destroying an unfinished QPromise cancels its future, so the open ones are kept here.
  std::vector<std::shared_ptr<QPromise<core::MetricQueryResult>>> held;

  MetricQueryRunner runner() {
    return [this](const QStringList& metrics, const DateTimeRange&, const core::MetricQueryOptions& options) {
      calls.push_back({metrics, options});
      auto promise = std::make_shared<QPromise<core::MetricQueryResult>>();
      promise->start();
      if (hold) {
        held.push_back(promise);
      } else {
        // Finished before the promise goes out of scope; the future shares the result and stays
        // usable.
        promise->addResult(core::MetricQueryResult{rows, {}});
        promise->finish();
      }
      return promise->future();
    };
  }
  // hold is left as it is, so queries made after a release are held again while it is true.
  void release() {
    for (auto& p : held) {
      p->addResult(core::MetricQueryResult{rows, {}});
      p->finish();
    }
    held.clear();
  }
};

// Workbench loads answered from records made up by id.
struct FakeWorkbench {
  std::vector<QStringList> calls;
  // Keeps answers back until release() so a test can act while a load runs.
  bool hold = false;
  // The ids are kept beside the promise because the records are made only on release.
  std::vector<std::pair<std::shared_ptr<QPromise<WorkbenchLoadResult>>, QStringList>> held;

  // Each id given yields a record, so an id with no session behind it cannot be played with this
  // fake.
  static WorkbenchLoadResult recordsFor(const QStringList& ids) {
    WorkbenchLoadResult result;
    for (const auto& id : ids) {
      TrainingSessionWorkbenchData d;
      d.id = id;
      d.type = QStringLiteral("running");
      d.integration = QStringLiteral("garmin");
      d.startTime = QDateTime::fromSecsSinceEpoch(1714804200);
      d.endTime = d.startTime.addSecs(3600);
      WorkbenchSessionLap lap;
      lap.id = id + QStringLiteral("-lap");
      lap.sessionId = id;
      // Two points 10 s and 0.001 degrees of latitude apart give a route whose ends a hover test
      // can tell apart.
      lap.positionSamples.insert(DateTime::utcFromSeconds(1714804200), {60.0, 24.0});
      lap.positionSamples.insert(DateTime::utcFromSeconds(1714804210), {60.001, 24.0});
      d.laps.push_back(lap);
      result.records.push_back(d);
    }
    return result;
  }
  std::function<QFuture<WorkbenchLoadResult>(const QStringList&)> loader() {
    return [this](const QStringList& ids) {
      calls.push_back(ids);
      if (!hold) return QtFuture::makeReadyFuture(recordsFor(ids));
      auto promise = std::make_shared<QPromise<WorkbenchLoadResult>>();
      promise->start();
      held.emplace_back(promise, ids);
      return promise->future();
    };
  }
  void release() {
    for (auto& [promise, ids] : held) {
      promise->addResult(recordsFor(ids));
      promise->finish();
    }
    held.clear();
  }
};

// tagsForSession() stays empty even after insertTag(), so a tag seen on a row was not read back
// from this store.
class FakeTagStore : public training::SessionTagStore {
 public:
  std::vector<tags::AbstractTag> types;
  std::vector<tags::Tag> inserted;
  QStringList deleted;
  bool failDelete = false;
  std::vector<training::SessionTag> tagsForSession(const QString&) override { return {}; }
  std::vector<tags::AbstractTag> abstractTags() override { return types; }
  void insertAbstractTag(const tags::AbstractTag& t) override { types.push_back(t); }
  void insertTag(const tags::Tag& tag) override { inserted.push_back(tag); }
  void deleteTag(const QString& id) override {
    // Throws before recording, so a refused deletion leaves no trace in the list.
    if (failDelete) throw std::runtime_error("locked");
    deleted << id;
  }
  // The callback is dropped, so edits to this store announce nothing.
  void watch(QObject*, std::function<void()>) override {}
};

// A table row as the loader leaves it.
inline Json sessionRow(const QString& id, qint64 startSeconds, const QString& type = QStringLiteral("running")) {
  // The keys are already short, without "training.". Seconds are scaled to microseconds, so 100
  // becomes 100,000,000.
  Json r = Json::object();
  r["id"] = id.toStdString();
  r["start_time"] = core::dateTimeValue(DateTime::fromMicroseconds(startSeconds * 1'000'000, false));
  r["type"] = type.toStdString();
  r["distance"] = 5000.0;
  return r;
}

}  // namespace vadavuv::explorer::fakes
