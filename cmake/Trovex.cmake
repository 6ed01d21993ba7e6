include(GoogleTest)
# trovex_platform_library(NAME [DEPS lib...])
#   A shared library of one folder under platform/, from every .cpp in it.
function(trovex_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(trovex_${name} SHARED ${sources})
  target_link_libraries(trovex_${name} PUBLIC ${ARG_DEPS})
endfunction()

# trovex_test(NAME DIR <folder under tests/> DEPS lib...)
#   One GoogleTest executable from every .cpp of the folder; each test case is its own
#   CTest test, run offscreen with a registry file of its own.
function(trovex_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest Qt6::Test)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TROVEX_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp")
endfunction()
