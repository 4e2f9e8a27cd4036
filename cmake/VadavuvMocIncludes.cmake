# Each header under ROOT that declares a Qt object and has a namesake .cpp has that .cpp include
# its moc output ("moc_<name>.cpp", at the end). The moc code then compiles in the source's own
# unity batch, where the headers are parsed already, instead of in a target-wide
# mocs_compilation.cpp that parses them all once more. A .cpp that leaves it out fails the check,
# named with its header.
#
#   cmake -DROOT=<src folder> -P VadavuvMocIncludes.cmake     (the ctests MocIncludes.*)

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE _headers RELATIVE "${ROOT}" "${ROOT}/*.h")
if(NOT _headers)
  message(FATAL_ERROR "No headers under ${ROOT}")
endif()
list(SORT _headers)
set(_refused "")
foreach(_h IN LISTS _headers)
  file(STRINGS "${ROOT}/${_h}" _qt_objects REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)([ \t]|$)" LIMIT_COUNT 1)
  if(NOT _qt_objects)
    continue()
  endif()
  string(REGEX REPLACE "\\.h$" "" _base "${_h}")
  if(NOT EXISTS "${ROOT}/${_base}.cpp")
    continue()
  endif()
  get_filename_component(_name "${_base}" NAME)
  file(STRINGS "${ROOT}/${_base}.cpp" _include REGEX "^#include \"moc_${_name}\\.cpp\"$" LIMIT_COUNT 1)
  if(NOT _include)
    string(APPEND _refused "\n  ${_base}.cpp: add #include \"moc_${_name}.cpp\" at its end (${_h} declares a Qt object)")
  endif()
endforeach()
if(_refused)
  message(FATAL_ERROR "Sources that leave their moc output to mocs_compilation.cpp:${_refused}")
endif()
