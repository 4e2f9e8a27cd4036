#pragma once

#include "utils/versioning/versionable.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::filter {

// A named list of filter conditions the user stored to apply again later.
class SavedVadavuvFilter : public Versionable {
 public:
  SavedVadavuvFilter() = default;
  SavedVadavuvFilter(QString id, QString name, std::vector<ui::VadavuvFilter> filters, VersionFields version = {});

  const QString& id() const { return id_; }
  const QString& name() const { return name_; }
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  std::optional<QString> fileVersion() const override { return version_.fileVersion; }
  std::optional<DateTime> updatedAt() const override { return version_.updatedAt; }
  std::optional<DateTime> createdAt() const override { return version_.createdAt; }

  // "id", "name", "filters", then the version members that are set.
  Json toMap() const;
  // Compact JSON text of toMap().
  QString toJson() const;
  // Throws JsonTypeError (or the filter's and the version's own errors) on a malformed object.
  static SavedVadavuvFilter fromMap(const Json& map);

  bool operator==(const SavedVadavuvFilter& other) const;

 private:
  QString id_;
  QString name_;
  std::vector<ui::VadavuvFilter> filters_;
  VersionFields version_;
};

}  // namespace vadavuv::filter
