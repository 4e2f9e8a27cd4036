#pragma once

#include "core/query_row.h"
#include "core/query_table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vadavuv::core {

// What the engine asks of one domain.
struct DomainReadRequest {
  QDateTime start;
  QDateTime end;
  // Every requested name (after custom metrics added theirs), for readers that look at them.
  QStringList requestedNames;
  // The names to fetch: requested names that are not custom metrics, then the filters' metrics.
  QStringList variables;
  // From the integration filters; none means every integration.
  std::optional<QStringList> integrations;
};

// The reader of one data domain ("training", "sleep", ...), registered with the engine when its
// subsystem is there. A read that fails raises; the engine reports it for that domain only.
// Each read uses its own connections (or the stores' own worker), never one shared with another
// thread.
class DomainReader {
 public:
  virtual ~DomainReader() = default;
  virtual QString domain() const = 0;
  virtual QueryRows read(const DomainReadRequest& request) = 0;
  // The same rows column by column, for the engine's roll-ups (a whole history's thousands of
  // rows need no row each); none where the reader cannot, and the engine reads them with read().
  virtual std::optional<QueryTable> readTable(const DomainReadRequest&) { return std::nullopt; }
};

}  // namespace vadavuv::core
