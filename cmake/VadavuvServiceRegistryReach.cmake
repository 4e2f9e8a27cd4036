# The service registry is read only where the application wires itself (src/vadavuv_app/) and
# in its own library (src/dependency_injection/): screens and use cases receive what they use.
#
#   vadavuv_check_registry_reach(ROOT <src folder> [STILL_READING <file>...]
#                                [PATTERN <text>] [ALLOWED <regex> <who>] [WITHIN <regex>])
#
# Any other file of ROOT whose text names `ServiceRegistry` fails the check, named, unless it is
# in STILL_READING, the files that read it still and wait for their services to be handed in; a
# file of that list that no longer names it fails the check too, so the list only shrinks.
# Run at configure time over src/ (vadavuv_check_modules' neighbour in src/CMakeLists.txt) and,
# in script mode (-DROOT=... -P this file), by the ctests ServiceRegistryReach.*. Over tests/ the
# check looks for the process's registry (PATTERN `ServiceRegistry::instance`), which only the
# application's own tests may reach (ALLOWED): a test of a library makes its own registry when it
# needs one. WITHIN narrows the files looked at: the journey driver, the journeys and the tools
# that drive the whole application name no registry at all (PATTERN `ServiceRegistry`), since
# the application hands them its objects by name.

set(VADAVUV_REGISTRY_STILL_READING
)

function(vadavuv_check_registry_reach)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "ROOT;PATTERN;WITHIN" "STILL_READING;ALLOWED")
  if(NOT ARG_PATTERN)
    set(ARG_PATTERN "ServiceRegistry")
  endif()
  if(ARG_ALLOWED)
    list(GET ARG_ALLOWED 0 _allowed)
    list(GET ARG_ALLOWED 1 _who)
  else()
    set(_allowed "^(vadavuv_app|dependency_injection)/")
    set(_who "src/vadavuv_app")
  endif()
  file(GLOB_RECURSE _files RELATIVE "${ARG_ROOT}" "${ARG_ROOT}/*.h" "${ARG_ROOT}/*.cpp")
  list(FILTER _files EXCLUDE REGEX "${_allowed}")
  if(ARG_WITHIN)
    list(FILTER _files INCLUDE REGEX "${ARG_WITHIN}")
  endif()
  set(_problems "")
  foreach(_f IN LISTS _files)
    file(STRINGS "${ARG_ROOT}/${_f}" _hits REGEX "${ARG_PATTERN}" LIMIT_COUNT 1)
    list(FIND ARG_STILL_READING "${_f}" _listed)
    if(_hits AND _listed EQUAL -1)
      string(APPEND _problems "\n  ${_f} reads the service registry, which only ${_who} may: take the services as an argument")
    elseif(NOT _hits AND NOT _listed EQUAL -1)
      string(APPEND _problems "\n  ${_f} no longer reads the service registry: take it off VADAVUV_REGISTRY_STILL_READING")
    endif()
  endforeach()
  foreach(_f IN LISTS ARG_STILL_READING)
    if(NOT EXISTS "${ARG_ROOT}/${_f}")
      string(APPEND _problems "\n  ${_f} is gone: take it off VADAVUV_REGISTRY_STILL_READING")
    endif()
  endforeach()
  if(_problems)
    message(FATAL_ERROR "The service registry below the application (cmake/VadavuvServiceRegistryReach.cmake):${_problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED STILL_READING)
    set(STILL_READING ${VADAVUV_REGISTRY_STILL_READING})
  else()
    string(REPLACE "," ";" STILL_READING "${STILL_READING}")
  endif()
  if(DEFINED PATTERN)
    vadavuv_check_registry_reach(ROOT "${ROOT}" STILL_READING ${STILL_READING} PATTERN "${PATTERN}"
                                 ALLOWED "${ALLOWED}" "${WHO}" WITHIN "${WITHIN}")
  else()
    vadavuv_check_registry_reach(ROOT "${ROOT}" STILL_READING ${STILL_READING})
  endif()
endif()
