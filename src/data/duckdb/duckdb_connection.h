#pragma once

#include "data/duckdb/duckdb_value.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <memory>
#include <vector>

namespace vadavuv::duck {

class DuckDBWorker;

// Column types for bulk appends through a query (upserts).
enum class DuckColumnType { utinyint, usmallint, integer, bigint, real, doubleType, varchar, timestamp };

// Bytes of one value of `type` in its C form (below); eight for the 64-bit ones and the rest.
constexpr std::size_t duckColumnValueSize(DuckColumnType type) {
  switch (type) {
    case DuckColumnType::utinyint: return 1;
    case DuckColumnType::usmallint: return 2;
    case DuckColumnType::integer:
    case DuckColumnType::real: return 4;
    default: return 8;
  }
}

// One column of a column-wise append: values in the C form of its type (uint8_t, uint16_t,
// int32_t, int64_t, float, double; timestamps as int64_t microseconds since the epoch).
struct DuckAppendColumn {
  QString name;
  DuckColumnType type = DuckColumnType::doubleType;
  const void* values = nullptr;         // one value per row; nullptr: every row NULL
  const std::uint8_t* valid = nullptr;  // one flag per row; nullptr: every row has its value
  bool constant = false;                // `values` holds one value shared by every row
};

// One chunk of a streamed result: typed reads straight from the result's column vectors, with
// no value object per cell. Valid only inside the call that receives it.
class DuckChunk {
 public:
  std::size_t size() const { return rows_; }
  std::size_t columnCount() const { return columns_.size(); }
  bool isNull(std::size_t column, std::size_t row) const;
  // Numeric reads accept integers and reals alike (as toInt/toDouble do); empty for NULL.
  std::optional<double> real(std::size_t column, std::size_t row) const;
  std::optional<int64_t> integer(std::size_t column, std::size_t row) const;
  std::optional<int64_t> timestampMicros(std::size_t column, std::size_t row) const;
  // The UTF-8 bytes of a text cell; empty for NULL or a column that is not text.
  std::optional<std::string_view> text(std::size_t column, std::size_t row) const;
  // The cell as a value (what a fully fetched result holds).
  DuckValue cell(std::size_t column, std::size_t row) const;

 private:
  friend class DuckDBConnection;
  struct Column {
    int type = 0;              // duckdb_type
    void* logical = nullptr;   // duckdb_logical_type
    void* data = nullptr;
    std::uint64_t* validity = nullptr;
  };
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
};

// The one connection of the analytical database. Every method runs on the service's worker:
// called from another thread it is queued behind the statements issued before it; called
// from inside an action already running on the worker it runs at once.
class DuckDBConnection {
 public:
  DuckDBConnection(std::shared_ptr<DuckDBWorker> worker, void* rawConnection);
  ~DuckDBConnection();
  DuckDBConnection(const DuckDBConnection&) = delete;
  DuckDBConnection& operator=(const DuckDBConnection&) = delete;

  // Runs one or more statements separated by semicolons; raises DuckDBError on failure.
  void execute(const QString& sql);
  // Runs one statement with bound parameters ($1, $2 ... or ?).
  void execute(const QString& sql, const std::vector<DuckValue>& params);
  DuckResult query(const QString& sql);
  DuckResult query(const QString& sql, const std::vector<DuckValue>& params);

  // Runs one statement with bound parameters and hands its result to `visit` chunk by chunk;
  // the way to read long series without a row object per sample. Returns the row count.
  std::size_t queryChunks(const QString& sql, const std::vector<DuckValue>& params,
                          const std::function<void(const DuckChunk&)>& visit);
  // Appends rows to a table, every column in table order.
  void appendRows(const QString& table, const std::vector<DuckRow>& rows);
  // Appends `rowCount` rows column by column in data chunks; table columns not named get their
  // default. The way to write long series without a value object per cell.
  void appendColumns(const QString& table, const std::vector<DuckAppendColumn>& columns, std::size_t rowCount);
  // Appends rows to a virtual table "appended_data" (columns col1, col2, ...) and runs `sql`
  // over it once; the way to upsert many rows without putting values into SQL text.
  void appendWithQuery(const QString& sql, const std::vector<DuckColumnType>& types,
                       const std::vector<DuckRow>& rows);

  bool isOpen() const;
  // The file behind the connection: a statement that finds it damaged reports it
  // (damage_reports.h) besides raising. Empty: nothing is reported.
  void setFilePath(const QString& path);
  // Releases the handle; later statements raise DuckDBStateError.
  void disconnect();

 private:
  template <class F>
  void onWorker(F&& f);
  // Hands a result (a duckdb_result*) to `visit` chunk by chunk and destroys it, also on error.
  static std::size_t streamResult(void* result, const std::function<void(const DuckChunk&)>& visit);
  static DuckResult fetchAll(void* result);

  std::shared_ptr<DuckDBWorker> worker_;
  std::atomic<void*> connection_;  // duckdb_connection
  QString filePath_;               // set before the connection is shared
};

}  // namespace vadavuv::duck
