#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tool_services.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace vadavuv::assistant_tools {

// How far one statement may go before it is stopped with a plain error.
struct SqlQueryLimits {
  std::chrono::milliseconds timeout{10'000};
  std::size_t maxRows = 50'000;
  std::size_t maxBytes = std::size_t{32} << 20;
  // The clock the deadline is read from (tests drive their own); none: the steady clock.
  std::function<std::chrono::nanoseconds()> clock;
};

// Table name to column names, read from sqlite_master and pragma_table_info.
class DatabaseSchema {
 public:
  std::map<QString, std::set<QString>> tables;
  bool hasColumn(const QString& table, const QString& column) const;
  // "Column not found: <text>" per column the statement names that no table of it has; empty
  // when the schema is empty or the statement cannot be read.
  QStringList validateColumnReferences(const QString& sql) const;
};

// sqlite_query: one read-only statement on a read-only connection of the store.
assistant::AsyncAgentTool sqliteQueryTool(std::shared_ptr<AssistantToolServices> services, SqlQueryLimits limits = {});

}  // namespace vadavuv::assistant_tools
