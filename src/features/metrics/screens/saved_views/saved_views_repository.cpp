/*
 * Keeps named views in saved_views.json and turns them to and from JSON. The file is read at the
 * first use and served from a cache afterwards. Saving, updating and deleting change a copy of the
 * list, write it, and replace the cache once the write has succeeded, so a failed write leaves the
 * cached list unchanged. A file that cannot be read counts as an empty list, with the reason kept
 * for problem(), and its content is copied aside before a write replaces it. One mutex guards all
 * this state, and the functions ending in Locked expect it to be held.
 */
#include "features/metrics/screens/saved_views/saved_views_repository.h"

#include "utils/stored_file_writer.h"
#include "utils/storage_folder.h"
#include "utils/json_reader.h"
#include "utils/stored_json_file.h"
#include "utils/refused_documents.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace vadavuv::metrics {

namespace {

// A missing or null time reads as the epoch, 0 ms. A fraction such as 1.5 or a number given as
// text throws.
QDateTime savedViewTime(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return QDateTime::fromMSecsSinceEpoch(0);
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("saved view: \"") + key + "\" is not a whole number");
  return QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
}

}  // namespace

Json SavedView::toMap() const {
  Json m = Json::object();
  m["name"] = name.toStdString();
  Json g = Json::array();
  for (const auto& graph : graphs) g.push_back(graph.toMap());
  m["graphs"] = std::move(g);
  Json f = Json::array();
  for (const auto& filter : filters) f.push_back(filter.toMap());
  m["filters"] = std::move(f);
  // No range is written as null, which fromMap reads back as no range.
  m["timeRange"] = timeRange ? timeRange->toMap() : Json(nullptr);
  m["createdAt"] = createdAt.toMSecsSinceEpoch();
  m["updatedAt"] = updatedAt.toMSecsSinceEpoch();
  return m;
}

// Missing or null fields keep their defaults, while a field of the wrong type throws, so a damaged
// view is refused rather than half read.
SavedView SavedView::fromMap(const Json& map) {
  if (!map.is_object()) throw std::invalid_argument("saved view: not an object");
  SavedView v;
  if (const auto it = map.find("name"); it != map.end() && !it->is_null()) {
    if (!it->is_string()) throw std::invalid_argument("saved view: \"name\" is not text");
    v.name = QString::fromStdString(it->get<std::string>());
  }
  if (const auto it = map.find("graphs"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("saved view: \"graphs\" is not a list");
    for (const Json& g : *it) {
      if (!g.is_object()) throw std::invalid_argument("saved view: a graph is not an object");
      v.graphs.push_back(ui::GraphConfiguration::fromMap(g));
    }
  }
  if (const auto it = map.find("filters"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("saved view: \"filters\" is not a list");
    for (const Json& f : *it) {
      if (!f.is_object()) throw std::invalid_argument("saved view: a filter is not an object");
      v.filters.push_back(ui::VadavuvFilter::fromMap(f));
    }
  }
  if (const auto it = map.find("timeRange"); it != map.end() && !it->is_null()) v.timeRange = ui::VadavuvTimeRange::fromMap(*it);
  v.createdAt = savedViewTime(map, "createdAt");
  v.updatedAt = savedViewTime(map, "updatedAt");
  return v;
}

FileSavedViewsRepository::FileSavedViewsRepository(QString directory, std::function<QDateTime()> now)
    : directory_(std::move(directory)), now_(std::move(now)), mutex_(std::make_unique<QMutex>()) {}

FileSavedViewsRepository::~FileSavedViewsRepository() = default;

QString FileSavedViewsRepository::filePath() const { return QDir(directory_).filePath(QStringLiteral("saved_views.json")); }

// Does not load anything itself: it returns what an earlier load or write left.
QString FileSavedViewsRepository::problem() const {
  QMutexLocker lock(mutex_.get());
  return problem_;
}

// Called with the mutex held, and does not lock again: a QMutex is not recursive, so that would
// deadlock.
std::vector<SavedView>& FileSavedViewsRepository::loadLocked() {
  if (cache_) return *cache_;
  // Filled before anything can fail, so the file is tried once; after a failure later calls get
  // the empty list without reading again.
  cache_.emplace();
  // A link whose target is missing also counts as not existing. It is sent on to the reader
  // instead of being taken for a first start.
  if (!QFileInfo::exists(filePath()) && !QFileInfo(filePath()).isSymLink()) {
    try {
      writeLocked({});
    } catch (const std::exception& e) {
      // Failing to create the file is not fatal: the list stays empty in memory, and the next
      // change tries to write again.
      getLogger().error(QStringLiteral("Error writing saved views: ") + QString::fromUtf8(e.what()));
    }
    return *cache_;
  }
  try {
    // The size first, never more read than the limit, never a pipe or a device.
    const auto doc = readStoredJsonFile(filePath());
    if (!doc) throw std::runtime_error("it is empty");
    if (!doc->is_array()) throw std::runtime_error("it does not hold a list");
    std::vector<SavedView> views;
    // One refused view throws out of the loop and refuses the whole file. The views read so far
    // are dropped, so no partial list can later be written over the full one.
    for (const Json& item : *doc) views.push_back(SavedView::fromMap(item));
    *cache_ = std::move(views);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading saved views: ") + QString::fromUtf8(e.what()));
    // Tells the next write that the file on disk holds content that was never loaded.
    unreadable_ = true;
    const RefusedDocument document{QStringLiteral("saved_views.json"), QString::fromUtf8(e.what())};
    problem_ = document.text();
    reportRefusedDocument(document);
    cache_->clear();
  }
  return *cache_;
}

// The order matters: the text is made first, then an unreadable file is copied aside, and only
// then is anything replaced. A throw at any step leaves the caller's cache as it was.
void FileSavedViewsRepository::writeLocked(const std::vector<SavedView>& views) {
  Json list = Json::array();
  for (const auto& v : views) list.push_back(v.toMap());
  // What the reader would refuse is not written.
  QByteArray bytes;
  try {
    bytes = storableJsonText(list);
  } catch (const std::exception& e) {
    throw SavedViewsError(std::string("saved_views.json was not changed: ") + e.what());
  }
  if (unreadable_) {
    QString kept;
    try {
      kept = keepDatedCopy(filePath(), QStringLiteral("unreadable"),
                           "saved_views.json could not be read and could not be kept aside; nothing was written");
    } catch (const std::runtime_error& e) {
      // Without a copy nothing is written, and the flag stays set, so the next write tries to keep
      // the content again.
      throw SavedViewsError(e.what());
    }
    problem_ = QStringLiteral("saved_views.json could not be read; its content was kept as %1.").arg(QFileInfo(kept).fileName());
    // The content is kept once; later writes replace the file without another copy.
    unreadable_ = false;
  }
  if (QString why; !makeFolderInStorage(directory_, &why)) throw SavedViewsError(why.toStdString());
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw SavedViewsError("cannot write saved_views.json: " + written.error().toStdString());
}

std::vector<SavedView> FileSavedViewsRepository::loadSavedViews() {
  QMutexLocker lock(mutex_.get());
  return loadLocked();
}

void FileSavedViewsRepository::saveSavedView(const SavedView& view) {
  QMutexLocker lock(mutex_.get());
  std::vector<SavedView> next = loadLocked();
  // A name is unique. Saving B into A, B, C removes the old B and appends the new one, giving A,
  // C, B.
  std::erase_if(next, [&](const SavedView& v) { return v.name == view.name; });
  next.push_back(view);
  writeLocked(next);
  *cache_ = std::move(next);
  getLogger().debug(QStringLiteral("Saved view \"") + view.name + QStringLiteral("\" saved successfully"));
}

void FileSavedViewsRepository::updateSavedView(const SavedView& view) {
  QMutexLocker lock(mutex_.get());
  std::vector<SavedView> next = loadLocked();
  // Unlike saving, an update keeps the view's place: B in A, B, C stays second.
  const auto it = std::find_if(next.begin(), next.end(), [&](const SavedView& v) { return v.name == view.name; });
  if (it == next.end()) {
    // An unknown name is added as given, with its own updatedAt.
    next.push_back(view);
  } else {
    *it = view;
    // The caller's updatedAt is overwritten, by the injected clock if there is one and the
    // system's otherwise.
    it->updatedAt = now_ ? now_() : QDateTime::currentDateTime();
  }
  writeLocked(next);
  *cache_ = std::move(next);
  getLogger().debug(QStringLiteral("Saved view \"") + view.name + QStringLiteral("\" updated successfully"));
}

void FileSavedViewsRepository::deleteSavedView(const QString& name) {
  QMutexLocker lock(mutex_.get());
  std::vector<SavedView> next = loadLocked();
  // An unknown name removes nothing; the same list is written again and no error is raised.
  std::erase_if(next, [&](const SavedView& v) { return v.name == name; });
  writeLocked(next);
  *cache_ = std::move(next);
  getLogger().debug(QStringLiteral("Saved view \"") + name + QStringLiteral("\" deleted successfully"));
}

}  // namespace vadavuv::metrics
