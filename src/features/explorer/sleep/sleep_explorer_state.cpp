/*
 * Holds the nights, their months and the workbench, and fills them from loads that finish later on
 * this object's thread. A list load replaces allSleeps_ and rebuilds byMonth_ from it in one go,
 * because the months hold indices into that vector. Only one list load runs at a time; requests
 * made meanwhile merge into a single follow-up load. Workbench loads run independently and are
 * checked for duplicates on arrival. Views read through the getters after `changed`.
 */
#include "features/explorer/sleep/sleep_explorer_state.h"

#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>
#include <QPointer>

#include <algorithm>
#include <cstdlib>

namespace vadavuv::explorer {

// The month is padded to two digits because byMonth_ sorts these keys as text: unpadded, "2024-10"
// would come before "2024-2".
QString sleepMonthKey(const QDateTime& date) {
  const QDate d = date.date();
  return QStringLiteral("%1-%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QColor sleepSeededColor(const QString& id) {
  // FNV-1a over the UTF-8 bytes: the same in every run, unlike a seeded hash.
  quint32 hash = 2166136261u;
  for (const char c : id.toUtf8()) {
    // char may be signed; without the cast a byte above 127 would be sign-extended and change the
    // upper bits of the hash too.
    hash ^= static_cast<quint8>(c);
    hash *= 16777619u;
  }
  // Read as a signed 32-bit number, then widened before the absolute value, since the lowest
  // 32-bit value has no positive counterpart in 32 bits. A hash of 4294967295 becomes -1 and then
  // 1.
  const qint64 h = std::llabs(static_cast<qint64>(static_cast<qint32>(hash)));
  const double hue = static_cast<double>(h % 360) / 360.0;
  // Saturation stays within 0.70 to 0.89 and lightness within 0.50 to 0.64. For h = 1000 the hue
  // is 280 degrees, the saturation 0.70 and the lightness 0.60.
  const double saturation = 0.70 + static_cast<double>(h % 20) / 100.0;
  const double lightness = 0.50 + static_cast<double>(h % 15) / 100.0;
  return QColor::fromHslF(static_cast<float>(hue), static_cast<float>(saturation), static_cast<float>(lightness));
}

namespace {

// Oura is not in this set because shownNights tests it apart, by the type of sleep as well.
const std::set<QString>& supportedIntegrations() {
  static const std::set<QString> names{QStringLiteral("polar"), QStringLiteral("garmin"), QStringLiteral("apple_health")};
  return names;
}

// The nights the explorer shows (Oura's long sleeps and the other providers' nights), newest
// first.
std::vector<SleepSessionSearchResult> shownNights(std::vector<SleepSessionSearchResult> records) {
  std::vector<SleepSessionSearchResult> kept;
  kept.reserve(records.size());
  for (auto& r : records) {
    const bool oura = r.integration == QLatin1String("oura");
    if ((oura && r.type == QLatin1String("long_sleep")) || (!oura && supportedIntegrations().count(r.integration)))
      kept.push_back(std::move(r));
  }
  // Nights with the same date keep the order they were read in. The months are filled in this
  // order, which makes each of them newest first too.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const SleepSessionSearchResult& a, const SleepSessionSearchResult& b) { return a.date > b.date; });
  return kept;
}

}  // namespace

SleepExplorerState::SleepExplorerState(SleepExplorerServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  // Imported or synchronised nights show up without a manual refresh.
  if (services_.watchSleeps)
    services_.watchSleeps(this, [this] {
      // However many changes come while out of view, they leave one flag and so cause one load on
      // return.
      if (!inView_) {
        outOfDate_ = true;
        return;
      }
      loadSleepSessions();
    });
}

void SleepExplorerState::setInView(bool inView) {
  inView_ = inView;
  if (inView_ && outOfDate_) {
    outOfDate_ = false;
    loadSleepSessions();
  }
}

// Three calls during a running load lead to one more load, not three.
void SleepExplorerState::loadSleepSessions() {
  if (listLoading_) {
    reloadPending_ = true;
    return;
  }
  // Set before `changed` goes out, so a listener that asks for a load in response is only noted as
  // pending.
  listLoading_ = true;
  reloadPending_ = false;
  ++loading_;
  Q_EMIT changed();
  if (!services_.loadSearchResults) {
    --loading_;
    listLoading_ = false;
    Q_EMIT changed();
    Q_EMIT sleepsLoaded();
    return;
  }
  auto* watcher = new QFutureWatcher<SleepSearchLoad>(this);
  connect(watcher, &QFutureWatcher<SleepSearchLoad>::finished, this, [this, watcher] {
    watcher->deleteLater();
    SleepSearchLoad result;
    try {
      // Taken, not copied: a copy left the read's own list of every night in the future until
      // the watcher went, and the next opening's read took fresh pages beside it (the peak rose
      // by some 3 MB at the second opening).
      result = watcher->future().takeResult();
    } catch (const std::exception& e) {
      result.error = QString::fromUtf8(e.what());
    }
    // A failure leaves the nights, the months and the list version as they were; only the error is
    // new.
    if (result.error) {
      getLogger().error(QStringLiteral("Error loading sleep sessions"), *result.error);
      loadError_ = result.error;
    } else {
      loadError_.reset();
      allSleeps_ = shownNights(std::move(result.records));
      byMonth_.clear();
      for (std::size_t i = 0; i < allSleeps_.size(); ++i) byMonth_[sleepMonthKey(allSleeps_[i].date)].push_back(i);
      ++listVersion_;
    }
    --loading_;
    // Cleared before the pending check, or the call below would take the load for a running one
    // and just set the flag again. sleepsLoaded is emitted only once no reload is pending.
    listLoading_ = false;
    if (reloadPending_) {
      // What changed during this load is read by the next one; the list shown meanwhile stays.
      loadSleepSessions();
      return;
    }
    Q_EMIT changed();
    Q_EMIT sleepsLoaded();
  });
  // Given to the watcher after the connection, so that a load which ends at once still reaches the
  // handler.
  watcher->setFuture(services_.loadSearchResults());
}

void SleepExplorerState::toggleMonth(const QString& key) {
  // erase returns how many keys it removed; 0 means the month was closed, so it is opened.
  if (!expandedMonths_.erase(key)) expandedMonths_.insert(key);
  Q_EMIT changed();
}

void SleepExplorerState::expandAllMonths() {
  // Cleared first, so keys of months that are no longer in the list do not stay behind.
  expandedMonths_.clear();
  for (const auto& [key, list] : byMonth_) expandedMonths_.insert(key);
  Q_EMIT changed();
}

void SleepExplorerState::collapseAllMonths() {
  expandedMonths_.clear();
  Q_EMIT changed();
}

void SleepExplorerState::toggleSortOrder() {
  sortAscending_ = !sortAscending_;
  Q_EMIT changed();
}

// `done` runs after success, failure or a dropped duplicate, and before this returns when there is
// no loader. Callers that chain additions depend on that.
void SleepExplorerState::addToWorkbench(const QString& id, std::function<void()> done) {
  if (!services_.loadWorkbench) {
    if (done) done();
    return;
  }
  auto* watcher = new QFutureWatcher<SleepWorkbenchLoad>(this);
  connect(watcher, &QFutureWatcher<SleepWorkbenchLoad>::finished, this, [this, watcher, id, done] {
    watcher->deleteLater();
    SleepWorkbenchLoad result;
    try {
      result = watcher->future().takeResult();
    } catch (const std::exception& e) {
      result.error = QString::fromUtf8(e.what());
    }
    if (result.error) {
      getLogger().error(QStringLiteral("Error adding sleep to workbench"), *result.error);
    } else if (!result.records.empty() && !isInWorkbench(id)) {
      // Checked when the data arrives: overlapping additions of one night leave one entry.
      for (auto& r : result.records) workbench_.push_back(std::move(r));
      if (!colors_.count(id)) colors_[id] = sleepSeededColor(id);
      Q_EMIT changed();
    }
    if (done) done();
  });
  watcher->setFuture(services_.loadWorkbench({id}));
}

void SleepExplorerState::removeFromWorkbench(const QString& id) {
  std::erase_if(workbench_, [&](const SleepWorkbenchData& d) { return d.id == id; });
  // The colour leaves with the night. Adding the night again gives the same one, as it is computed
  // from the id.
  colors_.erase(id);
  Q_EMIT changed();
}

void SleepExplorerState::clearWorkbench() {
  workbench_.clear();
  colors_.clear();
  Q_EMIT changed();
}

bool SleepExplorerState::isInWorkbench(const QString& id) const {
  return std::any_of(workbench_.begin(), workbench_.end(), [&](const SleepWorkbenchData& d) { return d.id == id; });
}

// None for a night that is not on the workbench.
std::optional<QColor> SleepExplorerState::getColorForSleep(const QString& id) const {
  auto it = colors_.find(id);
  if (it == colors_.end()) return std::nullopt;
  return it->second;
}

}  // namespace vadavuv::explorer

#include "moc_sleep_explorer_state.cpp"
