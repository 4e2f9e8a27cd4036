/*
 * Reads, writes, compares and prints one filter condition. The symbol table below serves both
 * directions: fromMap turns a stored symbol into the enum through it, and toMap turns the enum
 * back. fromMap checks the nesting depth of the values before copying them, because the later
 * copies, comparisons and hashes recurse. readFilters applies fromMap to a whole list.
 */
#include "widget_spec/vadavuv_filter.h"

#include "utils/util.h"
#include "utils/uuid.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_depth_limit.h"
#include "widget_spec/json_fields.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace vadavuv::ui {
namespace {

using C = QueryableItemFilterComparison;

// Pairs a comparison with its JSON symbol. A comparison absent from the table could be neither
// read nor written.
struct Symbol {
  C comparison;
  const char* text;
};
// The order in which a stored symbol is tested.
constexpr std::array<Symbol, 6> kSymbols = {{{C::lessThan, "<"},
                                             {C::lessThanOrEqual, "<="},
                                             {C::moreThan, ">"},
                                             {C::moreThanOrEqual, ">="},
                                             {C::equal, "="},
                                             {C::notEqual, "!="}}};

}  // namespace

const EnumTexts<C>& enumTexts(C) {
  static const EnumTexts<C> texts{"QuerableItemFilterComparison",
                                  {{C::lessThan, "lessThan"},
                                   {C::moreThan, "moreThan"},
                                   {C::equal, "equal"},
                                   {C::notEqual, "notEqual"},
                                   {C::lessThanOrEqual, "lessThanOrEqual"},
                                   {C::moreThanOrEqual, "moreThanOrEqual"}}};
  return texts;
}

std::optional<C> getQueryableItemFilterComparisonFromString(const QString& text) {
  // The whole text must match, so "<=" is not taken for "<" although "<" is tested first, and
  // surrounding spaces are not trimmed.
  for (const Symbol& s : kSymbols)
    if (text == QLatin1String(s.text)) return s.comparison;
  return std::nullopt;
}

QString getQueryableItemFilterComparisonString(C comparison) {
  for (const Symbol& s : kSymbols)
    if (s.comparison == comparison) return QString::fromLatin1(s.text);
  return {};
}

// The fresh id takes part in operator==, so a blank filter is not meant to equal another one.
VadavuvFilter VadavuvFilter::empty() { return VadavuvFilter{QString(), C::lessThan, {}, Uuid().v1()}; }

VadavuvFilter VadavuvFilter::fromMap(const Json& map) {
  json::requireObject(map, "filter");
  VadavuvFilter f;
  if (const Json* values = json::field(map, "values")) {
    // Copied, compared and hashed below, all of which recurse.
    json::requireDepthWithin(*values, "values");
    // A lone value is wrapped, so 5 and [5] read alike; a missing or null "values" leaves the list
    // empty.
    if (values->is_array()) {
      f.values.assign(values->begin(), values->end());
    } else {
      f.values.push_back(*values);
    }
  }
  // "metric" wins when both keys are set, and a null "metric" also falls through to "dataField". A
  // value that is not a text is turned into text here, not rejected.
  const Json* metric = json::field(map, "metric");
  if (!metric) metric = json::field(map, "dataField");
  if (metric) f.metric = jsonValueText(*metric);

  const Json* comparison = json::field(map, "comparison");
  if (comparison && !comparison->is_string())
    throw JsonTypeError("\"comparison\": expected a text, got " + std::string(comparison->type_name()));
  const QString symbol = comparison ? QString::fromStdString(comparison->get<std::string>()) : QStringLiteral("null");
  const auto parsed = getQueryableItemFilterComparisonFromString(symbol);
  if (!parsed) throw std::invalid_argument("Invalid comparison string: " + symbol.toStdString());
  f.comparison = *parsed;

  // Only a missing or null id is replaced; an empty text is kept as it is.
  f.id = json::optionalText(map, "id").value_or(Uuid().v1());
  return f;
}

Json VadavuvFilter::toMap() const {
  Json out = Json::object();
  out["metric"] = json::str(metric);
  out["dataField"] = json::str(metric);
  out["comparison"] = json::str(getQueryableItemFilterComparisonString(comparison));
  Json texts = Json::array();
  // Numbers lose their JSON type here, so reading the map back yields texts in `values`.
  for (const Json& v : values) texts.push_back(jsonValueText(v).toStdString());
  out["values"] = std::move(texts);
  out["id"] = json::str(id);
  return out;
}

QString VadavuvFilter::toJson() const { return QString::fromStdString(toMap().dump()); }

// An unset argument keeps the current field; comparison and values are carried over unchanged. The
// id is kept too unless a new one is passed, so a duplicate that needs its own identity must
// supply it.
VadavuvFilter VadavuvFilter::copyWith(std::optional<QString> newId, std::optional<QString> newMetric) const {
  VadavuvFilter f = *this;
  if (newId) f.id = std::move(*newId);
  if (newMetric) f.metric = std::move(*newMetric);
  return f;
}

// The order of the values counts: [1, 2] differs from [2, 1], and hash() mixes them in order as
// well.
bool VadavuvFilter::operator==(const VadavuvFilter& o) const {
  return metric == o.metric && comparison == o.comparison && values == o.values && id == o.id;
}

std::size_t VadavuvFilter::hash() const {
  std::size_t h = hashOf(metric);
  hashMix(h, static_cast<std::size_t>(comparison));
  for (const Json& v : values) hashMix(h, hashOf(v));
  hashMix(h, hashOf(id));
  return h;
}

QString VadavuvFilter::toString() const {
  QStringList valueTexts;
  for (const Json& v : values) valueTexts << jsonValueText(v);
  return QStringLiteral("VadavuvFilter(metric: %1, comparison: %2, values: [%3], id: %4)")
      .arg(metric, enumText(comparison), valueTexts.join(QStringLiteral(", ")), id);
}

// A missing or null list gives an empty vector. One invalid filter throws out of the whole read,
// so no partial list is returned.
std::vector<VadavuvFilter> readFilters(const Json& map, const char* key) {
  return json::objects<VadavuvFilter>(map, key, [](const Json& item) { return VadavuvFilter::fromMap(item); });
}

}  // namespace vadavuv::ui
