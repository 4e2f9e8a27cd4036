# One static library per top-level folder of src/, declared with the libraries it uses:
#
#   vadavuv_module(<folder> [DEPENDS <folder>...])
#
# A library sees only its own headers and those of the libraries it depends on (directly or
# through them): each library's include root is a folder holding just a link to its source
# folder, so an include of a library that is not below it fails to compile. Declare a library
# after everything it depends on; src/CMakeLists.txt lists them bottom to top.
set(VADAVUV_MODULES "" CACHE INTERNAL "")

function(vadavuv_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vadavuv_module(${name}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(_dir "${PROJECT_SOURCE_DIR}/src/${name}")
  if(NOT IS_DIRECTORY "${_dir}")
    message(FATAL_ERROR "vadavuv_module(${name}): no folder src/${name}")
  endif()
  set(_deps "")
  foreach(_d IN LISTS ARG_DEPENDS)
    if(NOT TARGET vadavuv_${_d})
      message(FATAL_ERROR "vadavuv_module(${name}): '${_d}' is not declared before it (declare libraries bottom to top)")
    endif()
    list(APPEND _deps vadavuv_${_d})
  endforeach()

  set(_root "${PROJECT_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${_root}")
  if(NOT EXISTS "${_root}/${name}")
    file(CREATE_LINK "${_dir}" "${_root}/${name}" SYMBOLIC)
  endif()

  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  # A library's top-level main.cpp is its program's, built by src/CMakeLists.txt.
  list(REMOVE_ITEM _sources "${_dir}/main.cpp")
  set(_target vadavuv_${name})
  if(_sources)
    file(GLOB_RECURSE _headers CONFIGURE_DEPENDS "${_dir}/*.h")
    add_library(${_target} STATIC ${_sources} ${_headers})
    target_include_directories(${_target} PUBLIC "${_root}")
    target_link_libraries(${_target} PUBLIC vadavuv_thirdparty ${_deps} PRIVATE vadavuv_warnings)
    vadavuv_use_pch(${_target})
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE "${_root}")
    target_link_libraries(${_target} INTERFACE vadavuv_thirdparty ${_deps})
  endif()
  set_property(TARGET ${_target} PROPERTY VADAVUV_DEPENDS "${ARG_DEPENDS}")
  set(VADAVUV_MODULES ${VADAVUV_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# Every folder of src/ must be declared, so a new folder is not silently left out.
function(vadavuv_check_modules)
  file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/*")
  foreach(_e IN LISTS _entries)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${_e}" AND NOT _e IN_LIST VADAVUV_MODULES)
      message(FATAL_ERROR "src/${_e} is not declared: add vadavuv_module(${_e} DEPENDS ...) to src/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
