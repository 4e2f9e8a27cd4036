#pragma once

#include "features/filter/data/saved_vadavuv_filter.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QMutex;

namespace vadavuv::filter {

// A saved-filter file that cannot be read or decoded; changes refuse to overwrite it.
class SavedFilterFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's saved filter sets.
class AbstractVadavuvFilterRepository {
 public:
  virtual ~AbstractVadavuvFilterRepository() = default;
  // Every set in the order of saving; raises when the file exists and cannot be read or decoded.
  virtual std::vector<SavedVadavuvFilter> getFilters() = 0;
  // Appends a new set with a fresh time-based id; raises on a file error.
  virtual void saveFilter(const QString& name, const std::vector<ui::VadavuvFilter>& filters) = 0;
  // Removes every set with the id; raises on a file error.
  virtual void deleteFilter(const QString& id) = 0;
};

// All sets in "saved_filters.json" in the settings directory, as one compact JSON array. A file
// that cannot be read or decoded is left as it is: reading it raises SavedFilterFileError in
// plain words ("saved_filters.json could not be read: ... It is kept as it is."), and a change
// refuses to go on (so no set is wiped). A change replaces the file atomically. Changes run one
// at a time, also from threads.
class FileVadavuvFilterRepository : public AbstractVadavuvFilterRepository {
 public:
  explicit FileVadavuvFilterRepository(QString settingsDirectory);
  ~FileVadavuvFilterRepository() override;

  static constexpr const char* kFileName = "saved_filters.json";
  QString filePath() const;

  std::vector<SavedVadavuvFilter> getFilters() override;
  void saveFilter(const QString& name, const std::vector<ui::VadavuvFilter>& filters) override;
  void deleteFilter(const QString& id) override;

 private:
  // The stored sets; throws SavedFilterFileError when the file cannot be read or decoded.
  std::vector<SavedVadavuvFilter> read() const;
  void write(const std::vector<SavedVadavuvFilter>& filters) const;

  QString directory_;
  std::unique_ptr<QMutex> mutex_;
};

}  // namespace vadavuv::filter
