# The package's copyright file: share/copyright, followed by the notices of the libraries the
# build links into the programs, taken from the build machine's own copies of them
# (/usr/share/doc/<package>/copyright). Each library's notices become one stand-alone License
# paragraph, its lines indented by one blank and its empty lines written " .".
#
# korvel_copyright_file(output packages...) writes output at configure time.
function(korvel_copyright_file output)
  file(READ ${PROJECT_SOURCE_DIR}/share/copyright text)
  foreach(package IN LISTS ARGN)
    set(notices /usr/share/doc/${package}/copyright)
    if(NOT EXISTS ${notices})
      message(WARNING "no copyright file of ${package} to put in the package")
      continue()
    endif()
    file(READ ${notices} body)
    string(REGEX REPLACE "\n+$" "" body "${body}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" body "${body}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" body "${body}")
    string(REPLACE "\n" "\n " body "${body}")
    string(APPEND text "\nLicense: ${package}\n Linked into the programs; the notices of its "
                       "package follow.\n .\n ${body}\n")
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
