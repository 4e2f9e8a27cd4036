#pragma once

#include "features/training/data/queries/session_split_source.h"
#include "features/training/split_analysis/split_analysis.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

// Splits computed in the analytical store from a session's stored samples. Without an
// initialized store every answer is empty; failures are logged and answered empty too.
class SplitAnalysisRepository {
 public:
  explicit SplitAnalysisRepository(std::shared_ptr<duck::DuckDBService> service);

  std::optional<SplitAnalysis> getSplitForSession(const QString& sessionId) const;
  // Only the sessions that have a split; duplicates are asked once.
  QHash<QString, SplitAnalysis> getSplitsForSessions(const QStringList& sessionIds) const;

 private:
  std::shared_ptr<duck::DuckDBService> service_;
};

// The range query's view of the splits.
class SplitAnalysisSplitSource : public AbstractSessionSplitSource {
 public:
  explicit SplitAnalysisSplitSource(std::shared_ptr<duck::DuckDBService> service);
  QHash<QString, SessionSplit> getSplitsForSessions(const QStringList& sessionIds) override;

 private:
  SplitAnalysisRepository repository_;
};

}  // namespace vadavuv::training
