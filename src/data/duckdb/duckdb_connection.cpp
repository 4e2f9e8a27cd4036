/*
 * Runs SQL and bulk appends on one DuckDB connection and converts between DuckDB's C types and the
 * program's own values. Statements, queries and appends go through onWorker, which runs them on
 * the worker, checks that the connection is still open and has error texts examined for file
 * damage. Query results end in streamResult, which shows them chunk by chunk to a visitor through
 * one reused DuckChunk view; fetchAll is such a visitor and copies the cells out. Appends travel
 * row by row through appendAll or as raw column blocks through appendColumns.
 */
#include "data/duckdb/duckdb_connection.h"

#include "data/database/damage_reports.h"
#include "data/duckdb/duckdb_damage.h"
#include "data/duckdb/duckdb_worker.h"

#include <duckdb.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace vadavuv::duck {

namespace {

duckdb_connection raw(void* p) { return static_cast<duckdb_connection>(p); }

std::string utf8(const QString& s) { return s.toStdString(); }

// Takes over a failed result. The message belongs to the result, so it is copied before the result
// is destroyed.
[[noreturn]] void raiseResult(duckdb_result& result) {
  const char* msg = duckdb_result_error(&result);
  std::string text = msg ? msg : "unknown DuckDB error";
  duckdb_destroy_result(&result);
  throw DuckDBError(text);
}

// Divides by ten once per decimal place: 12345 at scale 2 becomes 1234.5, then 123.45. Digits
// beyond the precision of a double are lost.
double decimalToDouble(int64_t unscaled, uint8_t scale) {
  double d = static_cast<double>(unscaled);
  for (uint8_t i = 0; i < scale; ++i) d /= 10.0;
  return d;
}

// Narrows a 128-bit integer. Upper 0 with lower 5 fits as 5, and upper -1 with all lower bits set
// fits as -1; upper 0 with lower 2^63 does not fit, since it would read as negative. The returned
// number counts only when `fits` is true.
int64_t hugeToInt(const duckdb_hugeint& h, bool* fits) {
  // Fits in int64 when the upper word is the sign extension of the lower word.
  const int64_t lower = static_cast<int64_t>(h.lower);
  *fits = (h.upper == 0 && lower >= 0) || (h.upper == -1 && lower < 0);
  return lower;
}

// Folds the column types into the few kinds a DuckValue has: integers become int64, floating-point
// and decimal numbers double, dates and timestamps microseconds. The caller has to rule out NULL
// first, because the data behind a NULL cell is undefined. `logical` is needed for decimals alone.
DuckValue readCell(duckdb_type type, duckdb_logical_type logical, void* data, idx_t row) {
  switch (type) {
    case DUCKDB_TYPE_BOOLEAN: return static_cast<bool*>(data)[row];
    case DUCKDB_TYPE_TINYINT: return static_cast<int64_t>(static_cast<int8_t*>(data)[row]);
    case DUCKDB_TYPE_SMALLINT: return static_cast<int64_t>(static_cast<int16_t*>(data)[row]);
    case DUCKDB_TYPE_INTEGER: return static_cast<int64_t>(static_cast<int32_t*>(data)[row]);
    case DUCKDB_TYPE_BIGINT: return static_cast<int64_t*>(data)[row];
    case DUCKDB_TYPE_UTINYINT: return static_cast<int64_t>(static_cast<uint8_t*>(data)[row]);
    case DUCKDB_TYPE_USMALLINT: return static_cast<int64_t>(static_cast<uint16_t*>(data)[row]);
    case DUCKDB_TYPE_UINTEGER: return static_cast<int64_t>(static_cast<uint32_t*>(data)[row]);
    case DUCKDB_TYPE_UBIGINT: {
      const uint64_t v = static_cast<uint64_t*>(data)[row];
      // Values above the int64 range come back as double, so one column can yield both kinds.
      if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<double>(v);
      return static_cast<int64_t>(v);
    }
    case DUCKDB_TYPE_FLOAT: return static_cast<double>(static_cast<float*>(data)[row]);
    case DUCKDB_TYPE_DOUBLE: return static_cast<double*>(data)[row];
    case DUCKDB_TYPE_VARCHAR: {
      auto* s = &static_cast<duckdb_string_t*>(data)[row];
      // The text is copied, so the value outlives the chunk it came from.
      return QString::fromUtf8(duckdb_string_t_data(s), static_cast<qsizetype>(duckdb_string_t_length(*s)));
    }
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_TZ: return DuckTimestamp{static_cast<duckdb_timestamp*>(data)[row].micros};
    case DUCKDB_TYPE_TIMESTAMP_S: return DuckTimestamp{static_cast<int64_t*>(data)[row] * 1000000};
    case DUCKDB_TYPE_TIMESTAMP_MS: return DuckTimestamp{static_cast<int64_t*>(data)[row] * 1000};
    // The division cuts toward zero: 1999 ns gives 1 and -1999 ns gives -1.
    case DUCKDB_TYPE_TIMESTAMP_NS: return DuckTimestamp{static_cast<int64_t*>(data)[row] / 1000};
    case DUCKDB_TYPE_DATE:
      // A date becomes its midnight, counted from 1970-01-01: day 1 gives 86,400,000,000. The day
      // is widened to 64 bits first because that product is already beyond 32 bits.
      return DuckTimestamp{static_cast<int64_t>(static_cast<duckdb_date*>(data)[row].days) * 86400LL * 1000000LL};
    case DUCKDB_TYPE_HUGEINT: {
      const auto& h = static_cast<duckdb_hugeint*>(data)[row];
      bool fits = false;
      const int64_t v = hugeToInt(h, &fits);
      if (fits) return v;
      return duckdb_hugeint_to_double(h);
    }
    case DUCKDB_TYPE_DECIMAL: {
      const uint8_t scale = duckdb_decimal_scale(logical);
      // DuckDB stores a decimal as an integer whose width depends on the declared precision, so
      // the internal type decides how the cell is read and the scale then places the point.
      switch (duckdb_decimal_internal_type(logical)) {
        case DUCKDB_TYPE_SMALLINT: return decimalToDouble(static_cast<int16_t*>(data)[row], scale);
        case DUCKDB_TYPE_INTEGER: return decimalToDouble(static_cast<int32_t*>(data)[row], scale);
        case DUCKDB_TYPE_BIGINT: return decimalToDouble(static_cast<int64_t*>(data)[row], scale);
        case DUCKDB_TYPE_HUGEINT: {
          double d = duckdb_hugeint_to_double(static_cast<duckdb_hugeint*>(data)[row]);
          for (uint8_t i = 0; i < scale; ++i) d /= 10.0;
          return d;
        }
        default: break;
      }
      break;
    }
    default: break;
  }
  // A type without a case raises instead of yielding a NULL that would pass for a missing value.
  throw DuckDBError("Unsupported DuckDB result column type " + std::to_string(static_cast<int>(type)));
}

// DuckDB counts parameters from 1, so params[0] fills $1. The statement stays the caller's to
// destroy, also when this raises.
void bindAll(duckdb_prepared_statement stmt, const std::vector<DuckValue>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    const idx_t index = i + 1;
    const DuckValue& v = params[i];
    duckdb_state st = DuckDBSuccess;
    if (isNull(v)) {
      st = duckdb_bind_null(stmt, index);
    } else if (auto b = std::get_if<bool>(&v)) {
      st = duckdb_bind_boolean(stmt, index, *b);
    } else if (auto n = std::get_if<int64_t>(&v)) {
      st = duckdb_bind_int64(stmt, index, *n);
    } else if (auto d = std::get_if<double>(&v)) {
      // NaN and infinities become NULL. appendValue keeps the same rule, so a number is stored
      // alike whether it is bound or appended.
      st = std::isfinite(*d) ? duckdb_bind_double(stmt, index, *d) : duckdb_bind_null(stmt, index);
    } else if (auto s = std::get_if<QString>(&v)) {
      const QByteArray bytes = s->toUtf8();
      // The explicit length lets a text with a zero character inside go through whole.
      st = duckdb_bind_varchar_length(stmt, index, bytes.constData(), static_cast<idx_t>(bytes.size()));
    } else if (auto t = std::get_if<DuckTimestamp>(&v)) {
      st = duckdb_bind_timestamp(stmt, index, duckdb_timestamp{t->micros});
    }
    if (st != DuckDBSuccess) {
      const char* msg = duckdb_prepare_error(stmt);
      throw DuckDBError(std::string("Failed to bind parameter ") + std::to_string(index) + ": " +
                        (msg ? msg : "unknown error"));
    }
  }
}

// Prepares, binds and runs one statement. On success the caller owns the returned result and has
// to destroy it or pass it to streamResult.
duckdb_result runPrepared(duckdb_connection conn, const QString& sql, const std::vector<DuckValue>& params) {
  duckdb_prepared_statement stmt = nullptr;
  const std::string text = utf8(sql);
  if (duckdb_prepare(conn, text.c_str(), &stmt) != DuckDBSuccess) {
    // A failed prepare still leaves a statement that holds the message, so the text is copied
    // before the statement is destroyed.
    const char* msg = duckdb_prepare_error(stmt);
    std::string error = msg ? msg : "unknown error";
    duckdb_destroy_prepare(&stmt);
    throw DuckDBError(error);
  }
  duckdb_result result;
  try {
    bindAll(stmt, params);
  } catch (...) {
    duckdb_destroy_prepare(&stmt);
    throw;
  }
  const duckdb_state st = duckdb_execute_prepared(stmt, &result);
  // Released before the status is looked at, because raiseResult does not return.
  duckdb_destroy_prepare(&stmt);
  if (st != DuckDBSuccess) raiseResult(result);
  return result;
}

duckdb_state appendValue(duckdb_appender app, const DuckValue& v) {
  if (isNull(v)) return duckdb_append_null(app);
  if (auto b = std::get_if<bool>(&v)) return duckdb_append_bool(app, *b);
  if (auto n = std::get_if<int64_t>(&v)) return duckdb_append_int64(app, *n);
  if (auto d = std::get_if<double>(&v)) return std::isfinite(*d) ? duckdb_append_double(app, *d) : duckdb_append_null(app);
  if (auto s = std::get_if<QString>(&v)) {
    const QByteArray bytes = s->toUtf8();
    return duckdb_append_varchar_length(app, bytes.constData(), static_cast<idx_t>(bytes.size()));
  }
  if (auto t = std::get_if<DuckTimestamp>(&v)) return duckdb_append_timestamp(app, duckdb_timestamp{t->micros});
  return duckdb_append_null(app);
}

// Copies the error text, then destroys the appender, which also sets the caller's handle to null.
// ChunkAppend's destructor relies on that null to avoid destroying it twice. Without an appender
// the fallback text is all there is to report.
[[noreturn]] void raiseAppender(duckdb_appender& app, const char* fallback) {
  if (!app) throw DuckDBError(fallback);
  duckdb_error_data err = duckdb_appender_error_data(app);
  std::string text = fallback;
  if (err) {
    const char* msg = duckdb_error_data_message(err);
    if (msg && *msg) text = msg;
    duckdb_destroy_error_data(&err);
  }
  duckdb_appender_destroy(&app);
  throw DuckDBError(text);
}

// Uses up the appender: it is destroyed after the flush, or by raiseAppender on a failure. Each
// row needs one value per appender column, otherwise ending the row fails.
void appendAll(duckdb_appender& app, const std::vector<DuckRow>& rows) {
  for (const DuckRow& row : rows) {
    for (const DuckValue& v : row) {
      if (appendValue(app, v) != DuckDBSuccess) raiseAppender(app, "Failed to append value");
    }
    if (duckdb_appender_end_row(app) != DuckDBSuccess) raiseAppender(app, "Failed to append row");
  }
  // Rows are buffered, so an error such as a violated constraint may surface only here. The flush
  // comes before the destroy so that its message can still be read from the appender.
  if (duckdb_appender_flush(app) != DuckDBSuccess) raiseAppender(app, "Failed to flush appender");
  duckdb_appender_destroy(&app);
}

duckdb_type toDuckType(DuckColumnType t) {
  switch (t) {
    case DuckColumnType::utinyint: return DUCKDB_TYPE_UTINYINT;
    case DuckColumnType::usmallint: return DUCKDB_TYPE_USMALLINT;
    case DuckColumnType::integer: return DUCKDB_TYPE_INTEGER;
    case DuckColumnType::bigint: return DUCKDB_TYPE_BIGINT;
    case DuckColumnType::real: return DUCKDB_TYPE_FLOAT;
    case DuckColumnType::doubleType: return DUCKDB_TYPE_DOUBLE;
    case DuckColumnType::varchar: return DUCKDB_TYPE_VARCHAR;
    case DuckColumnType::timestamp: return DUCKDB_TYPE_TIMESTAMP;
  }
  return DUCKDB_TYPE_VARCHAR;
}

// Bytes per element for the raw copies in appendColumns, so each width must agree with the type
// that toDuckType picks. Text has no fixed width and raises.
std::size_t valueSize(DuckColumnType t) {
  switch (t) {
    case DuckColumnType::utinyint: return 1;
    case DuckColumnType::usmallint: return 2;
    case DuckColumnType::integer:
    case DuckColumnType::real: return 4;
    case DuckColumnType::bigint:
    case DuckColumnType::doubleType:
    case DuckColumnType::timestamp: return 8;
    case DuckColumnType::varchar: break;
  }
  throw DuckDBError("Text columns cannot be appended column-wise");
}

// The validity of a chunk's first `n` rows from one flag per row; without flags every row is NULL.
// A chunk with every row valid keeps no mask at all, so the database takes its all-valid paths.
void writeValidity(duckdb_vector vec, const std::uint8_t* valid, std::size_t n) {
  if (valid && std::find(valid, valid + n, std::uint8_t{0}) == valid + n) return;
  // The mask may not exist before this call, so its pointer has to be fetched afterwards.
  duckdb_vector_ensure_validity_writable(vec);
  uint64_t* mask = duckdb_vector_get_validity(vec);
  // One word covers 64 rows, lowest bit first. For n = 70 the second word has a count of 6: bits 6
  // to 63 start as 1 and bits 0 to 5 follow the flags. A full word starts from 0 because shifting
  // a 64-bit value by 64 is undefined.
  for (std::size_t w = 0, first = 0; first < n; ++w, first += 64) {
    const std::size_t count = std::min<std::size_t>(64, n - first);
    // Bits past the last row stay valid, as the database leaves them.
    uint64_t bits = count == 64 ? 0 : ~uint64_t{0} << count;
    if (valid)
      for (std::size_t r = 0; r < count; ++r) bits |= uint64_t{valid[first + r] != 0} << r;
    mask[w] = bits;
  }
}

// Frees what a column-wise append created, whichever way it ends.
struct ChunkAppend {
  duckdb_appender app = nullptr;
  std::vector<duckdb_logical_type> types;
  duckdb_data_chunk chunk = nullptr;
  // Each handle is freed only if it is set, so appendColumns can destroy a finished chunk early
  // and clear the field.
  ~ChunkAppend() {
    if (chunk) duckdb_destroy_data_chunk(&chunk);
    for (auto& t : types) duckdb_destroy_logical_type(&t);
    if (app) duckdb_appender_destroy(&app);
  }
  [[noreturn]] void raise(const char* fallback) { raiseAppender(app, fallback); }
};

}  // namespace

// The object owns the raw handle from here on and closes it in disconnect; the shared pointer
// keeps the worker alive until then.
DuckDBConnection::DuckDBConnection(std::shared_ptr<DuckDBWorker> worker, void* rawConnection)
    : worker_(std::move(worker)), connection_(rawConnection) {}

DuckDBConnection::~DuckDBConnection() { disconnect(); }

template <class F>
void DuckDBConnection::onWorker(F&& f) {
  // Callers pass lambdas that capture locals by reference and read them right afterwards, so they
  // depend on run returning only when the job is done.
  worker_->run([&] {
    // Loaded inside the job, not before it, so that a disconnect which ran earlier on the worker
    // is noticed.
    void* current = connection_.load();
    if (!current) throw DuckDBStateError("DuckDB connection not initialized");
    try {
      f(raw(current));
    } catch (const DuckDBError& e) {
      if (!filePath_.isEmpty()) {
        if (auto damage = duckDBDamageOf(filePath_, QString::fromUtf8(e.what()))) db::reportDamage(*damage);
      }
      throw;
    }
  });
}

void DuckDBConnection::setFilePath(const QString& path) { filePath_ = path; }

// Text without parameters goes to duckdb_query, which accepts several statements at once; the
// overload with parameters prepares a single one.
void DuckDBConnection::execute(const QString& sql) {
  onWorker([&](duckdb_connection conn) {
    duckdb_result result;
    const std::string text = utf8(sql);
    if (duckdb_query(conn, text.c_str(), &result) != DuckDBSuccess) raiseResult(result);
    duckdb_destroy_result(&result);
  });
}

void DuckDBConnection::execute(const QString& sql, const std::vector<DuckValue>& params) {
  onWorker([&](duckdb_connection conn) {
    duckdb_result result = runPrepared(conn, sql, params);
    duckdb_destroy_result(&result);
  });
}

DuckResult DuckDBConnection::query(const QString& sql) {
  DuckResult out;
  onWorker([&](duckdb_connection conn) {
    duckdb_result result;
    const std::string text = utf8(sql);
    if (duckdb_query(conn, text.c_str(), &result) != DuckDBSuccess) raiseResult(result);
    // fetchAll destroys the result through streamResult, so nothing is freed here.
    out = fetchAll(&result);
  });
  return out;
}

DuckResult DuckDBConnection::query(const QString& sql, const std::vector<DuckValue>& params) {
  DuckResult out;
  onWorker([&](duckdb_connection conn) {
    duckdb_result result = runPrepared(conn, sql, params);
    out = fetchAll(&result);
  });
  return out;
}

bool DuckChunk::isNull(std::size_t column, std::size_t row) const {
  const Column& c = columns_[column];
  // A null mask means that all rows of this column are valid in the current chunk.
  return c.validity && !duckdb_validity_row_is_valid(c.validity, row);
}

DuckValue DuckChunk::cell(std::size_t column, std::size_t row) const {
  if (isNull(column, row)) return std::monostate{};
  const Column& c = columns_[column];
  return readCell(static_cast<duckdb_type>(c.type), static_cast<duckdb_logical_type>(c.logical), c.data, row);
}

std::optional<double> DuckChunk::real(std::size_t column, std::size_t row) const {
  if (isNull(column, row)) return std::nullopt;
  const Column& c = columns_[column];
  // The stored sample types first, without a detour through a cell value.
  switch (static_cast<duckdb_type>(c.type)) {
    case DUCKDB_TYPE_DOUBLE: return static_cast<const double*>(c.data)[row];
    case DUCKDB_TYPE_FLOAT: return static_cast<double>(static_cast<const float*>(c.data)[row]);
    case DUCKDB_TYPE_INTEGER: return static_cast<double>(static_cast<const int32_t*>(c.data)[row]);
    // Integers beyond 2^53 may be rounded, as a double cannot hold all of them.
    case DUCKDB_TYPE_BIGINT: return static_cast<double>(static_cast<const int64_t*>(c.data)[row]);
    case DUCKDB_TYPE_USMALLINT: return static_cast<double>(static_cast<const uint16_t*>(c.data)[row]);
    case DUCKDB_TYPE_UTINYINT: return static_cast<double>(static_cast<const uint8_t*>(c.data)[row]);
    default: return toDouble(cell(column, row));
  }
}

std::optional<int64_t> DuckChunk::integer(std::size_t column, std::size_t row) const {
  if (isNull(column, row)) return std::nullopt;
  const Column& c = columns_[column];
  switch (static_cast<duckdb_type>(c.type)) {
    case DUCKDB_TYPE_INTEGER: return static_cast<int64_t>(static_cast<const int32_t*>(c.data)[row]);
    case DUCKDB_TYPE_BIGINT: return static_cast<const int64_t*>(c.data)[row];
    case DUCKDB_TYPE_USMALLINT: return static_cast<int64_t>(static_cast<const uint16_t*>(c.data)[row]);
    case DUCKDB_TYPE_UTINYINT: return static_cast<int64_t>(static_cast<const uint8_t*>(c.data)[row]);
    // Floating-point columns take this path too, so toInt decides what becomes of a fraction.
    default: return toInt(cell(column, row));
  }
}

std::optional<int64_t> DuckChunk::timestampMicros(std::size_t column, std::size_t row) const {
  if (isNull(column, row)) return std::nullopt;
  const Column& c = columns_[column];
  if (c.type == DUCKDB_TYPE_TIMESTAMP || c.type == DUCKDB_TYPE_TIMESTAMP_TZ) {
    return static_cast<const duckdb_timestamp*>(c.data)[row].micros;
  }
  // Dates and timestamps of other units pass through readCell, which has already scaled them to
  // microseconds.
  if (auto t = toTimestamp(cell(column, row))) return t->micros;
  return std::nullopt;
}

// The returned view points into the chunk and is valid only during the visit, so a visitor copies
// what it wants to keep. A column of another type gives nothing instead of raising.
std::optional<std::string_view> DuckChunk::text(std::size_t column, std::size_t row) const {
  if (isNull(column, row)) return std::nullopt;
  const Column& c = columns_[column];
  if (c.type != DUCKDB_TYPE_VARCHAR) return std::nullopt;
  // This has to point at the element in the chunk, not at a local copy, because short texts are
  // stored inside the duckdb_string_t itself.
  auto* s = &static_cast<duckdb_string_t*>(c.data)[row];
  return std::string_view(duckdb_string_t_data(s), duckdb_string_t_length(*s));
}

// Takes over the result, destroys it on success and failure alike, and returns the number of rows
// visited. The same view is refilled for each chunk, so a visitor must not hold on to it.
std::size_t DuckDBConnection::streamResult(void* rawResult, const std::function<void(const DuckChunk&)>& visit) {
  duckdb_result& result = *static_cast<duckdb_result*>(rawResult);
  const idx_t columnCount = duckdb_column_count(&result);
  DuckChunk view;
  view.columns_.resize(columnCount);
  for (idx_t c = 0; c < columnCount; ++c) {
    // Types hold for the whole result and are read once; data and validity pointers belong to a
    // single chunk and are set in the loop.
    view.columns_[c].type = duckdb_column_type(&result, c);
    view.columns_[c].logical = duckdb_column_logical_type(&result, c);
  }
  // Called by hand on both ways out, so a new early return would have to call it as well.
  auto cleanup = [&] {
    for (auto& c : view.columns_) {
      auto logical = static_cast<duckdb_logical_type>(c.logical);
      duckdb_destroy_logical_type(&logical);
    }
    duckdb_destroy_result(&result);
  };
  std::size_t total = 0;
  try {
    for (;;) {
      duckdb_data_chunk chunk = duckdb_fetch_chunk(result);
      if (!chunk) break;
      const idx_t n = duckdb_data_chunk_get_size(chunk);
      // An empty chunk ends the stream just as a null one does, but it still has to be destroyed.
      if (n == 0) {
        duckdb_destroy_data_chunk(&chunk);
        break;
      }
      for (idx_t c = 0; c < columnCount; ++c) {
        duckdb_vector vec = duckdb_data_chunk_get_vector(chunk, c);
        view.columns_[c].data = duckdb_vector_get_data(vec);
        view.columns_[c].validity = duckdb_vector_get_validity(vec);
      }
      view.rows_ = n;
      try {
        visit(view);
      } catch (...) {
        // A raising visitor ends the stream: its chunk is freed here, and the outer handler frees
        // the column types and the result.
        duckdb_destroy_data_chunk(&chunk);
        throw;
      }
      total += n;
      duckdb_destroy_data_chunk(&chunk);
    }
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
  return total;
}

DuckResult DuckDBConnection::fetchAll(void* rawResult) {
  duckdb_result& result = *static_cast<duckdb_result*>(rawResult);
  DuckResult out;
  const idx_t columnCount = duckdb_column_count(&result);
  // The names are copied before streaming, because streamResult destroys the result.
  for (idx_t c = 0; c < columnCount; ++c) out.columns.push_back(QString::fromUtf8(duckdb_column_name(&result, c)));
  streamResult(rawResult, [&](const DuckChunk& chunk) {
    const std::size_t first = out.rows.size();
    // New rows start out as NULL, so only valid cells need writing. With 2048 rows present and a
    // chunk of 100, `first` is 2048 and rows 2048 to 2147 are filled.
    out.rows.resize(first + chunk.size(), DuckRow(columnCount));
    for (std::size_t c = 0; c < columnCount; ++c) {
      for (std::size_t r = 0; r < chunk.size(); ++r) {
        if (!chunk.isNull(c, r)) out.rows[first + r][c] = chunk.cell(c, r);
      }
    }
  });
  return out;
}

// Reads a result without building rows for it. `visit` runs inside the worker job, and chunks it
// has seen before a failure are not taken back, so a visitor that accumulates may hold a partial
// set when this raises.
std::size_t DuckDBConnection::queryChunks(const QString& sql, const std::vector<DuckValue>& params,
                                          const std::function<void(const DuckChunk&)>& visit) {
  std::size_t total = 0;
  onWorker([&](duckdb_connection conn) {
    duckdb_result result = runPrepared(conn, sql, params);
    total = streamResult(&result, visit);
  });
  return total;
}

// No columns are named to the appender, so each row must give a value for every column of the
// table, in table order.
void DuckDBConnection::appendRows(const QString& table, const std::vector<DuckRow>& rows) {
  if (rows.empty()) return;
  onWorker([&](duckdb_connection conn) {
    duckdb_appender app = nullptr;
    const std::string name = utf8(table);
    // A failed creation can still hand back an appender that carries the message; raiseAppender
    // reads it and frees the appender.
    if (duckdb_appender_create_ext(conn, nullptr, nullptr, name.c_str(), &app) != DuckDBSuccess) {
      raiseAppender(app, "Failed to create appender");
    }
    appendAll(app, rows);
  });
}

// `sql` reads the appended rows as a table whose columns have the given `types`, so the values of
// a row follow that order. The two null arguments leave the names of that table and its columns at
// DuckDB's defaults, which `sql` has to use.
void DuckDBConnection::appendWithQuery(const QString& sql, const std::vector<DuckColumnType>& types,
                                       const std::vector<DuckRow>& rows) {
  if (rows.empty()) return;
  onWorker([&](duckdb_connection conn) {
    std::vector<duckdb_logical_type> logical;
    for (DuckColumnType t : types) logical.push_back(duckdb_create_logical_type(toDuckType(t)));
    duckdb_appender app = nullptr;
    const std::string text = utf8(sql);
    const duckdb_state st = duckdb_appender_create_query(conn, text.c_str(), logical.size(), logical.data(),
                                                         nullptr, nullptr, &app);
    // Freed before the status check, since that may raise.
    for (auto& l : logical) duckdb_destroy_logical_type(&l);
    if (st != DuckDBSuccess) raiseAppender(app, "Failed to create query appender");
    appendAll(app, rows);
  });
}

// Copies fixed-width columns as raw memory, one block at a time. `values` must hold rowCount
// elements of the declared type, or a single one for a constant column; null makes the whole
// column NULL. Numbers are taken as they are, without appendValue's change of NaN to NULL. Table
// columns that are not named get their default.
void DuckDBConnection::appendColumns(const QString& table, const std::vector<DuckAppendColumn>& columns,
                                     std::size_t rowCount) {
  if (rowCount == 0 || columns.empty()) return;
  std::vector<std::size_t> sizes;
  // Worked out before the job starts, so a text column raises before an appender exists.
  for (const auto& c : columns) sizes.push_back(valueSize(c.type));
  onWorker([&](duckdb_connection conn) {
    ChunkAppend a;
    const std::string name = utf8(table);
    if (duckdb_appender_create_ext(conn, nullptr, nullptr, name.c_str(), &a.app) != DuckDBSuccess) {
      a.raise("Failed to create appender");
    }
    for (const auto& c : columns) {
      const std::string column = utf8(c.name);
      if (duckdb_appender_add_column(a.app, column.c_str()) != DuckDBSuccess) a.raise("Failed to name a column");
      // Types are collected in the order the columns are named, because the chunk's vectors are
      // matched to them by position.
      a.types.push_back(duckdb_create_logical_type(toDuckType(c.type)));
    }
    const std::size_t block = duckdb_vector_size();
    // With a vector size of 2048 and 5000 rows, the blocks start at 0, 2048 and 4096, and the last
    // one holds 904 rows.
    for (std::size_t first = 0; first < rowCount; first += block) {
      const std::size_t n = std::min(block, rowCount - first);
      a.chunk = duckdb_create_data_chunk(a.types.data(), a.types.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const DuckAppendColumn& c = columns[i];
        duckdb_vector vec = duckdb_data_chunk_get_vector(a.chunk, i);
        auto* out = static_cast<unsigned char*>(duckdb_vector_get_data(vec));
        const std::size_t size = sizes[i];
        if (!c.values) {
          writeValidity(vec, nullptr, n);
          continue;
        }
        const auto* in = static_cast<const unsigned char*>(c.values);
        // A constant column has one source element that is repeated over the block, so `first`
        // plays no part; its validity flags are still per row.
        if (c.constant) {
          for (std::size_t r = 0; r < n; ++r) std::memcpy(out + r * size, in, size);
        } else {
          std::memcpy(out, in + first * size, n * size);
        }
        // Without flags the new chunk keeps no mask and its rows count as valid. Passing null to
        // writeValidity would mean the opposite, a column full of NULL.
        if (c.valid) writeValidity(vec, c.valid + first, n);
      }
      duckdb_data_chunk_set_size(a.chunk, n);
      if (duckdb_append_data_chunk(a.app, a.chunk) != DuckDBSuccess) a.raise("Failed to append rows");
      duckdb_destroy_data_chunk(&a.chunk);
      a.chunk = nullptr;
    }
    // Flushed explicitly because an error in the destructor's destroy would go unnoticed.
    if (duckdb_appender_flush(a.app) != DuckDBSuccess) a.raise("Failed to flush appender");
  });
}

// Answers without going through the worker, so a disconnect may have made the answer stale by the
// time it is used.
bool DuckDBConnection::isOpen() const { return connection_ != nullptr; }

// Can be called repeatedly: the exchange leaves null behind, so a second call, such as the
// destructor's, finds nothing to close, and later operations raise DuckDBStateError.
void DuckDBConnection::disconnect() {
  if (!worker_) return;
  worker_->run([this] {
    void* current = connection_.exchange(nullptr);
    if (!current) return;
    duckdb_connection conn = raw(current);
    duckdb_disconnect(&conn);
  });
}

}  // namespace vadavuv::duck
