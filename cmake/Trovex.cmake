include(GoogleTest)
# trovex_layer_root(<target> <folder> <PUBLIC|INTERFACE>)
#   Lets <target>, and whatever links it, include the headers of <folder> of the tree (core,
#   ui, assembly, apps, platform/vbrt, ...) under the folder's name ("core/search/X.h",
#   "vbrt/Error.h"), and nothing else of the tree: the include root is a folder of the build
#   that holds only a link to <folder>. So a layer sees the layers it links and no other; an
#   include across the layers does not compile.
function(trovex_layer_root target folder scope)
  get_filename_component(name ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(link ${root}/${name})
  set(source ${CMAKE_SOURCE_DIR}/${folder})
  file(MAKE_DIRECTORY ${root})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL source)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# trovex_platform_library(NAME [DEPS lib...])
#   A shared library of one folder under platform/, from every .cpp in it; its headers are
#   included as "NAME/...", by it and by whatever links it.
function(trovex_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(trovex_${name} SHARED ${sources})
  target_link_libraries(trovex_${name} PUBLIC ${ARG_DEPS})
  trovex_layer_root(trovex_${name} platform/${name} PUBLIC)
endfunction()

# trovex_layer_library(NAME [DEPS lib...])
#   The static library of one layer of the system's code (core, ui, assembly): every .cpp and
#   .h under the folder NAME, its headers included as "NAME/...", linking the layers and
#   stand-ins below it. The deliverables export only their four entry points, so nothing here
#   is visible outside the library that links it.
function(trovex_layer_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.h)
  add_library(trovex_${name} STATIC ${sources})
  set_target_properties(trovex_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(trovex_${name} PUBLIC ${ARG_DEPS})
  trovex_layer_root(trovex_${name} ${name} PUBLIC)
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

# trovex_string_table(<target> <file>...)
#   Compiles the UTF-8 string-table files (format: vbrt/LoadResString.h; relative paths are
#   taken from the calling CMakeLists' folder) into <target>, so that vb::LoadResString
#   called from the target's code finds their texts. The target must link trovex_vbrt.
#   For a static library the table goes into every shared library or program that links
#   it (a registration alone in a static library would be dropped by the linker), and
#   registers there for that library, so each deliverable built from it has its own.
function(trovex_string_table target)
  set(inputs)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND inputs ${path})
  endforeach()
  if(NOT inputs)
    message(FATAL_ERROR "trovex_string_table(${target}): no string-table file given")
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_StringTable.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:trovex_strtable> ${output} ${inputs}
    DEPENDS trovex_strtable ${inputs}
    COMMENT "Compiling the string table of ${target}"
    VERBATIM)
  add_custom_target(${target}_string_table DEPENDS ${output})
  add_dependencies(${target} ${target}_string_table)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_source_files_properties(${output} PROPERTIES GENERATED TRUE)
    target_sources(${target} INTERFACE ${output})
  else()
    target_sources(${target} PRIVATE ${output})
  endif()
endfunction()
