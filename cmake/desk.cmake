# Helpers shared by every directory's CMakeLists.

# desk_test(NAME SOURCES a.cc b.cc LIBS lib1 lib2)
# One GoogleTest executable whose tests CTest discovers one by one.
function(desk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # The source tree, for tests that read the sources (ctest passes only the
  # first of the environment values below).
  target_compile_definitions(${name} PRIVATE DESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "DESK_BINARY=$<TARGET_FILE:desk>;DESK_SOURCE=${PROJECT_SOURCE_DIR}")
endfunction()

# desk_fuzz(NAME SOURCES a.cc LIBS lib1 RUNS 20000)
# A libFuzzer target, built only when DESK_FUZZ is on (clang). A short
# bounded run is registered as a test.
function(desk_fuzz name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT DESK_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_test(NAME ${name} COMMAND ${name} -runs=${F_RUNS} -max_len=512 -seed=1)
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${name})
endfunction()

# desk_library(NAME DIR dir DEPS a b)
# A static library of every .cc directly in DIR (tests/ and fuzz/ excluded),
# plus a test executable NAME_tests of DIR/tests/*_test.cc when there are any.
function(desk_library name)
  cmake_parse_arguments(L "" "DIR" "DEPS;TEST_DEPS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${L_DIR}/*.cc)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${L_DIR}/tests/*.cc)
  if(tests AND NOT DESK_FUZZ)
    desk_test(${name}_tests SOURCES ${tests} LIBS ${name} ${L_TEST_DEPS})
  endif()
endfunction()
