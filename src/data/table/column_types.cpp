#include "data/table/column_types.h"

#include "data/table/database_error.h"
#include "data/table/row.h"

namespace vadavuv::db {

namespace {
[[noreturn]] void wrongType(const char* expected, const SqlValue& v) {
  throw DatabaseException(QStringLiteral("Expected %1, got %2").arg(QLatin1String(expected), sqlValueToString(v)));
}
}  // namespace

QString sqlValueToString(const SqlValue& v) {
  return std::visit(
      [](const auto& x) -> QString {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return QStringLiteral("null");
        else if constexpr (std::is_same_v<T, qint64>) return QString::number(x);
        else if constexpr (std::is_same_v<T, double>) return QString::number(x, 'g', 17);
        else if constexpr (std::is_same_v<T, QString>) return x;
        else return QStringLiteral("<%1 bytes>").arg(x.size());
      },
      v);
}

qint64 Integer::fromSql(const SqlValue& v) {
  if (const auto* i = std::get_if<qint64>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return qint64(*d);
  if (const auto* t = std::get_if<QString>(&v)) {
    bool ok = false;
    const qint64 n = t->trimmed().toLongLong(&ok, 10);
    if (ok) return n;
  }
  wrongType("an integer", v);
}

double Real::fromSql(const SqlValue& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<qint64>(&v)) return double(*i);
  wrongType("a real number", v);
}

QString Text::fromSql(const SqlValue& v) {
  if (const auto* s = std::get_if<QString>(&v)) return *s;
  if (const auto* i = std::get_if<qint64>(&v)) return QString::number(*i);
  if (const auto* d = std::get_if<double>(&v)) return QString::number(*d, 'g', 17);
  wrongType("a text", v);
}

QByteArray Blob::fromSql(const SqlValue& v) {
  if (const auto* b = std::get_if<QByteArray>(&v)) return *b;
  if (const auto* s = std::get_if<QString>(&v)) return s->toUtf8();
  wrongType("bytes", v);
}

QDateTime DateTime::fromSql(const SqlValue& v) {
  return QDateTime::fromMSecsSinceEpoch(Integer::fromSql(v) * 1000).toLocalTime();
}

bool Bool::fromSql(const SqlValue& v) { return Integer::fromSql(v) != 0; }

const std::vector<QString>& Row::noNames() {
  static const std::vector<QString> none;
  return none;
}

namespace {

// "prefix.name", or the bare name when the prefix is empty.
template <class Name>
bool isColumn(QStringView column, QStringView prefix, Name name) {
  if (prefix.isEmpty()) return column == name;
  return column.size() == prefix.size() + 1 + name.size() && column.startsWith(prefix) &&
         column.at(prefix.size()) == QLatin1Char('.') && column.mid(prefix.size() + 1) == name;
}

// The first column of the row under "prefix.name".
template <class Name>
const SqlValue* firstColumn(const std::vector<QString>& names, const std::vector<SqlValue>& values, QStringView prefix,
                            Name name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (isColumn(names[i], prefix, name)) return &values[i];
  return nullptr;
}

constexpr std::size_t kSearched = static_cast<std::size_t>(-1);

}  // namespace

const SqlValue* Row::find(QStringView name) const { return firstColumn(names(), values_, {}, name); }

const SqlValue* Row::find(QStringView prefix, QStringView name) const {
  return firstColumn(names(), values_, prefix, name);
}

const SqlValue* Row::findNext(QStringView prefix, QLatin1String name, std::size_t& next) const {
  const auto& names = this->names();
  if (next < names.size() && isColumn(names[next], prefix, name)) return &values_[next++];
  next = kSearched;
  return firstColumn(names, values_, prefix, name);
}

SqlValue Row::value(QStringView name) const {
  const auto* v = find(name);
  return v ? *v : SqlValue{};
}

}  // namespace vadavuv::db
