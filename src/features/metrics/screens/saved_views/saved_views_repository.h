#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QMutex;

namespace vadavuv::metrics {

// A named arrangement of the metrics page: its graphs, filters and range.
struct SavedView {
  QString name;
  std::vector<ui::GraphConfiguration> graphs;
  std::vector<ui::VadavuvFilter> filters;
  std::optional<ui::VadavuvTimeRange> timeRange;
  QDateTime createdAt;
  QDateTime updatedAt;

  Json toMap() const;
  // Throws on a value of the wrong JSON kind.
  static SavedView fromMap(const Json& map);
  bool operator==(const SavedView& other) const { return name == other.name; }
};

// A store change that did not reach the file; the list is as it was.
class SavedViewsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AbstractSavedViewsRepository {
 public:
  virtual ~AbstractSavedViewsRepository() = default;
  virtual std::vector<SavedView> loadSavedViews() = 0;
  // Replaces a stored view of the same name (at the end). Throws SavedViewsError.
  virtual void saveSavedView(const SavedView& view) = 0;
  // Replaces it in place with updatedAt now; stores it as new when the name is not stored.
  virtual void updateSavedView(const SavedView& view) = 0;
  virtual void deleteSavedView(const QString& name) = 0;
  // What went wrong with the stored file, in words for the user; empty when nothing did.
  virtual QString problem() const { return {}; }
};

// "saved_views.json" in the settings directory, read once and kept in memory. Every change is
// written atomically before the list in memory changes, so a failed write changes nothing. A file
// that cannot be read lists as empty and is kept beside it under a dated name before the next write.
class FileSavedViewsRepository : public AbstractSavedViewsRepository {
 public:
  explicit FileSavedViewsRepository(QString directory, std::function<QDateTime()> now = {});
  ~FileSavedViewsRepository() override;

  QString filePath() const;
  std::vector<SavedView> loadSavedViews() override;
  void saveSavedView(const SavedView& view) override;
  void updateSavedView(const SavedView& view) override;
  void deleteSavedView(const QString& name) override;
  QString problem() const override;

 private:
  std::vector<SavedView>& loadLocked();
  void writeLocked(const std::vector<SavedView>& views);

  QString directory_;
  std::function<QDateTime()> now_;
  std::unique_ptr<QMutex> mutex_;
  std::optional<std::vector<SavedView>> cache_;
  bool unreadable_ = false;
  QString problem_;
};

}  // namespace vadavuv::metrics
