# ZUVOSKU_FUZZ: libFuzzer targets (fuzz/), built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer. Every other target of such a build gets the coverage
# instrumentation and the sanitizers too; build just the `fuzzers` target there.
option(ZUVOSKU_FUZZ "Build libFuzzer targets (needs clang)" OFF)
if(NOT ZUVOSKU_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZUVOSKU_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
if(ZUVOSKU_SANITIZE)
    message(FATAL_ERROR "ZUVOSKU_FUZZ brings its own sanitizers; leave ZUVOSKU_SANITIZE off")
endif()
set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
string(APPEND CMAKE_C_FLAGS " ${fuzz_flags}")
string(APPEND CMAKE_CXX_FLAGS " ${fuzz_flags}")
foreach(kind IN ITEMS EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -fsanitize=address,undefined")
endforeach()
