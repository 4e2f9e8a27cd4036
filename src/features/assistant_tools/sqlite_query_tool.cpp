/*
 * Runs one reading SQL statement for the assistant and returns its rows as a list of objects keyed
 * by column name. sqliteQueryTool checks the arguments and sends the work off its thread, where a
 * read-only connection is opened and runStatement does the rest. An authorizer decides, while the
 * statement is compiled, what it may touch; a progress handler and checks in the row loop bound
 * its time, rows and size. A text-based look at column names compares the query with a cached
 * schema, but only writes a warning to the log. A failed query gives an error and no partial rows.
 */
#include "features/assistant_tools/sqlite_query_tool.h"

#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "features/assistant_tools/off_thread.h"
#include "features/assistant_tools/tool_support.h"
#include "vadavuv_logger/log_manager.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace vadavuv::assistant_tools {

namespace {

// Expects trimmed text. Whole numbers count so that "order by 1", which names a result position,
// is not taken for a column.
bool isLiteral(const QString& item) {
  if (item.startsWith(QLatin1Char('\'')) || item.startsWith(QLatin1Char('"'))) return true;
  static const QRegularExpression digits(QStringLiteral("^\\d+$"));
  return digits.match(item).hasMatch();
}

bool isExpression(const QString& item) {
  return item.contains(QLatin1Char('+')) || item.contains(QLatin1Char('-')) || item.contains(QLatin1Char('*')) ||
         item.contains(QLatin1Char('/')) || item.contains(QLatin1String("case"));
}

// The parts as written in the query: table may be an alias and is empty for a bare column. quoted
// is the text shown in the warning.
struct ColumnReference {
  QString table;
  QString column;
  QString quoted;
};

// "s.start" gives table s and column start, and "start" gives an empty table. Function calls,
// literals, expressions and names with more than two parts give nothing, so they are left
// unchecked rather than reported.
std::optional<ColumnReference> parseColumnName(const QString& raw) {
  const QString item = raw.trimmed();
  if (item.isEmpty() || (item.contains(QLatin1Char('(')) && item.contains(QLatin1Char(')'))) || isLiteral(item) ||
      isExpression(item))
    return std::nullopt;
  const QStringList parts = item.split(QLatin1Char('.'));
  if (parts.size() == 1) return ColumnReference{QString(), item, item};
  if (parts.size() == 2) return ColumnReference{parts[0], parts[1], item};
  return std::nullopt;
}

// Rows and the schema of the store, read on a worker with one read-only connection.
struct QueryOutcome {
  // Starts false and is set only after the last row, so a throw or an early return reads as a
  // failure.
  bool ok = false;
  Json rows = Json::array();
  QString error;
};

// Shared with SQLite through a raw pointer while the statement runs. reached records that the
// progress handler stopped it, because SQLite's own code only says that it was interrupted.
struct Deadline {
  std::function<std::chrono::nanoseconds()> clock;
  std::chrono::nanoseconds at{};
  bool reached = false;
};

int progress(void* p) {
  auto* d = static_cast<Deadline*>(p);
  if (d->clock() >= d->at) {
    d->reached = true;
    return 1;
  }
  return 0;
}

bool readPragmaAllowed(const char* name, const char* argument) {
  static const std::set<std::string> withTable = {"table_info", "table_xinfo", "index_list", "index_info",
                                                  "index_xinfo", "foreign_key_list", "table_list"};
  static const std::set<std::string> plain = {"table_list", "database_list", "user_version", "schema_version",
                                              "page_count", "page_size", "freelist_count", "encoding", "application_id",
                                              "collation_list", "function_list", "pragma_list", "compile_options",
                                              "data_version", "foreign_keys", "journal_mode"};
  if (!name) return false;
  std::string n(name);
  for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (argument) return withTable.count(n) > 0;
  return plain.count(n) > 0 || withTable.count(n) > 0;
}

// The functions a read needs: SQLite's own scalar, aggregate, window, date, mathematical, JSON
// and full-text functions. Others are refused (fts3_tokenizer hands out and replaces a pointer
// inside the library; load_extension loads code).
bool readFunctionAllowed(const char* name) {
  static const std::set<std::string> allowed = {
      // scalar
      "abs", "char", "coalesce", "format", "glob", "hex", "ifnull", "iif", "instr", "length", "like", "likelihood",
      "likely", "lower", "ltrim", "max", "min", "nullif", "printf", "quote", "random", "randomblob", "replace", "round",
      "rtrim", "sign", "soundex", "substr", "substring", "trim", "typeof", "unicode", "unlikely", "upper", "zeroblob",
      "sqlite_version", "sqlite_source_id", "sqlite_offset", "octet_length", "concat", "concat_ws", "unhex",
      // aggregate
      "avg", "count", "group_concat", "string_agg", "sum", "total",
      // window
      "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value",
      "last_value", "nth_value",
      // date and time
      "date", "time", "datetime", "julianday", "unixepoch", "strftime", "timediff",
      // mathematics
      "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees", "exp",
      "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sinh", "sqrt", "tan",
      "tanh", "trunc",
      // JSON (the operators -> and ->> are functions of these names)
      "json", "json_array", "json_array_length", "json_extract", "json_insert", "json_object", "json_patch",
      "json_remove", "json_replace", "json_set", "json_type", "json_valid", "json_quote", "json_group_array",
      "json_group_object", "json_each", "json_tree", "->", "->>",
      // full-text search
      "match", "snippet", "highlight", "offsets", "matchinfo", "bm25", "optimize"};
  if (!name) return false;
  std::string n(name);
  for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return allowed.count(n) > 0;
}

// What the authorizer refused, for the tool's message.
struct Refusal {
  QString function;
};

// Reads only: selects, reads, the functions a read needs, recursive CTEs and reading pragmas.
int authorize(void* refusal, int action, const char* a, const char* b, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (readFunctionAllowed(b)) return SQLITE_OK;
      if (refusal && static_cast<Refusal*>(refusal)->function.isEmpty())
        static_cast<Refusal*>(refusal)->function = QString::fromUtf8(b ? b : "");
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      return readPragmaAllowed(a, b) ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_DENY;
  }
}

// What a column's value adds to the result's size, read from SQLite before anything is copied:
// a blob becomes a list of numbers, about four characters a byte.
std::size_t columnCost(sqlite3_stmt* st, int i) {
  // Must follow the same cases as columnValue, whose copies it prices. A blob of 1 MiB counts as 4
  // MiB, and NULL as the 4 letters of null.
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return 8;
    case SQLITE_TEXT: return static_cast<std::size_t>(sqlite3_column_bytes(st, i));
    case SQLITE_BLOB: return static_cast<std::size_t>(sqlite3_column_bytes(st, i)) * 4;
    default: return 4;
  }
}

Json columnValue(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
      return Json(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
      // The text is fetched before its length, since fetching may convert the value and change the
      // byte count. The length is passed on so that a text with embedded zero bytes stays whole.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      const int n = sqlite3_column_bytes(st, i);
      return Json(std::string(t ? t : "", static_cast<std::size_t>(n)));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
      const int n = sqlite3_column_bytes(st, i);
      Json list = Json::array();
      auto& items = list.get_ref<Json::array_t&>();
      items.reserve(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) items.emplace_back(static_cast<int>(p[k]));
      return list;
    }
    default:
      return Json();
  }
}

QString sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20)) return QStringLiteral("%1 MB").arg(bytes >> 20);
  return QStringLiteral("%1 bytes").arg(bytes);
}

// index starts at 1. SQLITE_TRANSIENT makes SQLite copy the text, which the default case needs
// because its string ends with the function. That case binds lists and objects as JSON text: [1,2]
// arrives as "[1,2]".
bool bindValue(sqlite3_stmt* st, int index, const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return sqlite3_bind_null(st, index) == SQLITE_OK;
    case Json::value_t::boolean: return sqlite3_bind_int64(st, index, v.get<bool>() ? 1 : 0) == SQLITE_OK;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return sqlite3_bind_int64(st, index, v.get<std::int64_t>()) == SQLITE_OK;
    case Json::value_t::number_float: return sqlite3_bind_double(st, index, v.get<double>()) == SQLITE_OK;
    case Json::value_t::string: {
      const std::string& t = v.get_ref<const std::string&>();
      return sqlite3_bind_text64(st, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    default: {
      const std::string t = v.dump();
      return sqlite3_bind_text64(st, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
  }
}

DatabaseSchema readSchema(sqlite3* db) {
  DatabaseSchema schema;
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table'";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return schema;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const auto* c = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (t && c) schema.tables[QString::fromUtf8(t).toLower()].insert(QString::fromUtf8(c).toLower());
  }
  sqlite3_finalize(st);
  return schema;
}

// The schema of each store file, read once per process.
const DatabaseSchema& cachedSchema(const QString& path, sqlite3* db) {
  // The lock is held during the read too, so two first queries on a file do not both read it. The
  // returned reference stays valid after the unlock because map nodes do not move and no entry is
  // removed. A table added later in the process is not seen.
  static std::mutex mutex;
  static std::map<QString, DatabaseSchema> byPath;
  std::lock_guard lock(mutex);
  auto it = byPath.find(path);
  if (it == byPath.end()) {
    it = byPath.emplace(path, readSchema(db)).first;
    getLogger().debug(QStringLiteral("Loaded schema for %1 tables").arg(it->second.tables.size()));
  }
  return it->second;
}

// Prepares, checks and steps the statement; each return after the prepare goes through finish
// first. That matters because the authorizer and the progress handler hold pointers to refusal and
// deadline, which end with this function.
QueryOutcome runStatement(db::SqliteConnection& connection, const QString& sql, const Json& parameters,
                          bool validate, const SqlQueryLimits& limits) {
  QueryOutcome out;
  sqlite3* db = connection.handle();
  if (validate) {
    // Comes before the authorizer is set and the deadline starts, so reading the schema is neither
    // filtered nor timed.
    const QStringList problems = cachedSchema(connection.path(), db).validateColumnReferences(sql);
    if (!problems.isEmpty())
      getLogger().warning(QStringLiteral("Invalid column references found:\n") + problems.join(QLatin1Char('\n')));
  }
  // The two-argument fts3_tokenizer sets a tokenizer from a pointer: off on this connection
  // whatever the authorizer lets through.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  Refusal refusal;
  sqlite3_set_authorizer(db, authorize, &refusal);
  Deadline deadline;
  deadline.clock = limits.clock ? limits.clock
                                : [] { return std::chrono::steady_clock::now().time_since_epoch(); };
  deadline.at = deadline.clock() + std::chrono::duration_cast<std::chrono::nanoseconds>(limits.timeout);
  // The handler runs about every 1000 virtual machine instructions: a smaller number would stop a
  // slow query sooner but read the clock more often. A non-zero return from it makes sqlite3_step
  // fail.
  sqlite3_progress_handler(db, 1000, progress, &deadline);
  // text has to outlive the prepare, because tail points into it.
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st, &tail);
  auto finish = [&] {
    sqlite3_finalize(st);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
  };
  if (rc != SQLITE_OK) {
    // Read before finish, as later calls on the connection may replace its message.
    out.error = QString::fromUtf8(sqlite3_errmsg(db));
    if (!refusal.function.isEmpty()) {
      out.error = QStringLiteral("The SQL function %1 is not allowed; only functions that read and compute are: ").arg(refusal.function) + out.error;
    } else if (rc == SQLITE_AUTH) {
      out.error = QStringLiteral("The statement would change the database or reach outside it: ") + out.error;
    }
    finish();
    return out;
  }
  // Blank text or a lone comment compiles without error but gives no statement.
  if (!st) {
    out.error = QStringLiteral("The statement is empty");
    finish();
    return out;
  }
  // Whatever follows the first statement must be blanks or comments.
  if (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    // SQLite is left to judge the rest: it yields no statement for blanks and comments, as in
    // "select 1; -- done". A second statement, or text that does not compile, counts as another.
    const int nextRc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    const bool another = nextRc != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    if (another) {
      out.error = QStringLiteral("Only one statement is allowed; remove what follows the first \";\"");
      finish();
      return out;
    }
  }
  if (!sqlite3_stmt_readonly(st)) {
    out.error = QStringLiteral("Only statements that read are allowed");
    finish();
    return out;
  }
  const int expected = sqlite3_bind_parameter_count(st);
  const int given = parameters.is_array() ? static_cast<int>(parameters.size()) : 0;
  // Positional: the first value goes to the first parameter. Surplus values are ignored, and
  // parameters without a value stay NULL.
  for (int i = 0; i < given && i < expected; ++i) bindValue(st, i + 1, parameters[static_cast<std::size_t>(i)]);
  const int columns = sqlite3_column_count(st);
  std::vector<std::string> names;
  for (int i = 0; i < columns; ++i) names.emplace_back(sqlite3_column_name(st, i) ? sqlite3_column_name(st, i) : "");
  std::size_t bytes = 0;
  while (true) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      if (deadline.reached)
        out.error = QStringLiteral("Query stopped: time limit of %1 s reached").arg(limits.timeout.count() / 1000.0);
      else
        out.error = QString::fromUtf8(sqlite3_errmsg(db));
      finish();
      out.rows = Json::array();
      return out;
    }
    // Tested once a further row has arrived, so a result of exactly maxRows rows passes and only
    // the next row stops the query.
    if (out.rows.size() >= limits.maxRows) {
      out.error = QStringLiteral("Query stopped: more than %1 rows; narrow it or add a LIMIT").arg(limits.maxRows);
      out.rows = Json::array();
      finish();
      return out;
    }
    // Copying rows is past the statement's own checks: the deadline is read here too.
    if (deadline.clock() >= deadline.at) {
      out.error = QStringLiteral("Query stopped: time limit of %1 s reached").arg(limits.timeout.count() / 1000.0);
      out.rows = Json::array();
      finish();
      return out;
    }
    Json row = Json::object();
    for (int i = 0; i < columns; ++i) {
      // The name counts in each row, since each row object repeats it: an integer column "id"
      // costs 2 + 8 = 10 a row.
      const std::string& name = names[static_cast<std::size_t>(i)];
      // Sized before it is copied: one value may be far larger than the whole result may be.
      const std::size_t cost = name.size() + columnCost(st, i);
      if (bytes + cost > limits.maxBytes) {
        // If cost alone is over the limit, a LIMIT would not help, so the second message names the
        // column and the row instead.
        out.error = cost <= limits.maxBytes
                        ? QStringLiteral("Query stopped: the result is larger than %1; narrow it or add a LIMIT").arg(sizeText(limits.maxBytes))
                        : QStringLiteral("Query stopped: the value of column \"%1\" in row %2 is larger than the %3 a whole result may "
                                         "take; leave the column out or take a part of it (substr)")
                              .arg(QString::fromStdString(name))
                              .arg(out.rows.size() + 1)
                              .arg(sizeText(limits.maxBytes));
        out.rows = Json::array();
        finish();
        return out;
      }
      bytes += cost;
      // Two columns with the same name share one key, so the later value replaces the earlier,
      // though both were counted.
      row[name] = columnValue(st, i);
    }
    out.rows.push_back(std::move(row));
  }
  finish();
  out.ok = true;
  return out;
}

}  // namespace

bool DatabaseSchema::hasColumn(const QString& table, const QString& column) const {
  const auto it = tables.find(table.toLower());
  return it != tables.end() && it->second.count(column.toLower()) > 0;
}

// Collects tables, aliases and column references from the text with regular expressions, then
// looks the references up. It uses the first match of SELECT, FROM, WHERE and ORDER BY but every
// JOIN. An empty schema gives no problems, since nothing could be told from it.
QStringList DatabaseSchema::validateColumnReferences(const QString& sql) const {
  QStringList problems;
  if (tables.empty()) return problems;
  QString text = sql.toLower();
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  // Line breaks have to go: the dot in the patterns below does not match them, and the where and
  // order by patterns expect a space before the next keyword.
  text.replace(blanks, QStringLiteral(" "));
  text = text.trimmed();

  std::set<QString> names;
  std::map<QString, QString> aliases;
  auto addTable = [&](const QRegularExpressionMatch& m) {
    names.insert(m.captured(1));
    if (!m.captured(2).isEmpty() && m.captured(2) != m.captured(1)) aliases[m.captured(2)] = m.captured(1);
  };
  static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"));
  static const QRegularExpression join(QStringLiteral("\\bjoin\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"));
  if (const auto m = from.match(text); m.hasMatch()) addTable(m);
  for (auto it = join.globalMatch(text); it.hasNext();) addTable(it.next());

  std::vector<ColumnReference> refs;
  static const QRegularExpression select(QStringLiteral("\\bselect\\s+(.*?)\\s+from"));
  if (const auto m = select.match(text); m.hasMatch() && m.captured(1) != QLatin1String("*")) {
    const QString list = m.captured(1);
    int depth = 0;
    QString item;
    QStringList items;
    for (const QChar c : list) {
      // Commas inside parentheses do not split: "max(a, b), c" gives the items "max(a, b)" and
      // "c", and the first is then skipped as a function call.
      if (c == QLatin1Char('(')) ++depth;
      if (c == QLatin1Char(')')) --depth;
      if (c == QLatin1Char(',') && depth == 0) {
        items << item;
        item.clear();
      } else {
        item += c;
      }
    }
    items << item;
    for (const QString& raw : items) {
      const QString t = raw.trimmed();
      if (t.isEmpty() || t == QLatin1String("*")) continue;
      if (auto r = parseColumnName(t)) refs.push_back(*r);
    }
  }
  static const QRegularExpression where(QStringLiteral("\\bwhere\\s+(.*?)(?: group\\s+by| order\\s+by| limit|$)"));
  if (const auto m = where.match(text); m.hasMatch()) {
    static const QRegularExpression cond(QStringLiteral("\\b(?:(\\w+)\\.)?(\\w+)\\s*(?:[=<>!]+|is|in|like|between)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = cond.globalMatch(m.captured(1)); it.hasNext();) {
      const auto c = it.next();
      // For "s.id = 5" the groups are s and id, and quoted becomes "s.id =".
      refs.push_back(ColumnReference{c.captured(1), c.captured(2), c.captured(0)});
    }
  }
  static const QRegularExpression order(QStringLiteral("\\border\\s+by\\s+(.*?)(?: limit|$)"));
  if (const auto m = order.match(text); m.hasMatch()) {
    static const QRegularExpression direction(QStringLiteral("\\s+(asc|desc)$"), QRegularExpression::CaseInsensitiveOption);
    for (QString item : m.captured(1).split(QLatin1Char(','))) {
      item = item.trimmed().remove(direction);
      if (auto r = parseColumnName(item)) refs.push_back(*r);
    }
  }
  for (const auto& r : refs) {
    bool valid = false;
    if (r.table.isEmpty()) {
      // A bare column is accepted if one of the collected tables has it; a qualified one is
      // checked only against its own table, after its alias is resolved.
      for (const auto& t : names) valid = valid || hasColumn(t, r.column);
    } else {
      const auto a = aliases.find(r.table);
      valid = hasColumn(a != aliases.end() ? a->second : r.table, r.column);
    }
    if (!valid) problems << QStringLiteral("Column not found: ") + r.quoted;
  }
  return problems;
}

assistant::AsyncAgentTool sqliteQueryTool(std::shared_ptr<AssistantToolServices> services, SqlQueryLimits limits) {
  return [services, limits](const Json& arguments, assistant::ToolDone done) {
    const Json& sqlValue = arg(arguments, "sql");
    const Json& parametersValue = arg(arguments, "parameters");
    // Copies the arguments because it may run after the tool call has returned. An sql that is not
    // a text is reported as an empty one, and parameters that are not a list as an empty list.
    auto failure = [arguments](const QString& error) {
      getLogger().error(QStringLiteral("Error executing SQLite query"), error);
      return Json{{"success", false},
                  {"error", s(error)},
                  {"metadata",
                   {{"query", arg(arguments, "sql").is_string() ? arg(arguments, "sql") : Json("")},
                    {"parameters", arg(arguments, "parameters").is_array() ? arg(arguments, "parameters") : Json::array()},
                    {"executedAt", s(DateTime::now().toIso8601String())}}}};
    };
    QString sql;
    Json parameters = Json::array();
    bool validate = true;
    try {
      const auto text = optionalText(arguments, "sql");
      if (!text) throw ToolTypeError("\"sql\" must be a text");
      sql = *text;
      if (const Json* list = optionalList(arguments, "parameters")) parameters = *list;
      validate = !optionalBool(arguments, "skipValidation").value_or(false);
      if (sql.isEmpty()) throw ToolArgumentError(QStringLiteral("SQL query cannot be empty"));
      const QString head = sql.trimmed().toUpper();
      // A first filter on the opening word. It can't tell a WITH that leads into an INSERT; the
      // authorizer refuses that later. Text of blanks alone fails here too, as the test above
      // looks at the untrimmed query.
      if (!head.startsWith(QLatin1String("SELECT")) && !head.startsWith(QLatin1String("WITH")) &&
          !head.startsWith(QLatin1String("PRAGMA")))
        throw ToolArgumentError(QStringLiteral("Only SELECT, WITH, and PRAGMA queries are allowed"));
    } catch (const std::exception& e) {
      done(assistant::ToolReply::of(failure(errorText(e))));
      return;
    }
    (void)sqlValue;
    (void)parametersValue;
    getLogger().debug(QStringLiteral("Executing SQLite query: %1 with parameters: %2").arg(sql, QString::fromStdString(parameters.dump())));
    // Shared by the two callbacks below: the first fills it and the second turns it into the
    // reply. A throw while opening or querying leaves ok false with the error text, so it reaches
    // done the same way as a refused statement.
    auto outcome = std::make_shared<QueryOutcome>();
    // The connection opens on the worker too: opening reads the file.
    std::shared_ptr<const AssistantToolServices> worker = AssistantToolServices::forWorker(services);
    runOffThread(
        [outcome, worker, sql, parameters, validate, limits] {
          try {
            const std::unique_ptr<db::SqliteConnection> connection = worker->requireDatabase().openReadOnlyConnection();
            *outcome = runStatement(*connection, sql, parameters, validate, limits);
          } catch (const std::exception& e) {
            outcome->error = errorText(e);
          }
        },
        [outcome, done, failure]() mutable {
          if (!outcome->ok) {
            done(assistant::ToolReply::of(failure(outcome->error)));
            return;
          }
          // Counted before the rows are moved into the reply, which empties outcome->rows.
          getLogger().debug(QStringLiteral("SQLite query returned %1 rows").arg(outcome->rows.size()));
          done(assistant::ToolReply::of(Json{{"success", true}, {"data", std::move(outcome->rows)}}));
        });
  };
}

}  // namespace vadavuv::assistant_tools
