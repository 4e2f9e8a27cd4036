/*
 * Shares one read among announced queries by counting the uses still to come: expect adds one,
 * shared and forgo take one away. Entries are found by linear search and stay in the list at zero
 * uses, so a later expect counts them up again.
 */
#include "core/domain_read_cache.h"

namespace vadavuv::core {
namespace {

bool sameRequest(const DomainReadRequest& a, const DomainReadRequest& b) {
  return a.start == b.start && a.end == b.end && a.requestedNames == b.requestedNames && a.variables == b.variables &&
         a.integrations == b.integrations;
}

}  // namespace

DomainReadCache::DomainReadCache() : reads_(std::make_unique<Reads>()) {}
DomainReadCache::~DomainReadCache() = default;

DomainReadCache::Reads::Read* DomainReadCache::Reads::find(const QString& domain, const DomainReadRequest& request) {
  for (Read& r : reads)
    if (r.domain == domain && sameRequest(r.request, request)) return &r;
  return nullptr;
}

void DomainReadCache::Reads::expect(const QString& domain, const DomainReadRequest& request) {
  if (Read* r = find(domain, request)) {
    ++r->uses;
    return;
  }
  reads.push_back(Read{domain, request, 1, nullptr});
}

std::shared_ptr<QueryRows> DomainReadCache::Reads::shared(const QString& domain, DomainReader& reader,
                                                          const DomainReadRequest& request) {
  Read* r = find(domain, request);
  if (!r || r->uses <= 1) {
    // With two announced uses, the first call drops the count to 1, reads and keeps the rows; the
    // second lands here and takes them. keptRows must shrink before the move empties the pointer.
    if (r && r->rows) {
      r->uses = 0;
      keptRows -= r->rows->size();
      return std::move(r->rows);
    }
    if (r) r->uses = 0;
    return std::make_shared<QueryRows>(reader.read(request));
  }
  // Counted before reading, so a read that throws still uses up its turn; the next query finds no
  // rows and reads for itself.
  --r->uses;
  if (r->rows) return r->rows;
  auto rows = std::make_shared<QueryRows>(reader.read(request));
  if (keptRows + rows->size() <= kMaxKeptRows) {
    keptRows += rows->size();
    r->rows = rows;
  }
  return rows;
}

bool DomainReadCache::Reads::holds(const QString& domain, const DomainReadRequest& request) {
  const Read* r = find(domain, request);
  return r && r->rows;
}

void DomainReadCache::Reads::forgo(const QString& domain, const DomainReadRequest& request) {
  Read* r = find(domain, request);
  if (!r || r->uses == 0) return;
  if (--r->uses == 0 && r->rows) {
    keptRows -= r->rows->size();
    r->rows.reset();
  }
}

QueryRows DomainReadCache::Reads::read(const QString& domain, DomainReader& reader, const DomainReadRequest& request) {
  std::shared_ptr<QueryRows> rows = shared(domain, reader, request);
  // A count of 1 means the entry does not hold these rows, so they can be moved out; otherwise a
  // copy leaves the kept ones whole for later queries.
  if (rows.use_count() == 1) return std::move(*rows);
  return *rows;
}

}  // namespace vadavuv::core
