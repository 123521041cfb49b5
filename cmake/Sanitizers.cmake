# ZUVOSKU_SANITIZE: every target, the Ruby module included, is built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and every test runs with the
# options below. GCC only: its runtimes are shared libraries, so the one runtime
# that ruby must preload (ZUVOSKU_SANITIZER_RUNTIME) is the same one the module uses.
option(ZUVOSKU_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(ZUVOSKU_SANITIZER_ENV "")
set(ZUVOSKU_SANITIZER_RUNTIME "")
if(NOT ZUVOSKU_SANITIZE)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ZUVOSKU_SANITIZE needs GCC (found ${CMAKE_CXX_COMPILER_ID})")
endif()

# UBSan's checks stay recoverable so that its suppression file applies; halt_on_error stops
# the process at the first report that is not suppressed.
set(sanitizer_flags "-fsanitize=address,undefined -fno-omit-frame-pointer")
string(APPEND CMAKE_C_FLAGS " ${sanitizer_flags}")
string(APPEND CMAKE_CXX_FLAGS " ${sanitizer_flags}")
foreach(kind IN ITEMS EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${sanitizer_flags}")
endforeach()

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE ZUVOSKU_SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ZUVOSKU_SANITIZER_RUNTIME "${ZUVOSKU_SANITIZER_RUNTIME}" REALPATH)
if(NOT EXISTS "${ZUVOSKU_SANITIZER_RUNTIME}")
    message(FATAL_ERROR "AddressSanitizer runtime not found: ${ZUVOSKU_SANITIZER_RUNTIME}")
endif()

# Leak checking under X11 needs use_tls=0; third-party reports are suppressed by name.
get_filename_component(suppressions "${CMAKE_CURRENT_LIST_DIR}/../tools/sanitizers" ABSOLUTE)
set(ZUVOSKU_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1"
    "LSAN_OPTIONS=use_tls=0:suppressions=${suppressions}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${suppressions}/ubsan.supp")
