# Run as a script after a per-function QtTest executable is linked:
#   cmake -D SETTINGS=<file> -P QtTestFunctions.cmake
# SETTINGS (written by add_qt_test_functions) sets executable, environment, timeout and output. The
# executable lists its test functions (`-functions`, run in the tests' environment); `output`
# receives their names, one a line, from which the CTest include file of add_qt_test_functions
# makes the entries. The entries' command, environment and timeout live in that include file, so
# a change of them needs no new listing.
include(${SETTINGS})

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${executable} -functions
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT ${timeout})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${executable} -functions failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(functions "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        list(APPEND functions ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT functions)
    message(FATAL_ERROR "${executable} -functions listed no test function:\n${listing}${errors}")
endif()

string(REPLACE ";" "\n" names "${functions}")
file(WRITE "${output}.new" "${names}\n")
file(RENAME "${output}.new" "${output}")
