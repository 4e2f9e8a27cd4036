#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The split analysis the range reader shows, filled in by the analytics layer; until one is
// registered no session has a split.
namespace vadavuv::training {

struct SessionSplit {
  QString splitType;  // "negative", "even" or "positive"
  double differencePercent = 0.0;
};

class AbstractSessionSplitSource {
 public:
  virtual ~AbstractSessionSplitSource() = default;
  // Session id -> split; empty on any failure (the source logs it).
  virtual QHash<QString, SessionSplit> getSplitsForSessions(const QStringList& sessionIds) = 0;
};

}  // namespace vadavuv::training
