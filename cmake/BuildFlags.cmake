# One interface target carries the warnings and Qt's strictness defines for every target.
add_library(fb_build_flags INTERFACE)
target_compile_options(fb_build_flags INTERFACE -Wall -Wextra -Wpedantic)
if(FAREBOARD_WERROR)
  target_compile_options(fb_build_flags INTERFACE -Werror)
endif()
target_compile_definitions(fb_build_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)
if(FAREBOARD_SANITIZE)
  target_compile_options(fb_build_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(fb_build_flags INTERFACE -fsanitize=address,undefined)
endif()
# A fuzz build instruments every library for libFuzzer's coverage and checks it with the
# sanitizers, so a fuzz target sees and checks the code it links, not only its own file.
# Undefined behaviour stops the run, so the fuzzer records it as a crash.
if(FAREBOARD_FUZZ)
  set(fb_fuzz_sanitizers -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  target_compile_options(fb_build_flags INTERFACE ${fb_fuzz_sanitizers} -fno-omit-frame-pointer)
  target_link_options(fb_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# fb_add_gtest(name [QT] [LOCK resource] SOURCES ... LIBS ...): one test executable registered
# with CTest.
# QT: the test needs a QApplication (offscreen platform unless a display is chosen).
# LOCK: its tests never run beside another test holding the same resource (RESOURCE_LOCK).
# Discovery runs before each test (PRE_TEST), so the build never starts a test binary.
function(fb_add_gtest name)
  cmake_parse_arguments(ARG "QT" "LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fb_build_flags fb_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE fb_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()
