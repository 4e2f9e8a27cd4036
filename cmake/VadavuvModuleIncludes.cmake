# A library's DEPENDS list is exactly the libraries whose headers its sources include:
#
#   vadavuv_check_includes(<name> ROOT <src folder> FILES <file>... [DEPENDS <name>...])
#
# Every `#include "<folder>/..."` names the library declared for the longest matching folder of
# VADAVUV_MODULES / VADAVUV_MODULE_FOLDERS (parallel lists); includes of no library's folder (Qt,
# third party, the compiler's) are not counted. A header reached only through another library,
# or a library declared and never included, fails the configure (after every library is checked) naming the library and, for the
# first, the file and the header. Reaching a library through another hides what a library really
# uses and breaks it when the one in between drops it.
function(vadavuv_check_includes name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "ROOT" "FILES;DEPENDS")
  set(_includes "")
  foreach(_f IN LISTS ARG_FILES)
    file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    list(TRANSFORM _lines REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1")
    list(APPEND _includes ${_lines})
  endforeach()
  list(REMOVE_DUPLICATES _includes)

  # Descending order puts a nested folder (features/training/screens) before its parent, so each
  # include is claimed by the longest folder that holds it.
  set(_folders ${VADAVUV_MODULE_FOLDERS})
  list(SORT _folders ORDER DESCENDING)
  set(_used "")
  foreach(_folder IN LISTS _folders)
    set(_matched ${_includes})
    list(FILTER _matched INCLUDE REGEX "^${_folder}/")
    if(NOT _matched)
      continue()
    endif()
    list(FILTER _includes EXCLUDE REGEX "^${_folder}/")
    list(FIND VADAVUV_MODULE_FOLDERS "${_folder}" _at)
    list(GET VADAVUV_MODULES ${_at} _owner)
    if(NOT _owner STREQUAL name)
      list(APPEND _used ${_owner})
      list(GET _matched 0 _header)
      set(_header_of_${_owner} "${_header}")
    endif()
  endforeach()

  set(_problems "")
  foreach(_owner IN LISTS _used)
    if(NOT _owner IN_LIST ARG_DEPENDS)
      set(_header "${_header_of_${_owner}}")
      foreach(_f IN LISTS ARG_FILES)
        file(STRINGS "${_f}" _hit REGEX "^[ \t]*#[ \t]*include[ \t]*\"${_header}\"")
        if(_hit)
          file(RELATIVE_PATH _file "${ARG_ROOT}" "${_f}")
          break()
        endif()
      endforeach()
      string(APPEND _problems "\n  ${_file} includes \"${_header}\" of '${_owner}', which is not in its DEPENDS")
    endif()
  endforeach()
  foreach(_d IN LISTS ARG_DEPENDS)
    if(NOT _d IN_LIST _used)
      string(APPEND _problems "\n  DEPENDS lists '${_d}', whose headers none of its files include")
    endif()
  endforeach()
  if(_problems)
    message(SEND_ERROR "vadavuv_module(${name}): DEPENDS must name exactly the libraries it includes:${_problems}")
  endif()
endfunction()
