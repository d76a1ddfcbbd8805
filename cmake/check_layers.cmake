# Checks every include of the program's sources against the layers: a file may include files of
# its own folder and of the layers below its own, never of a layer above. A procedure family
# may also use procedures/common, but no other family. Both forms of include are read,
# "session/session.h" and <session/session.h>; a bracketed name outside the layers (<vector>,
# <sys/stat.h>) is a system header. Test files (ending in _test or _test_support) are not
# checked: a test may use anything below the test support.
#
# Usage: cmake -DSOURCE_DIR=<folder holding src/> -DLAYERS=<layers, bottom first, joined by
#        commas> [-DSTAMP=<file to touch>] -P check_layers.cmake
# Fails, naming each offending line, when an include reaches up or sideways.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "check_layers: SOURCE_DIR and LAYERS must be given")
endif()
string(REPLACE "," ";" LAYERS "${LAYERS}")

# The layer of a path below src/ ("session/messages.h"), and its unit: the folder, or for a
# procedure family "procedures/<family>".
function(layer_of path out_layer out_unit)
  string(REGEX MATCH "^[a-z_]+" first "${path}")
  list(FIND LAYERS "${first}" index)
  set(unit "${first}")
  if(first STREQUAL "procedures")
    string(REGEX MATCH "^procedures/[a-z_]+" unit "${path}")
  endif()
  set(${out_layer} ${index} PARENT_SCOPE)
  set(${out_unit} "${unit}" PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/src/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  if(source MATCHES "_test(_support)?\\.(h|cpp)$")
    continue()
  endif()
  layer_of("${source}" from from_unit)
  if(from LESS 0)
    string(APPEND problems "  src/${source}: the folder is not a layer\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)" found "${line}")
    set(included "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(bracketed TRUE)
      set(shown "<${included}>")
    else()
      set(bracketed FALSE)
      set(shown "\"${included}\"")
    endif()
    if(NOT included MATCHES "/")
      continue()  # a header beside the file, or a system header
    endif()
    layer_of("${included}" to to_unit)
    if(to LESS 0 AND bracketed)
      continue()  # a system header (<sys/stat.h>)
    elseif(to LESS 0)
      string(APPEND problems "  src/${source}: ${shown} is in no layer\n")
    elseif(to GREATER from)
      string(APPEND problems "  src/${source}: ${shown} is in a layer above\n")
    elseif(from_unit MATCHES "^procedures/" AND to_unit MATCHES "^procedures/"
           AND NOT to_unit STREQUAL from_unit AND NOT to_unit STREQUAL "procedures/common")
      string(APPEND problems "  src/${source}: ${shown} is another procedure family\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes against the layers (${LAYERS}, bottom first):\n${problems}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
