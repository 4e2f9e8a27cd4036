# Qt, the standard library and JSON are parsed once for the whole build: one precompiled header,
# reused by every library, test program and benchmark. Without it a 2-core machine spends most of a
# clean build re-reading the same Qt headers. Turn it off with -DVADAVUV_PCH=OFF to check that every
# file still includes what it uses.
option(VADAVUV_PCH "Precompile the common Qt and standard headers" ON)

set(_vadavuv_pch_headers
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <span> <string>
  <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QHash>
  <QtCore/QList> <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList>
  <QtCore/QTimer> <QtCore/QVariant>
  <QtGui/QColor> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPainterPath>)

if(VADAVUV_PCH)
  add_library(vadavuv_pch STATIC "${CMAKE_CURRENT_LIST_DIR}/precompiled_anchor.cpp")
  target_link_libraries(vadavuv_pch PRIVATE vadavuv_thirdparty vadavuv_warnings)
  target_precompile_headers(vadavuv_pch PRIVATE ${_vadavuv_pch_headers}
    <QtWidgets/QHBoxLayout> <QtWidgets/QLabel> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
  # The headers' own targets have no Qt objects to moc.
  set_target_properties(vadavuv_pch PROPERTIES AUTOMOC OFF)
  # The headless libraries' own: the same without Widgets, compiled as they are.
  add_library(vadavuv_pch_headless STATIC "${CMAKE_CURRENT_LIST_DIR}/precompiled_anchor.cpp")
  target_link_libraries(vadavuv_pch_headless PRIVATE vadavuv_thirdparty_headless vadavuv_headless_guard vadavuv_warnings)
  target_precompile_headers(vadavuv_pch_headless PRIVATE ${_vadavuv_pch_headers})
  set_target_properties(vadavuv_pch_headless PROPERTIES AUTOMOC OFF)
  # The test programs' own: the widgets' one with GoogleTest, which nearly every test file includes.
  if(VADAVUV_BUILD_TESTS)
    add_library(vadavuv_pch_tests STATIC "${CMAKE_CURRENT_LIST_DIR}/precompiled_anchor.cpp")
    target_link_libraries(vadavuv_pch_tests PRIVATE vadavuv_thirdparty GTest::gtest vadavuv_warnings)
    target_precompile_headers(vadavuv_pch_tests PRIVATE ${_vadavuv_pch_headers}
      <QtWidgets/QHBoxLayout> <QtWidgets/QLabel> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget> <gtest/gtest.h>)
    set_target_properties(vadavuv_pch_tests PROPERTIES AUTOMOC OFF)
  endif()
endif()

# Gives a target the shared precompiled header (HEADLESS: the one without Widgets; TESTS: the one
# with GoogleTest); its compile flags match the header's (same third-party interface, same
# warnings), which reuse needs.
function(vadavuv_use_pch target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "HEADLESS;TESTS" "" "")
  if(VADAVUV_PCH)
    if(ARG_HEADLESS)
      target_precompile_headers(${target} REUSE_FROM vadavuv_pch_headless)
    elseif(ARG_TESTS)
      target_precompile_headers(${target} REUSE_FROM vadavuv_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM vadavuv_pch)
    endif()
    vadavuv_skip_pch_for_empty_mocs(${target})
  endif()
endfunction()

# A target whose mocs_compilation.cpp is empty skips the precompiled header: reading the 200 MB
# header costs more than the file. It is empty when no header moc reads (the target's own and
# each source's namesake) declares a Qt object, or when each that does has its moc output
# included by its namesake .cpp (the ctest MocIncludes.* keeps every such .cpp so).
function(vadavuv_skip_pch_for_empty_mocs target)
  get_target_property(_automoc ${target} AUTOMOC)
  if(NOT _automoc)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_source_dir ${target} SOURCE_DIR)
  foreach(_s IN LISTS _sources)
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY "${_source_dir}")
    if(_s MATCHES "\\.(h|hh|hpp|hxx)$")
      set(_candidates "${_s}")
    else()
      string(REGEX REPLACE "\\.[^./]+$" "" _base "${_s}")
      set(_candidates "${_base}.h" "${_base}.hpp" "${_base}.hh" "${_base}.hxx" "${_base}_p.h")
    endif()
    foreach(_h IN LISTS _candidates)
      if(EXISTS "${_h}")
        file(STRINGS "${_h}" _qt_objects REGEX "Q_(OBJECT|GADGET|GADGET_EXPORT|NAMESPACE|NAMESPACE_EXPORT)" LIMIT_COUNT 1)
        if(_qt_objects)
          string(REGEX REPLACE "\\.[^./]+$" "" _h_base "${_h}")
          get_filename_component(_h_name "${_h_base}" NAME)
          set(_folded "")
          if(EXISTS "${_h_base}.cpp")
            file(STRINGS "${_h_base}.cpp" _folded REGEX "^#include \"moc_${_h_name}\\.cpp\"$" LIMIT_COUNT 1)
          endif()
          if(NOT _folded)
            return()
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
  get_target_property(_binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${_binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
