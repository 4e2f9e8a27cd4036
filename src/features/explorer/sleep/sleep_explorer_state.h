#pragma once

#include "features/explorer/sleep/sleep_workbench_data.h"
#include "features/sleep/model/sleep_session_search_result.h"

#include <QColor>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vadavuv::explorer {

using SleepSessionSearchResult = sleep::SleepSessionSearchResult;

struct SleepSearchLoad {
  std::vector<SleepSessionSearchResult> records;
  std::optional<QString> error;
};
struct SleepWorkbenchLoad {
  std::vector<SleepWorkbenchData> records;
  std::optional<QString> error;
};

// What the explorer reads through; each load answers later, on this thread.
struct SleepExplorerServices {
  std::function<QFuture<SleepSearchLoad>()> loadSearchResults;
  std::function<QFuture<SleepWorkbenchLoad>(const QStringList& ids)> loadWorkbench;
  // Calls onChange (on context's thread) whenever stored nights change, until context goes.
  std::function<void(QObject* context, std::function<void()> onChange)> watchSleeps;
};

// "2024-03": the month a night falls in.
QString sleepMonthKey(const QDateTime& date);
// The colour a night keeps on the workbench, the same in every run.
QColor sleepSeededColor(const QString& id);

// The sleep explorer's controller: every stored night as a light record, grouped by month for the
// side list, the open months and their order, and the workbench of nights loaded in full, each
// with a colour of its own. Every change emits `changed` once, after it.
class SleepExplorerState : public QObject {
  Q_OBJECT

 public:
  explicit SleepExplorerState(SleepExplorerServices services, QObject* parent = nullptr);

  void loadSleepSessions();
  // Out of view, nights stored meanwhile (an import's batches) only mark the list out of date;
  // it is read again once the page is in view, instead of being rebuilt on the window's thread
  // after every batch nobody sees.
  void setInView(bool inView);
  // Month key -> that month's nights (indices into allSleeps), newest first.
  const std::map<QString, std::vector<std::size_t>>& sessionsByMonth() const { return byMonth_; }
  const std::vector<SleepSessionSearchResult>& allSleeps() const { return allSleeps_; }

  void toggleMonth(const QString& key);
  void expandAllMonths();
  void collapseAllMonths();
  void toggleSortOrder();

  // Loads the night in full and appends it; `done` runs when the attempt has ended.
  void addToWorkbench(const QString& id, std::function<void()> done = {});
  void removeFromWorkbench(const QString& id);
  void clearWorkbench();
  bool isInWorkbench(const QString& id) const;
  std::optional<QColor> getColorForSleep(const QString& id) const;

  bool isLoading() const { return loading_ > 0; }
  // Why the last load of the nights failed; none after one that succeeded.
  const std::optional<QString>& loadError() const { return loadError_; }
  bool sortAscending() const { return sortAscending_; }
  const std::set<QString>& expandedMonths() const { return expandedMonths_; }
  const std::vector<SleepWorkbenchData>& workbench() const { return workbench_; }
  const std::map<QString, QColor>& sleepColors() const { return colors_; }
  // Bumped whenever the list of nights is replaced.
  quint64 listVersion() const { return listVersion_; }

 Q_SIGNALS:
  void changed();
  // A load finished (successfully or not); for callers that wait on one.
  void sleepsLoaded();

 private:
  SleepExplorerServices services_;
  std::vector<SleepSessionSearchResult> allSleeps_;
  std::map<QString, std::vector<std::size_t>> byMonth_;
  std::vector<SleepWorkbenchData> workbench_;
  std::map<QString, QColor> colors_;
  std::set<QString> expandedMonths_;
  bool sortAscending_ = false;
  int loading_ = 0;
  // Nights changed while the list was loading: one more load follows.
  bool reloadPending_ = false;
  bool listLoading_ = false;
  bool inView_ = true;
  bool outOfDate_ = false;
  std::optional<QString> loadError_;
  quint64 listVersion_ = 0;
};

}  // namespace vadavuv::explorer
