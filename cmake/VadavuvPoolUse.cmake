# Background work of ours runs on the work pool (utils/work_pool.h), never on Qt's global pool:
# Qt shares out painting there and waits for it on the window's thread, so work of ours that waits
# froze the window. A source file under ROOT that starts work on the global pool, or runs
# QtConcurrent::run without naming a pool, fails the check, named with its line. The quit's
# teardown, which waits for both pools, may name the global one.
#
#   cmake -DROOT=<src folder> -P VadavuvPoolUse.cmake     (the ctests WorkPool.*)

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
if(NOT _files)
  message(FATAL_ERROR "No sources under ${ROOT}")
endif()
list(SORT _files)
set(_refused "")
foreach(_f IN LISTS _files)
  if(_f STREQUAL "vadavuv_app/app_teardown.cpp")
    continue()
  endif()
  # Lines as a list: the list's own separator and brackets in the text stand for themselves.
  file(READ "${ROOT}/${_f}" _text)
  string(REPLACE ";" "<semicolon>" _text "${_text}")
  string(REPLACE "[" "<open>" _text "${_text}")
  string(REPLACE "]" "<close>" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_n 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _n "${_n} + 1")
    if(_line MATCHES "QThreadPool::globalInstance\\(\\)" OR
       _line MATCHES "QtConcurrent::run\\([ ]*(<open>|std::move|&?[A-Za-z_][A-Za-z0-9_:]*[ ]*[,)])")
      string(APPEND _refused "\n  ${_f}:${_n}: work on Qt's global pool; start it on workPool()")
    endif()
  endforeach()
endforeach()
if(_refused)
  message(FATAL_ERROR "Background work outside the work pool:${_refused}")
endif()
