#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "utils/versioning/versionable.h"

namespace vadavuv {

// Decides a merge when no timestamp does.
enum class MissingVersionResolution { preferLocal, preferCloudWhenBothVersioned };

inline const Versionable& versionableOf(const Versionable& record) { return record; }
template <class P>
const Versionable& versionableOf(const std::shared_ptr<P>& record) { return *record; }

// True when the local copy is strictly newer: by updatedAt when both have one, else by
// createdAt when both have one, else false.
bool isLocalVersionNewerThanCloud(const Versionable& local, const Versionable& cloud);

template <class T>
using SecondaryTimestamp = std::function<std::optional<DateTime>(const T&)>;

// Returns one of the two given copies; the cloud copy only when it is strictly later.
template <class T>
const T& selectNewestVersionedItem(const T& local, const T& cloud,
                                   MissingVersionResolution resolution = MissingVersionResolution::preferLocal,
                                   const SecondaryTimestamp<T>& secondaryTimestamp = {}) {
  const Versionable& l = versionableOf(local);
  const Versionable& c = versionableOf(cloud);
  const auto lu = l.updatedAt();
  const auto cu = c.updatedAt();
  if (lu && cu) return cu->isAfter(*lu) ? cloud : local;
  if (secondaryTimestamp) {
    const auto ls = secondaryTimestamp(local);
    const auto cs = secondaryTimestamp(cloud);
    if (ls && cs) return cs->isAfter(*ls) ? cloud : local;
  }
  const auto lc = l.createdAt();
  const auto cc = c.createdAt();
  if (lc && cc) return cc->isAfter(*lc) ? cloud : local;
  if (resolution == MissingVersionResolution::preferCloudWhenBothVersioned && c.fileVersion()) return cloud;
  return local;
}

// Local records in local order (each replaced by the newer copy when the cloud has the
// same key), followed by the cloud-only records in cloud order. Inputs are not changed.
template <class T, class KeyOf>
std::vector<T> mergeVersionedCollectionsByKey(
    const std::vector<T>& local, const std::vector<T>& cloud, KeyOf keyOf,
    MissingVersionResolution resolution = MissingVersionResolution::preferLocal,
    const SecondaryTimestamp<T>& secondaryTimestamp = {}) {
  QHash<QString, bool> localKeys;
  for (const T& record : local) localKeys.insert(keyOf(record), true);
  QHash<QString, const T*> firstCloud;
  for (const T& record : cloud) {
    const QString key = keyOf(record);
    if (!firstCloud.contains(key)) firstCloud.insert(key, &record);
  }
  std::vector<T> merged;
  merged.reserve(local.size() + cloud.size());
  for (const T& record : local) {
    auto it = firstCloud.constFind(keyOf(record));
    if (it == firstCloud.constEnd()) {
      merged.push_back(record);
    } else {
      merged.push_back(selectNewestVersionedItem(record, **it, resolution, secondaryTimestamp));
    }
  }
  for (const T& record : cloud) {
    if (!localKeys.contains(keyOf(record))) merged.push_back(record);
  }
  return merged;
}

}  // namespace vadavuv
