# Reads the version from res/version.h, the one place it is written, into LEXIWEAVE_VERSION
# ("1.2.1", what users see) and LEXIWEAVE_VERSION_FULL ("1.2.1.0", the version resource's form).
#
# Included before project(), which takes LEXIWEAVE_VERSION_FULL. Run as a script it prints the
# version, so the shell scripts read it the same way:
#   cmake -P cmake/Version.cmake                          -> 1.2.1
#   cmake -DLEXIWEAVE_PRINT=full -P cmake/Version.cmake   -> 1.2.1.0
get_filename_component(_lexiweave_version_h ${CMAKE_CURRENT_LIST_DIR}/../res/version.h ABSOLUTE)
file(STRINGS ${_lexiweave_version_h} _lines
     REGEX "^#define LEXIWEAVE_VERSION_(MAJOR|MINOR|PATCH|BUILD) +[0-9]+$")
foreach(_part MAJOR MINOR PATCH BUILD)
  set(_number "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^#define LEXIWEAVE_VERSION_${_part} +([0-9]+)$")
      set(_number ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(_number STREQUAL "")
    message(FATAL_ERROR "${_lexiweave_version_h} defines no LEXIWEAVE_VERSION_${_part}")
  endif()
  set(_version_${_part} ${_number})
endforeach()
set(LEXIWEAVE_VERSION ${_version_MAJOR}.${_version_MINOR}.${_version_PATCH})
set(LEXIWEAVE_VERSION_FULL ${LEXIWEAVE_VERSION}.${_version_BUILD})

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(LEXIWEAVE_PRINT STREQUAL "full")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${LEXIWEAVE_VERSION_FULL})
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${LEXIWEAVE_VERSION})
  endif()
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_lexiweave_version_h})
endif()
