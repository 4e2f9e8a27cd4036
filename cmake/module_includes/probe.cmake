# Runs the DEPENDS check on two libraries, upper including lower's header:
#   cmake -DDECLARED=<names upper declares> -P probe.cmake
# With DECLARED=lower it passes; with none it refuses the include, with a library upper never
# includes it refuses the dependency.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../VadavuvModuleIncludes.cmake")
set(VADAVUV_MODULES lower extra upper)
set(VADAVUV_MODULE_FOLDERS lower extra upper)
set(_root "${CMAKE_CURRENT_LIST_DIR}/src")
vadavuv_check_includes(lower ROOT "${_root}" FILES "${_root}/lower/lower.h")
string(REPLACE "," ";" _declared "${DECLARED}")
vadavuv_check_includes(upper ROOT "${_root}" FILES "${_root}/upper/upper.cpp" DEPENDS ${_declared})
