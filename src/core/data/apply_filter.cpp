#include "core/data/apply_filter.h"

#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace vadavuv::core {

namespace {

using Comparison = ui::QuerableItemFilterComparison;

bool isIntegrationFilter(const ui::VadavuvFilter& f) {
  return f.metric == QLatin1String("integration") || f.metric.endsWith(QLatin1String(".integration"));
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The row's value for a filter metric: exact for two points or more; for "domain.name" an
// integration-qualified key first ("polar.training.distance"), then the key itself; for a bare
// name the key or any "*.name"; "tags" for "*.tags" without a value of its own.
const Json* rowValue(const QueryRow& row, const QString& metric) {
  const std::string m = metric.toStdString();
  const qsizetype points = metric.count(QLatin1Char('.'));
  const Json* found = nullptr;
  if (points >= 2) {
    if (const auto it = row.find(m); it != row.end()) found = &*it;
  } else if (points == 1) {
    const std::string qualified = "." + m;  // "<integration>.domain.name"
    for (auto it = row.begin(); it != row.end() && !found; ++it) {
      const std::string& key = it.key();
      if (endsWith(key, qualified) && std::count(key.begin(), key.end(), '.') >= 2 &&
          key.size() > qualified.size() && key.find('.') == key.size() - qualified.size())
        found = &*it;
    }
    if (!found)
      if (const auto it = row.find(m); it != row.end()) found = &*it;
  } else {
    const std::string suffix = "." + m;
    for (auto it = row.begin(); it != row.end() && !found; ++it)
      if (it.key() == m || endsWith(it.key(), suffix)) found = &*it;
  }
  if (!found && endsWith(m, ".tags"))
    if (const auto it = row.find("tags"); it != row.end()) found = &*it;
  if (found && found->is_null()) return nullptr;
  return found;
}

QString lowerText(const Json& v) { return valueText(v).toLower(); }

bool hasTag(const QueryRow& row, const Json& tags, const QString& wanted) {
  for (const Json& t : tags)
    if (lowerText(t) == wanted) return true;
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
  const QDate d = QDate(parts[2].toInt(), 1, 1).addMonths(parts[1].toInt() - 1).addDays(parts[0].toInt() - 1);
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString filterText(const Json& v) {
  if (const auto dt = dateTimeOf(v)) return dt->toString();
  return valueText(v);
}

bool matches(const QueryRow& row, const QString& metric, const Json& r, const Json& v, Comparison c) {
  if (metric.endsWith(QLatin1String("tags")) && r.is_array()) return hasTag(row, r, lowerText(v));
  if (const auto dt = dateTimeOf(r)) {
    if (v.is_string()) {
      if (const auto day = filterDay(QString::fromStdString(v.get<std::string>()))) {
        const QDate own = dt->toQDateTime().date();
        return compare(c, own, *day);
      }
    }
  } else if (r.is_number()) {
    bool ok = false;
    const double wanted = valueText(v).trimmed().toDouble(&ok);
    if (!ok) return false;
    return compare(c, r.get<double>(), wanted);
  }
  return compare(c, filterText(r).toLower(), filterText(v).toLower());
}

bool passes(const QueryRow& row, const ui::VadavuvFilter& f) {
  const Json* r = rowValue(row, f.metric);
  if (!r) return false;
  if (f.comparison == Comparison::notEqual && !(f.metric.endsWith(QLatin1String("tags")) && r->is_array())) {
    return std::all_of(f.values.begin(), f.values.end(),
                       [&](const Json& v) { return matches(row, f.metric, *r, v, f.comparison); });
  }
  return std::any_of(f.values.begin(), f.values.end(),
                     [&](const Json& v) { return matches(row, f.metric, *r, v, f.comparison); });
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
    if (k.key() == "domainType" || k.key() == "id") continue;
    const QString key = QString::fromStdString(k.key());
    for (const QString& name : integrations)
      if (key.contains(name)) return true;
  }
  return false;
}

}  // namespace

QueryRows applyFiltersToMaps(QueryRows rows, const std::vector<ui::VadavuvFilter>& filters) {
  if (filters.empty()) return rows;
  QSet<QString> wanted, unwanted;
  std::vector<const ui::VadavuvFilter*> rest;
  for (const auto& f : filters) {
    if (!isIntegrationFilter(f)) {
      rest.push_back(&f);
      continue;
    }
    for (const QString& name : integrationValues(f)) (f.comparison == Comparison::notEqual ? unwanted : wanted) << name;
  }
  QueryRows out;
  out.reserve(rows.size());
  for (QueryRow& row : rows) {
    if (!row.is_object()) continue;
    if (!wanted.isEmpty() || !unwanted.isEmpty()) {
      const auto it = row.find("integration");
      if (it != row.end() && !it->is_string() && !it->is_null()) {
        getLogger().warning(QStringLiteral("applyFiltersToMaps: skipping a row whose integration is ") +
                            QString::fromLatin1(it->type_name()));
        continue;
      }
      if (!wanted.isEmpty() && !fromIntegration(row, wanted)) continue;
      if (!unwanted.isEmpty() && fromIntegration(row, unwanted)) continue;
    }
    const bool ok = std::all_of(rest.begin(), rest.end(), [&](const ui::VadavuvFilter* f) {
      return f->metric.isEmpty() || f->values.empty() || passes(row, *f);
    });
    if (ok) out.push_back(std::move(row));
  }
  return out;
}

QSet<QString> extractIntegrationsFromFilters(const std::vector<ui::VadavuvFilter>& filters) {
  QSet<QString> out;
  for (const auto& f : filters) {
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
    for (const Json& v : f.values)
      if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace vadavuv::core
