# Third-party libraries; every module links the interface target below.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent Svg PrintSupport)
find_package(QCustomPlotQt6 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
# libzip's own CMake package refers to tools Debian ships elsewhere; pkg-config is reliable.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# User scripts run in Lua 5.4; its include path is not set: sources include <lua5.4/...>.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
# The local HTTP API's server: Debian builds cpp-httplib as a library; its pkg-config flags carry
# the defines the library was built with, which its header's types depend on.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib>=0.11)
find_package(DuckDB REQUIRED)
find_package(Lucide REQUIRED)
find_package(GTest REQUIRED)
# The allocator of every program: each thread allocates from a heap of its own, with no lock that
# a thread which lost its processor can hold, where glibc's arenas made the window wait on a busy
# worker's (see docs/architecture.md). It replaces malloc by being linked, before the C library.
find_package(mimalloc 2.0 REQUIRED)

find_path(GeographicLib_INCLUDE_DIR GeographicLib/Geodesic.hpp REQUIRED)
find_library(GeographicLib_LIBRARY NAMES Geographic GeographicLib REQUIRED)
find_path(UUID_INCLUDE_DIR uuid/uuid.h REQUIRED)
find_library(UUID_LIBRARY uuid REQUIRED)

set(CMAKE_AUTOMOC ON)
# A target's moc waits for nothing but its own sources: no header of ours is generated, and by
# default moc would first wait for every library the target links to be built, which leaves a
# core idle whenever one library is all that is left to compile below the rest.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
# The test build: -Og compiles no slower than -O0 here and emits half the code, so the suite runs
# faster. It carries no debug information, a sixth of each compile, unless asked for
# (-DVADAVUV_DEBUG_INFO=ON: line tables for a debugger or a backtrace with lines); a sanitizer
# build always has them, for the lines of its reports. An assertion names its line itself.
option(VADAVUV_DEBUG_INFO "Line tables (-g1) in the Debug build" OFF)
if(VADAVUV_DEBUG_INFO OR VADAVUV_SANITIZE)
  set(CMAKE_CXX_FLAGS_DEBUG "-Og -g1")
else()
  set(CMAKE_CXX_FLAGS_DEBUG "-Og")
endif()
# GCC collects its garbage from a heap of about 128 MB up, a dozen times in a batch of 1-2 GB; with a
# floor of 1 GB it collects about once, for a tenth less compile time at a few hundred MB more.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576)
endif()

# What a headless library may use: no Qt Widgets (nor QCustomPlot, Svg, PrintSupport, built on it).
add_library(vadavuv_thirdparty_headless INTERFACE)
target_link_libraries(vadavuv_thirdparty_headless INTERFACE
  Qt6::Core Qt6::Gui Qt6::Network Qt6::Concurrent
  SQLite::SQLite3 nlohmann_json::nlohmann_json PkgConfig::LIBZIP
  DuckDB::DuckDB ${GeographicLib_LIBRARY} ${UUID_LIBRARY})
target_include_directories(vadavuv_thirdparty_headless INTERFACE ${GeographicLib_INCLUDE_DIR} ${UUID_INCLUDE_DIR})
target_compile_definitions(vadavuv_thirdparty_headless INTERFACE
  QT_NO_KEYWORDS
  VADAVUV_LUCIDE_FONT_PATH="${Lucide_FONT}")

add_library(vadavuv_thirdparty INTERFACE)
target_link_libraries(vadavuv_thirdparty INTERFACE vadavuv_thirdparty_headless
  Qt6::Widgets Qt6::Svg QCustomPlotQt6::QCustomPlotQt6)

# Compiled into the headless libraries only (privately): every Qt Widgets header includes
# <QtWidgets/qtwidgetsglobal.h>, which this folder, searched before Qt's, answers with an error.
add_library(vadavuv_headless_guard INTERFACE)
target_include_directories(vadavuv_headless_guard INTERFACE "${PROJECT_SOURCE_DIR}/cmake/headless_guard")

add_library(vadavuv_warnings INTERFACE)
target_compile_options(vadavuv_warnings INTERFACE -Wall -Wextra)
