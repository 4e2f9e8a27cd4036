/*
 * Lines up the rows of several chart series by bucket and computes Pearson's r for each ordered
 * pair of series. Data flows from prepareDataForCorrelation through CorrelationInputData into
 * calculateCorrelationMatrix, whose result is looked up by name or written as JSON. Gaps travel as
 * NaN through the alignment and are left out pair by pair in the calculation. The display name is
 * the key throughout, so of two series with the same name the later one's values replace the
 * earlier one's.
 */
#include "common_components/graph/correlation_calculator.h"

#include "utils/numbers.h"
#include "widget_spec/enum_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::ui::components {

namespace {

// The order is the precedence: a row holding both "date" and "category" is bucketed by "date".
const char* const kBucketKeys[] = {"date", "week", "month", "time", "category"};

bool isBucketKey(const std::string& key) {
  return std::any_of(std::begin(kBucketKeys), std::end(kBucketKeys), [&](const char* b) { return key == b; });
}

std::optional<std::string> bucketKeyOf(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  for (const char* key : kBucketKeys) {
    if (row.contains(key)) return std::string(key);
  }
  return std::nullopt;
}

// The preferred key wins whenever it is present, even if its value is null. Otherwise the first
// numeric field that is no bucket key is taken, in the object's iteration order.
std::optional<std::string> valueKeyOf(const Json& row, const ui::VadavuvVariable& v) {
  if (!row.is_object()) return std::nullopt;
  const std::string preferred = (v.metric + "." + ui::enumName(v.calculationType)).toStdString();
  if (row.contains(preferred)) return preferred;
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (it->is_number() && !isBucketKey(it.key())) return it.key();
  }
  return std::nullopt;
}

// Buckets: dates are epoch milliseconds and order as numbers, texts by code units, anything else
// by its text form.
bool bucketLess(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() < b.get<double>();
  if (a.is_string() && b.is_string()) {
    return QString::fromStdString(a.get<std::string>()) < QString::fromStdString(b.get<std::string>());
  }
  // Reached when the two kinds differ. The number 10 against the text "9" compares as text, so 10
  // comes first.
  const auto text = [](const Json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
  };
  return text(a) < text(b);
}

// NaN stands for a missing or non-numeric value, which keeps the later values of a series without
// buckets at their row positions.
double numberOr(const Json& row, const std::string& key) {
  const auto it = row.is_object() ? row.find(key) : row.end();
  if (!row.is_object() || it == row.end() || !it->is_number()) return kNaN;
  return it->get<double>();
}

}  // namespace

const std::vector<double>* CorrelationInputData::find(const QString& name) const {
  for (const auto& [n, values] : data) {
    if (n == name) return &values;
  }
  return nullptr;
}

void CorrelationInputData::set(const QString& name, std::vector<double> values) {
  for (auto& [n, v] : data) {
    if (n == name) {
      v = std::move(values);
      return;
    }
  }
  data.emplace_back(name, std::move(values));
}

// An unknown name gives nullopt, while a known pair with too little data gives NaN, so a caller
// has two cases to test.
std::optional<double> CorrelationMatrix::value(const QString& a, const QString& b) const {
  for (const auto& [name, row] : correlationMatrix) {
    if (name != a) continue;
    for (const auto& [other, r] : row) {
      if (other == b) return r;
    }
  }
  return std::nullopt;
}

Json CorrelationMatrix::toJson() const {
  Json out = Json::object();
  for (const auto& [name, row] : correlationMatrix) {
    Json inner = Json::object();
    for (const auto& [other, r] : row) inner[other.toStdString()] = std::isnan(r) ? Json(nullptr) : Json(r);
    out[name.toStdString()] = std::move(inner);
  }
  return out;
}

CorrelationInputData CorrelationCalculator::prepareDataForCorrelation(const SeriesRows& series) {
  struct Keys {
    std::optional<std::string> bucket;
    std::optional<std::string> value;
  };
  // The first row of a series settles the keys for all its rows. An empty series keeps both keys
  // unset and is skipped by the second loop as well.
  std::vector<Keys> keys(series.size());
  std::vector<Json> axis;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const auto& [variable, rows] = series[i];
    if (rows.empty()) continue;
    keys[i] = {bucketKeyOf(rows.front()), valueKeyOf(rows.front(), variable)};
    if (!keys[i].bucket) continue;
    for (const Json& row : rows) {
      const auto it = row.is_object() ? row.find(*keys[i].bucket) : row.end();
      if (!row.is_object() || it == row.end() || it->is_null()) continue;
      if (std::none_of(axis.begin(), axis.end(), [&](const Json& x) { return x == *it; })) axis.push_back(*it);
    }
  }
  // Sorted once all series have contributed, so that one position means the same bucket in each
  // aligned list: buckets {1, 3} and {2, 3} give the axis 1, 2, 3.
  std::stable_sort(axis.begin(), axis.end(), bucketLess);

  CorrelationInputData out;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const auto& [variable, rows] = series[i];
    if (rows.empty() || !keys[i].value) continue;
    std::vector<double> values;
    if (!keys[i].bucket) {
      for (const Json& row : rows) values.push_back(numberOr(row, *keys[i].value));
    } else {
      std::vector<std::pair<Json, double>> byBucket;
      for (const Json& row : rows) {
        if (!row.is_object()) continue;
        const auto x = row.find(*keys[i].bucket);
        const auto y = row.find(*keys[i].value);
        if (x == row.end() || x->is_null() || y == row.end() || !y->is_number()) continue;
        auto hit = std::find_if(byBucket.begin(), byBucket.end(), [&](const auto& p) { return p.first == *x; });
        // When a bucket occurs twice in a series, the later row's value replaces the earlier one.
        if (hit == byBucket.end()) byBucket.emplace_back(*x, y->get<double>());
        else hit->second = y->get<double>();
      }
      values.reserve(axis.size());
      for (const Json& x : axis) {
        auto hit = std::find_if(byBucket.begin(), byBucket.end(), [&](const auto& p) { return p.first == x; });
        // On the axis 1, 2, 3 a series with rows for 1 and 3 yields its value, NaN, its value.
        values.push_back(hit == byBucket.end() ? kNaN : hit->second);
      }
    }
    if (!values.empty()) out.set(getVariableDisplayName(variable), std::move(values));
  }
  return out;
}

CorrelationMatrix CorrelationCalculator::calculateCorrelationMatrix(const CorrelationInputData& input) {
  CorrelationMatrix matrix;
  for (const auto& [a, xs] : input.data) {
    std::vector<std::pair<QString, double>> row;
    // The diagonal is set by name without a calculation, so it is 1.0 even for a constant series.
    for (const auto& [b, ys] : input.data) row.emplace_back(b, a == b ? 1.0 : calculatePearsonCorrelation(xs, ys));
    matrix.correlationMatrix.emplace_back(a, std::move(row));
  }
  return matrix;
}

double CorrelationCalculator::calculatePearsonCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  // Lengths can differ when a series without buckets stands beside aligned ones.
  if (x.empty() || y.empty() || x.size() != y.size()) return kNaN;
  std::vector<std::pair<double, double>> pairs;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::isfinite(x[i]) && std::isfinite(y[i])) pairs.emplace_back(x[i], y[i]);
  }
  // Counted after the gaps are dropped. Two points lie on a line, so their r would be 1 or -1
  // whatever the data, unless one side is constant.
  if (pairs.size() < 3) return kNaN;
  double meanX = 0.0;
  double meanY = 0.0;
  for (const auto& [a, b] : pairs) {
    meanX += a;
    meanY += b;
  }
  meanX /= static_cast<double>(pairs.size());
  meanY /= static_cast<double>(pairs.size());
  double sxy = 0.0;
  double sxx = 0.0;
  double syy = 0.0;
  for (const auto& [a, b] : pairs) {
    sxy += (a - meanX) * (b - meanY);
    sxx += (a - meanX) * (a - meanX);
    syy += (b - meanY) * (b - meanY);
  }
  // For x = 1, 2, 3 and y = 2, 4, 6: sxy = 4, sxx = 2 and syy = 8, so the denominator is 4 and r
  // is 1.
  const double denominator = std::sqrt(sxx * syy);
  if (denominator == 0.0) return kNaN;
  // Rounding can carry the quotient slightly past 1 or -1, hence the clamp.
  return std::clamp(sxy / denominator, -1.0, 1.0);
}

QString getVariableDisplayName(const ui::VadavuvVariable& variable) {
  return variable.name.isEmpty() ? variable.metric : variable.name;
}

}  // namespace vadavuv::ui::components
