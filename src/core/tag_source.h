#pragma once

#include "utils/date_time.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::core {

// A tag as query rows carry it: the tag joined with its tag type.
struct QueryTag {
  QString id;
  QString tagTypeCode;
  std::optional<QString> customName;
  QString color;
  std::optional<QString> sessionId;
  DateTime startDay;
  DateTime endDay;
  QString abstractTagId;

  // The name rows list: the custom name, else the type code.
  QString name() const { return customName && !customName->isEmpty() ? *customName : tagTypeCode; }
  bool operator==(const QueryTag&) const = default;
};

// Where tags come from; the tag store implements it above this library. Failures raise.
class TagSource {
 public:
  virtual ~TagSource() = default;
  virtual std::vector<QueryTag> tagsForSessions(const QStringList& sessionIds) = 0;
  // Tags whose days overlap first..last (both local midnights).
  virtual std::vector<QueryTag> tagsForDateRange(const DateTime& first, const DateTime& last) = 0;
  // The sorted distinct non-empty names of all tag types.
  virtual QStringList tagNameSuggestions() = 0;
};

}  // namespace vadavuv::core
