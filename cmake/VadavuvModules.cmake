# One static library per folder of src/, declared with the libraries it uses:
#
#   vadavuv_module(<name> [FOLDER <folder under src/>] [EXCLUDE <entry>...] [HEADLESS]
#                  [TESTS <folder under tests/>] [DEPENDS <name>...])
#
# FOLDER defaults to <name> (the top-level folders); a domain library names its folder
# (`FOLDER features/training`) and keeps its include spelling ("features/training/..."). EXCLUDE
# leaves entries of the folder to another library (a domain's `screens/`, declared as a library
# of its own with `FOLDER features/<domain>/screens`).
#
# A library sees only its own headers and those of the libraries it depends on (directly or
# through them): each library's include root is a folder holding just links to its own source
# entries, so an include of a library that is not below it fails to compile. DEPENDS names exactly
# the libraries whose headers the library's files include, no more and none reached only through
# another (cmake/VadavuvModuleIncludes.cmake, checked at configure by vadavuv_check_modules). Declare a library
# after everything it depends on; src/CMakeLists.txt lists them bottom to top.
#
# HEADLESS: the library's code links no Qt Widgets, so scripts, the local API and the
# assistant's tools can use it without a window. It links the third-party set without Widgets,
# may depend on headless libraries only, compiles with a precompiled header without Widgets, and
# any Qt Widgets header (hence QCustomPlot and the UI kit's) fails to compile in it
# (cmake/headless_guard).
#
# TESTS: the folder of tests/ whose files make this library's test program (default
# tests/<FOLDER> when that exists and nothing is excluded). The program is <name>_tests; a
# domain's screens library runs the whole domain's tests as <domain>_tests.
include(VadavuvModuleIncludes)

set(VADAVUV_MODULES "" CACHE INTERNAL "")
set(VADAVUV_MODULE_FOLDERS "" CACHE INTERNAL "")

function(vadavuv_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "HEADLESS" "FOLDER;TESTS" "DEPENDS;EXCLUDE")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vadavuv_module(${name}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(_folder "${name}")
  if(ARG_FOLDER)
    set(_folder "${ARG_FOLDER}")
  endif()
  set(_dir "${PROJECT_SOURCE_DIR}/src/${_folder}")
  if(NOT IS_DIRECTORY "${_dir}")
    message(FATAL_ERROR "vadavuv_module(${name}): no folder src/${_folder}")
  endif()
  set(_deps "")
  foreach(_d IN LISTS ARG_DEPENDS)
    if(NOT TARGET vadavuv_${_d})
      message(FATAL_ERROR "vadavuv_module(${name}): '${_d}' is not declared before it (declare libraries bottom to top)")
    endif()
    get_property(_d_headless TARGET vadavuv_${_d} PROPERTY VADAVUV_HEADLESS)
    if(ARG_HEADLESS AND NOT _d_headless)
      message(FATAL_ERROR "vadavuv_module(${name}): a headless library cannot depend on '${_d}', which links Qt Widgets")
    endif()
    list(APPEND _deps vadavuv_${_d})
  endforeach()

  # The include root: <root>/<folder> is a link to the source folder, or, when entries are
  # excluded, a folder of links to the entries that are this library's.
  set(_root "${PROJECT_BINARY_DIR}/include/${name}")
  get_filename_component(_link_parent "${_root}/${_folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${_link_parent}")
  if(ARG_EXCLUDE)
    if(IS_SYMLINK "${_root}/${_folder}")
      file(REMOVE "${_root}/${_folder}")
    endif()
    file(MAKE_DIRECTORY "${_root}/${_folder}")
    file(GLOB _entries RELATIVE "${_dir}" "${_dir}/*")
    foreach(_e IN LISTS _entries)
      if(NOT _e IN_LIST ARG_EXCLUDE AND NOT EXISTS "${_root}/${_folder}/${_e}")
        file(CREATE_LINK "${_dir}/${_e}" "${_root}/${_folder}/${_e}" SYMBOLIC)
      endif()
    endforeach()
  else()
    if(IS_DIRECTORY "${_root}/${_folder}" AND NOT IS_SYMLINK "${_root}/${_folder}")
      file(REMOVE_RECURSE "${_root}/${_folder}")
    endif()
    if(NOT EXISTS "${_root}/${_folder}")
      file(CREATE_LINK "${_dir}" "${_root}/${_folder}" SYMBOLIC)
    endif()
  endif()

  file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
  foreach(_e IN LISTS ARG_EXCLUDE)
    list(FILTER _files EXCLUDE REGEX "^${_dir}/${_e}/")
  endforeach()
  set(_sources ${_files})
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  # A library's top-level main.cpp is its program's, built by src/CMakeLists.txt.
  list(REMOVE_ITEM _sources "${_dir}/main.cpp")
  set(_headers ${_files})
  list(FILTER _headers INCLUDE REGEX "\\.h$")

  set(_thirdparty vadavuv_thirdparty)
  if(ARG_HEADLESS)
    set(_thirdparty vadavuv_thirdparty_headless)
  endif()
  set(_target vadavuv_${name})
  if(_sources)
    add_library(${_target} STATIC ${_sources} ${_headers})
    target_include_directories(${_target} PUBLIC "${_root}")
    target_link_libraries(${_target} PUBLIC ${_thirdparty} ${_deps} PRIVATE vadavuv_warnings)
    if(ARG_HEADLESS)
      target_link_libraries(${_target} PRIVATE vadavuv_headless_guard)
      vadavuv_use_pch(${_target} HEADLESS)
    else()
      vadavuv_use_pch(${_target})
    endif()
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE "${_root}")
    target_link_libraries(${_target} INTERFACE ${_thirdparty} ${_deps})
  endif()
  set_property(TARGET ${_target} PROPERTY VADAVUV_DEPENDS "${ARG_DEPENDS}")
  set_property(TARGET ${_target} PROPERTY VADAVUV_HEADLESS "${ARG_HEADLESS}")
  set_property(TARGET ${_target} PROPERTY VADAVUV_FILES "${_files}")

  set(_tests "")
  if(ARG_TESTS)
    set(_tests "${ARG_TESTS}")
  elseif(NOT ARG_EXCLUDE AND IS_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${_folder}")
    set(_tests "${_folder}")
  endif()
  set_property(TARGET ${_target} PROPERTY VADAVUV_TESTS "${_tests}")
  set(VADAVUV_MODULES ${VADAVUV_MODULES} ${name} CACHE INTERNAL "")
  set(VADAVUV_MODULE_FOLDERS ${VADAVUV_MODULE_FOLDERS} ${_folder} CACHE INTERNAL "")
endfunction()

# Every folder of src/ (and of src/features/) must be declared, so a new folder is not silently
# left out; every library's DEPENDS must match its includes.
function(vadavuv_check_modules)
  foreach(_m IN LISTS VADAVUV_MODULES)
    get_property(_files TARGET vadavuv_${_m} PROPERTY VADAVUV_FILES)
    get_property(_depends TARGET vadavuv_${_m} PROPERTY VADAVUV_DEPENDS)
    vadavuv_check_includes(${_m} ROOT "${PROJECT_SOURCE_DIR}/src" FILES ${_files} DEPENDS ${_depends})
  endforeach()
  foreach(_parent "" "features/")
    file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/${_parent}*")
    foreach(_e IN LISTS _entries)
      if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${_e}" AND NOT _e STREQUAL "features" AND NOT _e IN_LIST VADAVUV_MODULE_FOLDERS)
        message(FATAL_ERROR "src/${_e} is not declared: add vadavuv_module(... FOLDER ${_e} DEPENDS ...) to src/CMakeLists.txt")
      endif()
    endforeach()
  endforeach()
endfunction()
