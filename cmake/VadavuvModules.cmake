# One static library per top-level folder of src/. The libraries reference one another
# freely (the layout has a few cycles), so executables link them as one rescanned group.
set(VADAVUV_MODULES "" CACHE INTERNAL "")

function(vadavuv_module name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h")
  list(FILTER _sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  set(_target vadavuv_${name})
  add_library(${_target} STATIC ${_sources})
  target_include_directories(${_target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${_target} PUBLIC vadavuv_thirdparty PRIVATE vadavuv_warnings)
  set(VADAVUV_MODULES ${VADAVUV_MODULES} ${_target} CACHE INTERNAL "")
endfunction()

function(vadavuv_link_all target)
  string(JOIN "," _libs ${VADAVUV_MODULES})
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${_libs}>" vadavuv_thirdparty)
endfunction()
