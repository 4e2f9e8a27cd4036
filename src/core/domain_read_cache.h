#pragma once

#include "core/domain_reader.h"
#include "core/query_row.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace vadavuv::core {

class VadavuvMetricQuery;

// The domain reads of a run of queries announced beforehand (VadavuvMetricQuery::expectQuery):
// a read that several of them ask for is read once and kept until the last of them takes it (a
// chart's series that differ only in their filters). A failed read is not kept, nor one past a
// bound on the rows kept; a query not announced reads on its own. One run on one thread.
class DomainReadCache {
 public:
  DomainReadCache();
  ~DomainReadCache();
  DomainReadCache(const DomainReadCache&) = delete;
  DomainReadCache& operator=(const DomainReadCache&) = delete;

 private:
  friend class VadavuvMetricQuery;
  struct Reads;
  std::unique_ptr<Reads> reads_;
};

// The reads the cache keeps, for the query that runs through it.
struct DomainReadCache::Reads {
  // One read the run's queries ask for, with the queries still to take its rows.
  struct Read {
    QString domain;
    DomainReadRequest request;
    int uses = 0;
    std::shared_ptr<QueryRows> rows;
  };
  std::vector<Read> reads;
  // Rows kept so far: past the bound a read is not kept, so memory stays bounded for runs of
  // large sample reads.
  std::size_t keptRows = 0;
  static constexpr std::size_t kMaxKeptRows = 200'000;

  Read* find(const QString& domain, const DomainReadRequest& request);
  // A query announced: one more use of its read.
  void expect(const QString& domain, const DomainReadRequest& request);
  // Kept only while a later query asks for it; the last one takes the rows themselves.
  std::shared_ptr<QueryRows> shared(const QString& domain, DomainReader& reader, const DomainReadRequest& request);
  bool holds(const QString& domain, const DomainReadRequest& request);
  // An announced query that took its rows another way: the read is no longer kept for it.
  void forgo(const QString& domain, const DomainReadRequest& request);
  // The same rows as a list of the caller's own.
  QueryRows read(const QString& domain, DomainReader& reader, const DomainReadRequest& request);
};

}  // namespace vadavuv::core
