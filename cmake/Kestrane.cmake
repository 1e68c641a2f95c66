# One static library per source folder: every .cpp of the folder is compiled in,
# so adding a file needs no edit here.
function(kestrane_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target kestrane_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per tests/ subfolder, linked against the module it mirrors.
function(kestrane_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} kestrane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Where the tests find the sources and the distribution folder (see support/test_paths.h).
  target_compile_definitions(${target} PRIVATE
    "KESTRANE_TEST_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\""
    "KESTRANE_TEST_DIST_DIR=\"${KESTRANE_DIST_DIR}\"")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
