/*
 * Provides an in-memory query engine for widget tests. makeEngine wires a real VadavuvMetricQuery
 * to a FakeDomainReader holding the given records and a FakeTagSource holding the given tags, and
 * returns the engine together with the reader. Controllers query the engine, while the test uses
 * the reader to inspect requests or to make reads fail.
 */
#pragma once

#include "core/domain_reader.h"
#include "core/query_row.h"
#include "core/tag_source.h"
#include "core/vadavuv_metric_query.h"
#include "utils/date_time.h"

#include <QDateTime>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vadavuv::testing {

inline QDateTime localTime(int y, int m, int d, int h = 12, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}
// Encodes the time in the Json form that core::dateTimeOf reads back in FakeDomainReader::read.
inline Json when(const QDateTime& t) { return core::dateTimeValue(DateTime::fromQDateTime(t)); }

// One domain's stored records: answers a read with the records in the range (by the record's
// own start key), keeping only the requested names, and records every request.
class FakeDomainReader : public core::DomainReader {
 public:
  FakeDomainReader(QString domain, std::vector<Json> records) : domain_(std::move(domain)), records_(std::move(records)) {}
  QString domain() const override { return domain_; }
  core::QueryRows read(const core::DomainReadRequest& request) override {
    std::lock_guard lock(mutex_);
    // Stored before the failure check, so a read that throws is still recorded.
    requests.push_back(request);
    if (fail) throw std::runtime_error("storage is gone");
    const std::string startKey = (domain_ + ".start_time").toStdString();
    core::QueryRows rows;
    for (const Json& record : records_) {
      // Only a record with a readable start time is checked against the range, whose two ends are
      // inclusive. A record with a missing or malformed start is passed on, which lets tests feed
      // bad rows to a controller.
      if (auto t = core::dateTimeOf(record.value(startKey, Json())); t) {
        const QDateTime q = t->toQDateTime();
        if (q < request.start || q > request.end) continue;
      }
      Json row = Json::object();
      for (auto it = record.begin(); it != record.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        // The start time and id keys are kept even when nobody asked for them. For the sleep
        // domain, sleep.start_time is always returned if present, but sleep.end_time only on
        // request.
        if (key == QString::fromStdString(startKey) || key == QLatin1String("id") || key.endsWith(QLatin1String(".id")) ||
            request.variables.contains(key)) {
          row[it.key()] = it.value();
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }
  std::vector<core::DomainReadRequest> requests;
  bool fail = false;

 private:
  QString domain_;
  std::mutex mutex_;
  std::vector<Json> records_;
};

// Tags by session id.
class FakeTagSource : public core::TagSource {
 public:
  explicit FakeTagSource(std::vector<core::QueryTag> tags) : tags_(std::move(tags)) {}
  std::vector<core::QueryTag> tagsForSessions(const QStringList& ids) override {
    std::vector<core::QueryTag> out;
    for (const auto& t : tags_) {
      // A tag without a session id never matches.
      if (t.sessionId && ids.contains(*t.sessionId)) out.push_back(t);
    }
    return out;
  }
  std::vector<core::QueryTag> tagsForDateRange(const DateTime&, const DateTime&) override { return {}; }
  QStringList tagNameSuggestions() override { return {}; }

 private:
  std::vector<core::QueryTag> tags_;
};

// The reader is the same object the engine queries, so setting fail on it also affects an engine
// already in use.
struct FakeEngine {
  std::shared_ptr<FakeDomainReader> reader;
  std::shared_ptr<const core::VadavuvMetricQuery> engine;
};

inline FakeEngine makeEngine(const QString& domain, std::vector<Json> records, std::vector<core::QueryTag> tags = {}) {
  FakeEngine e;
  e.reader = std::make_shared<FakeDomainReader>(domain, std::move(records));
  e.engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{e.reader},
                                                        std::make_shared<FakeTagSource>(std::move(tags)));
  return e;
}

}  // namespace vadavuv::testing
