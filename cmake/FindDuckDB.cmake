# Finds the DuckDB library and header that scripts/setup unpacks into its cache folder.
set(_duckdb_hints "${VADAVUV_DUCKDB_ROOT}" "$ENV{VADAVUV_DUCKDB_ROOT}")
if(DEFINED ENV{XDG_CACHE_HOME})
  list(APPEND _duckdb_hints "$ENV{XDG_CACHE_HOME}/vadavuv/duckdb-1.4.4")
endif()
list(APPEND _duckdb_hints "$ENV{HOME}/.cache/vadavuv/duckdb-1.4.4")

find_path(DuckDB_INCLUDE_DIR duckdb.h HINTS ${_duckdb_hints} PATH_SUFFIXES include NO_DEFAULT_PATH)
find_library(DuckDB_LIBRARY duckdb HINTS ${_duckdb_hints} PATH_SUFFIXES lib NO_DEFAULT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(DuckDB REQUIRED_VARS DuckDB_LIBRARY DuckDB_INCLUDE_DIR)

if(DuckDB_FOUND AND NOT TARGET DuckDB::DuckDB)
  add_library(DuckDB::DuckDB SHARED IMPORTED)
  set_target_properties(DuckDB::DuckDB PROPERTIES
    IMPORTED_LOCATION "${DuckDB_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${DuckDB_INCLUDE_DIR}")
endif()
