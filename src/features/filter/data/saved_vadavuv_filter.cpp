/*
 * Converts a named list of filter conditions, with its version fields, to and from JSON. toMap()
 * writes the keys that fromMap() reads back, and toJson() is the text form of toMap().
 */
#include "features/filter/data/saved_vadavuv_filter.h"

#include "widget_spec/json_fields.h"

namespace vadavuv::filter {

namespace js = ui::json;

SavedVadavuvFilter::SavedVadavuvFilter(QString id, QString name, std::vector<ui::VadavuvFilter> filters,
                                       VersionFields version)
    : id_(std::move(id)), name_(std::move(name)), filters_(std::move(filters)), version_(std::move(version)) {}

Json SavedVadavuvFilter::toMap() const {
  Json map = Json::object();
  map["id"] = js::str(id_);
  map["name"] = js::str(name_);
  Json list = Json::array();
  for (const auto& f : filters_) list.push_back(f.toMap());
  map["filters"] = std::move(list);
  appendVersionTo(map);
  return map;
}

QString SavedVadavuvFilter::toJson() const { return QString::fromStdString(toMap().dump()); }

SavedVadavuvFilter SavedVadavuvFilter::fromMap(const Json& map) {
  js::requireObject(map, "saved filter");
  const Json* id = js::field(map, "id");
  const Json* name = js::field(map, "name");
  const Json* filters = js::field(map, "filters");
  // A null pointer means no usable field, so it is tested before the type; both cases raise the
  // same error.
  if (!id || !id->is_string()) throw ui::JsonTypeError("saved filter: \"id\" must be a string");
  if (!name || !name->is_string()) throw ui::JsonTypeError("saved filter: \"name\" must be a string");
  if (!filters || !filters->is_array()) throw ui::JsonTypeError("saved filter: \"filters\" must be an array");
  std::vector<ui::VadavuvFilter> conditions;
  // One bad condition fails the whole load, since the exception leaves before a filter is built.
  // An empty array is accepted and gives a filter without conditions.
  for (const Json& item : *filters) {
    js::requireObject(item, "filters");
    conditions.push_back(ui::VadavuvFilter::fromMap(item));
  }
  return SavedVadavuvFilter(QString::fromStdString(id->get<std::string>()),
                            QString::fromStdString(name->get<std::string>()), std::move(conditions),
                            Versionable::parseVersion(map));
}

// The order of the conditions counts, and so do the version fields: the same conditions with
// another updatedAt compare unequal.
bool SavedVadavuvFilter::operator==(const SavedVadavuvFilter& o) const {
  return id_ == o.id_ && name_ == o.name_ && filters_ == o.filters_ && version_.fileVersion == o.version_.fileVersion &&
         version_.updatedAt == o.version_.updatedAt && version_.createdAt == o.version_.createdAt;
}

}  // namespace vadavuv::filter
