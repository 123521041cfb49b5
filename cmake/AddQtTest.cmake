# add_qt_test(<name> SOURCES <files...> [LIBS <targets...>] [PER_FUNCTION] [XVFB] [MEASURED]
#             [TIMEOUT <seconds>])
# Builds one QtTest executable. Without PER_FUNCTION it is registered once; with PER_FUNCTION
# each test function it declares becomes its own CTest entry "<name>:<function>" running the
# executable with that function, so tests touching process-wide state get a fresh process each.
# The functions come from the executable itself: after each link it lists them (`-functions`,
# QtTestFunctions.cmake) into a file that a CTest include file (TEST_INCLUDE_FILES) makes entries
# of, so a new test function runs without a change here. XVFB runs it on a private X server instead of the
# offscreen platform. MEASURED: the test measures what its work costs (processor time, wall time,
# memory); it takes the resource lock `measured_cost`, so that no two such tests, nor the heaviest
# end-to-end runs, run beside each other. TIMEOUT: CTest's limit, by default
# ZUVOSKU_TEST_TIMEOUT_SECONDS.
#
# Every test executable reuses one precompiled header of the Qt headers the tests include
# (target qt_test_pch, made on the first call), so that each compiles only its own code.
#
# Qt's runtime folder is one of the build tree's, so that no test leaves one in the temporary folder.
set(ZUVOSKU_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${ZUVOSKU_TEST_RUNTIME_DIR})
file(CHMOD ${ZUVOSKU_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ZUVOSKU_QT_TEST_FUNCTIONS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QtTestFunctions.cmake)
set(ZUVOSKU_QT_TEST_LISTING_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckQtTestListing.cmake)
# A test binary takes at most 25 s on a machine whose every core is busy (most take 1-10 s): the
# limit only ends a hang, well above that.
set(ZUVOSKU_TEST_TIMEOUT_SECONDS 120)
# The lock of the tests that measure their cost (see MEASURED).
set(ZUVOSKU_MEASURED_LOCK measured_cost)

# One CTest entry per test function of the executable, listed after each link (see above).
function(add_qt_test_functions name command env timeout lock)
    set(prefix ${CMAKE_CURRENT_BINARY_DIR}/${name})
    file(GENERATE OUTPUT ${prefix}_functions_settings.cmake CONTENT
"set(name [==[${name}]==])
set(executable [==[$<TARGET_FILE:${name}>]==])
set(environment [==[${env}]==])
set(timeout ${timeout})
set(output [==[${prefix}_functions.txt]==])
")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D SETTINGS=${prefix}_functions_settings.cmake
                -P ${ZUVOSKU_QT_TEST_FUNCTIONS_SCRIPT}
        BYPRODUCTS ${prefix}_functions.txt
        COMMENT "Listing the test functions of ${name}"
        VERBATIM)
    # Bracket arguments keep every value whole: the environment is one list-valued property.
    set(arguments "")
    foreach(argument IN LISTS command)
        string(APPEND arguments " [==[${argument}]==]")
    endforeach()
    # Before the first build there is no list: an entry that fails names the missing file.
    file(GENERATE OUTPUT ${prefix}_include.cmake CONTENT
"if(EXISTS [==[${prefix}_functions.txt]==])
    file(STRINGS [==[${prefix}_functions.txt]==] functions)
    foreach(function IN LISTS functions)
        add_test(\"${name}:\${function}\"${arguments} \"\${function}\")
        set_tests_properties(\"${name}:\${function}\" PROPERTIES
            ENVIRONMENT [==[${env}]==] TIMEOUT ${timeout} RESOURCE_LOCK [==[${lock}]==])
    endforeach()
else()
    add_test([==[${name}_NOT_BUILT]==] [==[${CMAKE_COMMAND}]==] -E cat [==[${prefix}_functions.txt]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${prefix}_include.cmake)
    set_property(GLOBAL APPEND PROPERTY ZUVOSKU_QT_TEST_FUNCTION_SETTINGS ${prefix}_functions_settings.cmake)
endfunction()

# The test qt_test_listing: each per-function executable's own list of test functions against the
# entries CTest has for it (CheckQtTestListing.cmake), so that a function the listing drops, or an
# entry of a function the executable no longer has, fails the suite. Called once, after the last
# add_qt_test.
function(add_qt_test_listing_check)
    get_property(settings GLOBAL PROPERTY ZUVOSKU_QT_TEST_FUNCTION_SETTINGS)
    string(REPLACE ";" "\n" lines "${settings}")
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/qt_test_function_settings.txt)
    file(GENERATE OUTPUT ${manifest} CONTENT "${lines}\n")
    add_test(NAME qt_test_listing
             COMMAND ${CMAKE_COMMAND} -D CTEST=${CMAKE_CTEST_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
                     -D MANIFEST=${manifest} -P ${ZUVOSKU_QT_TEST_LISTING_CHECK_SCRIPT})
    set_tests_properties(qt_test_listing PROPERTIES TIMEOUT 300)
endfunction()

function(add_qt_test name)
    cmake_parse_arguments(ARG "XVFB;PER_FUNCTION;MEASURED" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT TARGET qt_test_pch)
        add_library(qt_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/QtTestPch.cpp)
        target_link_libraries(qt_test_pch PRIVATE Qt6::Test Qt6::Widgets Qt6::Sql)
        target_precompile_headers(qt_test_pch PRIVATE <QtTest> <QSignalSpy> <QApplication> <QWidget> <QPainter>
            <QImage> <QSqlDatabase> <QSqlQuery> <QTemporaryDir> <QSettings> <QUuid> <QVariant> <QHash> <QVector>)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets Qt6::Sql ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM qt_test_pch)
    set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;XDG_RUNTIME_DIR=${ZUVOSKU_TEST_RUNTIME_DIR}"
        ${ZUVOSKU_SANITIZER_ENV})
    set(timeout ${ZUVOSKU_TEST_TIMEOUT_SECONDS})
    if(ARG_TIMEOUT)
        set(timeout ${ARG_TIMEOUT})
    endif()
    set(lock "")
    if(ARG_MEASURED)
        set(lock ${ZUVOSKU_MEASURED_LOCK})
    endif()
    set(command $<TARGET_FILE:${name}>)
    if(ARG_XVFB)
        set(command ${PROJECT_SOURCE_DIR}/tests/e2e/xvfb-session.sh $<TARGET_FILE:${name}>)
    endif()
    if(ARG_PER_FUNCTION)
        add_qt_test_functions(${name} "${command}" "${env}" ${timeout} "${lock}")
    else()
        add_test(NAME ${name} COMMAND ${command})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout} RESOURCE_LOCK "${lock}")
    endif()
endfunction()
