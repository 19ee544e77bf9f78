# Helpers every folder uses: warnings for our own code, and test and benchmark targets.

# Warnings are errors in the test build; the optimiser's own false alarms (-Wrestrict,
# -Wmaybe-uninitialized at -O3) must not stop a user from building the release.
function(kq_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CONFIG:Debug>:-Werror>
        $<$<AND:$<NOT:$<CONFIG:Debug>>,$<CXX_COMPILER_ID:GNU>>:-Wno-restrict -Wno-maybe-uninitialized>)
endfunction()

# The test programs whose code under test runs threads: the worker pool and the window that takes
# its events, the time chart's sampler, the rich-text colouring, the monitor and the terminal over
# the simulated module's threads, the panel engine's receive path and the simulator host. In the
# thread-sanitizer build (KQ_TSAN) they are the only tests, built by the target `threaded_tests`.
set(KQ_THREADED_TESTS
    kqframework_tests kqframework_qt_tests
    chart_core_tests chart_sampler_tests chart_window_tests chart_export_tests
    richengine_core_tests richengine_window_tests
    kqmonitor_core_tests kqmonitor_tests kqmonitor_window_tests
    kqterm_core_tests kqterm_window_tests
    kqpanel_tests zorvwin_tests
    zorvsim_core_tests zorvsim_window_tests zorvsim_export_tests)
if(KQ_TSAN AND NOT TARGET threaded_tests)
    add_custom_target(threaded_tests)
endif()

# kq_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [OWN_MAIN])
# One GoogleTest program per folder; CTest sees each test case on its own. Tests find the source
# tree and the built programs through testing/TempDir.h (sourceDir(), binDir()).
# OWN_MAIN: the sources bring main() (for example to create a QApplication first).
# SERIAL: the program's tests check timing against a real clock and run alone.
# XCB: the program runs on a private Xvfb with a window manager (testing/qt/XcbTestMain.cpp), for
# what only a real X server shows.
# FULL_LEAK_STACKS: what the program leaks inside a system library is told apart from our own leaks
# (testing/lsan.supp) by the whole stack of the allocation; the fast unwinder stops at the first
# library frame built without a frame pointer. Slower, so only where such a leak shows.
function(kq_add_test)
    cmake_parse_arguments(T "OWN_MAIN;SERIAL;XCB;FULL_LEAK_STACKS" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT KQ_BUILD_TESTS)
        return()
    endif()
    if(T_XCB)
        list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/testing/qt/XcbTestMain.cpp)
        list(APPEND T_LIBS kqtesting_qt)
        set(T_OWN_MAIN TRUE)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    kq_warnings(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kqtesting GTest::gtest GTest::gmock)
    if(NOT T_OWN_MAIN)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    # The thread-sanitizer build makes and runs only the programs whose code runs threads.
    if(KQ_TSAN)
        if(NOT T_NAME IN_LIST KQ_THREADED_TESTS)
            set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
            return()
        endif()
        add_dependencies(threaded_tests ${T_NAME})
    endif()
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    set(leakStacks "")
    if(T_FULL_LEAK_STACKS)
        set(leakStacks "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
    endif()
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial}
                   ENVIRONMENT_MODIFICATION "${leakStacks}")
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

# kq_add_fuzzer(NAME name SOURCE fuzz.cpp LIBRARY lib SEEDS dir [RUNS n] [LIBS dep ...])
# A libFuzzer target, built by clang only (never in the thread-sanitizer build, whose runtime its
# sanitizers exclude). The library's sources are compiled into it again so that the code under test
# is instrumented for the fuzzer. CTest runs it over its seed corpus for a fixed number of inputs
# from a fixed random seed, so that the target cannot rot; the target `fuzzers` builds them all.
# New inputs go to a scratch corpus in the build tree, emptied before each run, never to the seeds.
function(kq_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SOURCE;LIBRARY;SEEDS;RUNS" "LIBS" ${ARGN})
    get_target_property(sources ${F_LIBRARY} SOURCES)
    get_target_property(dir ${F_LIBRARY} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${dir}/)
    add_executable(${F_NAME} ${F_SOURCE} ${sources})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    kq_warnings(${F_NAME})
    if(NOT TARGET fuzzers)
        add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${F_NAME})
    if(NOT F_RUNS)
        set(F_RUNS 20000)
    endif()
    set(scratch ${CMAKE_BINARY_DIR}/fuzz/${F_NAME})
    add_test(NAME ${F_NAME}
             COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$0\" -seed=1 -runs=${F_RUNS} \
-timeout=120 -print_final_stats=1 -artifact_prefix=\"$1/\" \"$1\" \"$2\""
                     $<TARGET_FILE:${F_NAME}> ${scratch} ${F_SEEDS}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
