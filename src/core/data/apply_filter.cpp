/*
 * Selects the rows of a query result that satisfy a list of filters, and reads integration names
 * and a sport type out of such lists. Integration filters are gathered into two name sets and
 * tested first; the others are prepared once, and each must then pass, with rowValue() finding the
 * row's entry and matches() comparing it. rowsPassingFilters() works out the positions, and
 * applyFiltersToMaps() moves the rows at those positions into its result.
 */
#include "core/data/apply_filter.h"

#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vadavuv::core {

namespace {

using Comparison = ui::QueryableItemFilterComparison;

bool isIntegrationFilter(const ui::VadavuvFilter& f) {
  return f.metric == QLatin1String("integration") || f.metric.endsWith(QLatin1String(".integration"));
}

// A filter's metric and values in the forms every row compares against, worked out once per
// filter rather than once per row.
struct PreparedValue {
  // Points into the filter's own value list, just as PreparedFilter::filter points to the filter,
  // so the filters must outlive their prepared forms.
  const Json* value = nullptr;
  QString lowerText;                // the value's text, lower case (tags)
  std::optional<QDate> day;         // a text value that reads as a day
  std::optional<double> number;     // the value's text as a number
  QString lowerFilterText;          // the value as text compares it
};

struct PreparedFilter {
  const ui::VadavuvFilter* filter = nullptr;
  std::string metric;
  std::string dotted;  // "." + metric
  qsizetype points = 0;
  bool tagsMetric = false;     // the metric ends with "tags"
  bool dottedTags = false;     // the metric ends with ".tags"
  std::vector<PreparedValue> values;
};

// The row's value for a filter metric: exact for two points or more; for "domain.name" an
// integration-qualified key first ("polar.training.distance"), then the key itself; for a bare
// name the key or any "*.name"; "tags" for "*.tags" without a value of its own.
const Json* rowValue(const QueryRow& row, const PreparedFilter& f) {
  const std::string& m = f.metric;
  const Json* found = nullptr;
  if (f.points >= 2) {
    if (const auto it = row.find(m); it != row.end()) found = &*it;
  } else if (f.points == 1) {
    const std::string& qualified = f.dotted;  // "<integration>.domain.name"
    for (auto it = row.begin(); it != row.end() && !found; ++it) {
      const std::string& key = it.key();
      // The first dot must sit exactly where the suffix begins, which allows one segment in front
      // of it. For "polar.training.distance" both are at 5 (23 characters less 18); a key with two
      // segments in front is refused.
      if (key.ends_with(qualified) && std::count(key.begin(), key.end(), '.') >= 2 &&
          key.size() > qualified.size() && key.find('.') == key.size() - qualified.size())
        found = &*it;
    }
    if (!found)
      if (const auto it = row.find(m); it != row.end()) found = &*it;
  } else {
    const std::string& suffix = f.dotted;
    for (auto it = row.begin(); it != row.end() && !found; ++it)
      if (it.key() == m || it.key().ends_with(suffix)) found = &*it;
  }
  if (!found && f.dottedTags)
    if (const auto it = row.find("tags"); it != row.end()) found = &*it;
  // A null entry counts as no value, and passes() then rejects the row for any comparison, `!=`
  // included.
  if (found && found->is_null()) return nullptr;
  return found;
}

QString lowerText(const Json& v) { return valueText(v).toLower(); }

// wanted must already be in lower case, since the row's texts are lowered before they are compared
// with it.
bool hasTag(const QueryRow& row, const Json& tags, const QString& wanted) {
  for (const Json& t : tags)
    if (lowerText(t) == wanted) return true;
  // The filter may also give a tag's id, so the ids of the row's tag objects are tried after the
  // tag list itself.
  const auto objects = row.find("_tagObjects");
  if (objects == row.end() || !objects->is_array()) return false;
  for (const Json& o : *objects) {
    if (!o.is_object()) continue;
    for (const char* key : {"abstractTagId", "id"}) {
      const auto it = o.find(key);
      if (it != o.end() && !it->is_null() && lowerText(*it) == wanted) return true;
    }
  }
  return false;
}

template <class T>
bool compare(Comparison c, const T& a, const T& b) {
  switch (c) {
    case Comparison::lessThan: return a < b;
    case Comparison::moreThan: return a > b;
    case Comparison::equal: return a == b;
    case Comparison::notEqual: return a != b;
    case Comparison::lessThanOrEqual: return a <= b;
    case Comparison::moreThanOrEqual: return a >= b;
  }
  return false;
}

// "5.3.2024" / "05-03-2024": day, month, year; out-of-range parts carry as calendar dates do.
std::optional<QDate> filterDay(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,2}[\.-]\d{1,2}[\.-]\d{4}$)"));
  static const QRegularExpression separator(QStringLiteral(R"([\.-])"));
  const QString t = text.trimmed();
  if (!pattern.match(t).hasMatch()) return std::nullopt;
  const QStringList parts = t.split(separator);
  // Starting from 1 January and adding months before days lets large parts carry: "31.2.2024" goes
  // to 1 February and then 30 days on to 2 March. Year 0000 makes no valid date and gives nothing.
  const QDate d = QDate(parts[2].toInt(), 1, 1).addMonths(parts[1].toInt() - 1).addDays(parts[0].toInt() - 1);
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString filterText(const Json& v) {
  if (const auto dt = dateTimeOf(v)) return dt->toString();
  return valueText(v);
}

PreparedFilter prepared(const ui::VadavuvFilter& f) {
  PreparedFilter p;
  p.filter = &f;
  p.metric = f.metric.toStdString();
  p.dotted = "." + p.metric;
  p.points = f.metric.count(QLatin1Char('.'));
  p.tagsMetric = f.metric.endsWith(QLatin1String("tags"));
  // Narrower than tagsMetric, which also covers the bare "tags": only a dotted name needs the
  // fallback to the row's "tags" entry.
  p.dottedTags = p.metric.ends_with(".tags");
  for (const Json& v : f.values) {
    PreparedValue pv;
    pv.value = &v;
    pv.lowerText = lowerText(v);
    if (v.is_string()) pv.day = filterDay(QString::fromStdString(v.get<std::string>()));
    bool ok = false;
    const double number = valueText(v).trimmed().toDouble(&ok);
    if (ok) pv.number = number;
    pv.lowerFilterText = filterText(v).toLower();
    p.values.push_back(std::move(pv));
  }
  return p;
}

bool matches(const QueryRow& row, const PreparedFilter& f, const Json& r, const PreparedValue& v, Comparison c) {
  if (f.tagsMetric && r.is_array()) return hasTag(row, r, v.lowerText);
  if (const auto dt = dateTimeOf(r)) {
    if (v.day) {
      // Only the calendar day counts against a day value: `equal` with 5.3.2024 takes every time
      // on 5 March, and `moreThan` starts with 6 March.
      const QDate own = dt->toQDateTime().date();
      return compare(c, own, *v.day);
    }
  } else if (r.is_number()) {
    // Numbers are compared as numbers, so 9 is less than a filter value of "10"; a filter value
    // that does not read as a number matches none of them.
    if (!v.number) return false;
    return compare(c, r.get<double>(), *v.number);
  }
  // Whatever is left is compared as lower-case text, so the order goes by characters and "10"
  // comes before "9".
  return compare(c, filterText(r).toLower(), v.lowerFilterText);
}

bool passes(const QueryRow& row, const PreparedFilter& f) {
  const Json* r = rowValue(row, f);
  if (!r) return false;
  const Comparison c = f.filter->comparison;
  const auto one = [&](const PreparedValue& v) { return matches(row, f, *r, v, c); };
  // With the values 5 and 7, `!=` has to reject a row holding 5; any_of would pass it because 5
  // differs from 7.
  if (c == Comparison::notEqual && !(f.tagsMetric && r->is_array()))
    return std::all_of(f.values.begin(), f.values.end(), one);
  return std::any_of(f.values.begin(), f.values.end(), one);
}

QStringList integrationValues(const ui::VadavuvFilter& f) {
  QStringList out;
  for (const Json& v : f.values) {
    if (!v.is_string())
      throw FilterValueError("An integration filter value must be text, not " + std::string(v.type_name()));
    out << QString::fromStdString(v.get<std::string>());
  }
  return out;
}

// The row comes from one of the integrations: its "integration" entry, else a key naming one.
bool fromIntegration(const QueryRow& row, const QSet<QString>& integrations) {
  const auto it = row.find("integration");
  if (it != row.end() && it->is_string() && integrations.contains(QString::fromStdString(it->get<std::string>())))
    return true;
  for (auto k = row.begin(); k != row.end(); ++k) {
    // These two keys do not count as naming an integration, whatever names are searched for.
    if (k.key() == "domainType" || k.key() == "id") continue;
    const QString key = QString::fromStdString(k.key());
    for (const QString& name : integrations)
      if (key.contains(name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::size_t> rowsPassingFilters(const QueryRows& rows, const std::vector<ui::VadavuvFilter>& filters) {
  std::vector<std::size_t> out;
  // Without filters every position is returned, rows that are not objects included; the loop
  // further down drops those.
  if (filters.empty()) {
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(i);
    return out;
  }
  QSet<QString> wanted, unwanted;
  std::vector<PreparedFilter> rest;
  for (const auto& f : filters) {
    if (!isIntegrationFilter(f)) {
      // A filter without a metric or without values is ignored; if it were kept, any_of over no
      // values would be false for every row.
      if (!f.metric.isEmpty() && !f.values.empty()) rest.push_back(prepared(f));
      continue;
    }
    // The names of several filters join in one set, so two `equal` filters on different
    // integrations keep the rows of either. A value that is not text raises here, before any row
    // is looked at.
    for (const QString& name : integrationValues(f)) (f.comparison == Comparison::notEqual ? unwanted : wanted) << name;
  }
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QueryRow& row = rows[i];
    if (!row.is_object()) continue;
    if (!wanted.isEmpty() || !unwanted.isEmpty()) {
      const auto it = row.find("integration");
      // A null or missing entry is let through, since the row's keys can still name the
      // integration.
      if (it != row.end() && !it->is_string() && !it->is_null()) {
        getLogger().warning(QStringLiteral("applyFiltersToMaps: skipping a row whose integration is ") +
                            QString::fromLatin1(it->type_name()));
        continue;
      }
      if (!wanted.isEmpty() && !fromIntegration(row, wanted)) continue;
      if (!unwanted.isEmpty() && fromIntegration(row, unwanted)) continue;
    }
    if (std::all_of(rest.begin(), rest.end(), [&](const PreparedFilter& f) { return passes(row, f); })) out.push_back(i);
  }
  return out;
}

QueryRows applyFiltersToMaps(QueryRows rows, const std::vector<ui::VadavuvFilter>& filters) {
  if (filters.empty()) return rows;
  const std::vector<std::size_t> kept = rowsPassingFilters(rows, filters);
  QueryRows out;
  out.reserve(kept.size());
  // The positions are distinct, so no row is moved from twice.
  for (std::size_t i : kept) out.push_back(std::move(rows[i]));
  return out;
}

QSet<QString> extractIntegrationsFromFilters(const std::vector<ui::VadavuvFilter>& filters) {
  QSet<QString> out;
  for (const auto& f : filters) {
    // Only the plain name counts here, not "*.integration", and values that are not text are
    // skipped without raising.
    if (f.metric != QLatin1String("integration") || f.comparison != Comparison::equal) continue;
    for (const Json& v : f.values)
      if (v.is_string()) out << QString::fromStdString(v.get<std::string>());
  }
  return out;
}

std::optional<QString> extractSportTypeFromFilters(const std::vector<ui::VadavuvFilter>& filters) {
  for (const auto& f : filters) {
    if ((f.metric != QLatin1String("type") && f.metric != QLatin1String("training.type")) ||
        f.comparison != Comparison::equal)
      continue;
    // When this filter holds no text value, the search goes on with the next filter.
    for (const Json& v : f.values)
      if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace vadavuv::core
