# Helpers every folder uses: warnings for our own code, and test and benchmark targets.

# Warnings are errors in the test build; the optimiser's own false alarms (-Wrestrict,
# -Wmaybe-uninitialized at -O3) must not stop a user from building the release.
function(kq_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CONFIG:Debug>:-Werror>
        $<$<AND:$<NOT:$<CONFIG:Debug>>,$<CXX_COMPILER_ID:GNU>>:-Wno-restrict -Wno-maybe-uninitialized>)
endfunction()

# kq_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [OWN_MAIN])
# One GoogleTest program per folder; CTest sees each test case on its own. Tests find the source
# tree and the built programs through testing/TempDir.h (sourceDir(), binDir()).
# OWN_MAIN: the sources bring main() (for example to create a QApplication first).
# SERIAL: the program's tests check timing against a real clock and run alone.
function(kq_add_test)
    cmake_parse_arguments(T "OWN_MAIN;SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT KQ_BUILD_TESTS)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    kq_warnings(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kqtesting GTest::gtest GTest::gmock)
    if(NOT T_OWN_MAIN)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial})
endfunction()

# kq_add_benchmark(NAME name SOURCES a.cpp ... LIBS lib ...)
# Benchmarks build with the tests, and without them for `./kq bench`, which runs each on the optimised
# build against its goals (testing/BenchmarkLimits.h). In the test build a CTest entry runs each briefly
# as a smoke check, so that they cannot rot: the result of the timed work and a same-run ratio decide.
function(kq_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT KQ_BUILD_BENCHMARKS OR NOT TARGET benchmark::benchmark)
        return()
    endif()
    add_executable(${B_NAME} ${B_SOURCES})
    kq_warnings(${B_NAME})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
    # An instrumented program never measures the goals.
    if(KQ_SANITIZE)
        target_compile_definitions(${B_NAME} PRIVATE KQ_SANITIZED_BUILD=1)
    endif()
    if(KQ_BUILD_TESTS)
        add_test(NAME ${B_NAME} COMMAND ${B_NAME} --benchmark_min_time=0.01
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        # Each runs alone, so that its rounds stay brief and its ratios steady.
        set_tests_properties(${B_NAME} PROPERTIES RUN_SERIAL TRUE ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;KQ_SOURCE_DIR=${CMAKE_SOURCE_DIR};KQ_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
    endif()
endfunction()

# kq_add_fuzzer(NAME name SOURCE fuzz.cpp LIBRARY lib [LIBS dep ...])
# A libFuzzer target, built by clang only and run by hand, never by CTest. The library's sources
# are compiled into it again so that the code under test is instrumented for the fuzzer.
function(kq_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SOURCE;LIBRARY" "LIBS" ${ARGN})
    get_target_property(sources ${F_LIBRARY} SOURCES)
    get_target_property(dir ${F_LIBRARY} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${dir}/)
    add_executable(${F_NAME} ${F_SOURCE} ${sources})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    kq_warnings(${F_NAME})
endfunction()
