# add_qt_test(<name> SOURCES <files...> [LIBS <targets...>] [SCENARIOS <arg...>] [XVFB])
# Builds one QtTest executable. Without SCENARIOS it is registered once; with
# SCENARIOS each value becomes its own CTest entry running the executable with
# that value as its test function, so tests touching process-wide state get a
# fresh process each. XVFB runs it on a private X server instead of the offscreen platform.
#
# Every test executable reuses one precompiled header of the Qt headers the tests include
# (target qt_test_pch, made on the first call), so that each compiles only its own code.
#
# Qt's runtime folder is one of the build tree's, so that no test leaves one in the temporary folder.
set(ZUVOSKU_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${ZUVOSKU_TEST_RUNTIME_DIR})
file(CHMOD ${ZUVOSKU_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
function(add_qt_test name)
    cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS;SCENARIOS" ${ARGN})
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
    set(command ${name})
    if(ARG_XVFB)
        set(command ${PROJECT_SOURCE_DIR}/tests/e2e/xvfb-session.sh $<TARGET_FILE:${name}>)
    endif()
    if(ARG_SCENARIOS)
        foreach(scenario IN LISTS ARG_SCENARIOS)
            add_test(NAME ${name}:${scenario} COMMAND ${command} ${scenario})
            set_tests_properties(${name}:${scenario} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${command})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
    endif()
endfunction()
