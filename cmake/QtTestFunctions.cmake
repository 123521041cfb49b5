# Run as a script after a per-function QtTest executable is linked:
#   cmake -D SETTINGS=<file> -P QtTestFunctions.cmake
# SETTINGS (written by add_qt_test_functions) sets test_name, executable, command, environment, timeout and
# output. The executable lists its test functions (`-functions`, run in the tests' environment);
# `output` receives one CTest entry "<test_name>:<function>" per function, which runs `command`
# with that function as its argument.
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

# Bracket arguments keep every value whole: the environment is one list-valued property.
set(arguments "")
foreach(argument IN LISTS command)
    string(APPEND arguments " [==[${argument}]==]")
endforeach()
set(entries "")
foreach(function IN LISTS functions)
    set(name "${test_name}:${function}")
    string(APPEND entries "add_test([==[${name}]==]${arguments} [==[${function}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES\n"
        "    ENVIRONMENT [==[${environment}]==] TIMEOUT ${timeout})\n")
endforeach()
file(WRITE "${output}.new" "${entries}")
file(RENAME "${output}.new" "${output}")
