# add_fuzz_target(<name> SOURCES <files...> LIBS <targets...> CORPUS <folder>)
# One libFuzzer entry point (LLVMFuzzerTestOneInput, optionally LLVMFuzzerInitialize) with its
# seed corpus. With ZUVOSKU_FUZZ it becomes the libFuzzer executable fuzz_<name>; in every other
# build with tests it is linked with a small replay driver into replay_<name>, and the CTest entry
# fuzz_replay_<name> runs each file of the corpus through the entry point once.
function(add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(ZUVOSKU_FUZZ)
        add_executable(fuzz_${name} ${ARG_SOURCES})
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    elseif(BUILD_TESTING)
        add_executable(replay_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        target_link_libraries(replay_${name} PRIVATE ${ARG_LIBS})
        add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${ARG_CORPUS})
        set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" ${ZUVOSKU_SANITIZER_ENV})
        set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
    endif()
endfunction()
