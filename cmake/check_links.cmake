# korvel_check_links(library...) checks, when the build is configured, that each library of a
# layer or a procedure family links exactly the layers its files include: every layer that one
# of its sources (or a header of its folder) includes is among the libraries it links, and every
# layer library it links is included by one of its files. So the link graph says what the
# includes say, and neither can grow a dependency the other does not show. Test files
# (`*_test.cpp`, `*_test_support.h`) are left out, as the layer check leaves them out.
#
# A unit is a folder below src/ ("session") or a procedure family ("procedures/graphs"); its
# library is korvel_<unit> with "/" as "_". A library that links korvel_procedures (the
# interface that gathers the families) links every family through it.

# The units that the non-test files `files` include, other than `own`.
function(korvel_included_units own files out)
  set(units "")
  foreach(file IN LISTS files)
    if(file MATCHES "_test(_support)?\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" path "${line}")
      string(REGEX MATCH "^[a-z_]+" unit "${path}")
      if(unit STREQUAL "procedures")
        string(REGEX MATCH "^procedures/[a-z_]+" unit "${path}")
      endif()
      if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${unit}" AND NOT unit STREQUAL own)
        list(APPEND units "${unit}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES units)
  set(${out} "${units}" PARENT_SCOPE)
endfunction()

function(korvel_check_links)
  set(problems "")
  foreach(library IN LISTS ARGN)
    get_target_property(folder ${library} SOURCE_DIR)
    get_target_property(sources ${library} SOURCES)
    list(TRANSFORM sources PREPEND "${folder}/")
    file(GLOB headers "${folder}/*.h")
    file(RELATIVE_PATH own "${PROJECT_SOURCE_DIR}/src" "${folder}")
    korvel_included_units("${own}" "${sources};${headers}" included)

    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(linked_units "")
    foreach(link IN LISTS links)
      if(link STREQUAL "korvel_procedures")
        file(GLOB families RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/procedures/*")
        list(REMOVE_ITEM families "procedures/common" "procedures/CMakeLists.txt")
        list(APPEND linked_units ${families})
      elseif(link MATCHES "^korvel_")
        string(REGEX REPLACE "^korvel_" "" unit "${link}")
        string(REGEX REPLACE "^procedures_" "procedures/" unit "${unit}")
        list(APPEND linked_units "${unit}")
      endif()
    endforeach()

    foreach(unit IN LISTS included)
      if(NOT unit IN_LIST linked_units)
        string(APPEND problems "  ${library} does not link ${unit}, which its files include\n")
      endif()
    endforeach()
    foreach(unit IN LISTS linked_units)
      if(NOT unit IN_LIST included)
        string(APPEND problems "  ${library} links ${unit}, which none of its files includes\n")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "The links of the layers differ from their includes:\n${problems}")
  endif()
endfunction()
