# add_qt_test(<name> SOURCES <files...> [LIBS <targets...>] [SCENARIOS <arg...>])
# Builds one QtTest executable. Without SCENARIOS it is registered once; with
# SCENARIOS each value becomes its own CTest entry running the executable with
# that value as its test function, so tests touching process-wide state get a
# fresh process each.
function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SCENARIOS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")
    if(ARG_SCENARIOS)
        foreach(scenario IN LISTS ARG_SCENARIOS)
            add_test(NAME ${name}:${scenario} COMMAND ${name} ${scenario})
            set_tests_properties(${name}:${scenario} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
    endif()
endfunction()
