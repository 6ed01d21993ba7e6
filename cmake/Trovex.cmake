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
  trovex_test_program(test_${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# trovex_test_program(<target> SOURCES file... [INCLUDES dir...] [DEPS lib...])
#   A GoogleTest executable of the given sources and the tests' main, seeing tests/ and the
#   given folders; each test case is its own CTest test, run offscreen with a temporary
#   folder of the build's.
function(trovex_test_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest Qt6::Test)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TROVEX_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp")
endfunction()

# trovex_string_table_inputs(<var> <caller> <file>...): the files as absolute paths, taken
# from the calling CMakeLists' folder; none is an error naming <caller>.
function(trovex_string_table_inputs var caller)
  set(inputs)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND inputs ${path})
  endforeach()
  if(NOT inputs)
    message(FATAL_ERROR "${caller}: no string-table file given")
  endif()
  set(${var} ${inputs} PARENT_SCOPE)
endfunction()

# trovex_system_test(<target> SOURCES file... [INCLUDES dir...])
#   A test program of the system's code, linked as a deliverable links it: the add-in's
#   assembly (which brings the layers below it and the hotkey component) and the string table;
#   with the host's object model and the stand-in IDE, which the tests drive.
function(trovex_system_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  trovex_test_program(${target} SOURCES ${ARG_SOURCES} INCLUDES ${ARG_INCLUDES} DEPS trovex_assembly)
  foreach(lib trovex_host trovex_ide)
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  trovex_string_table(${target} ${CMAKE_SOURCE_DIR}/resources/strings.txt)
endfunction()

# trovex_string_table(<target> <file>...)
#   Compiles the UTF-8 string-table files (format: vbrt/LoadResString.h; relative paths are
#   taken from the calling CMakeLists' folder) into <target>, so that vb::LoadResString
#   called from the target's code finds their texts. The target must link trovex_vbrt.
#   For a static library the table goes into every shared library or program that links
#   it (a registration alone in a static library would be dropped by the linker), and
#   registers there for that library, so each deliverable built from it has its own.
function(trovex_string_table target)
  trovex_string_table_inputs(inputs "trovex_string_table(${target})" ${ARGN})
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

# trovex_string_names(<target> <header> <file>...)
#   Makes <target> an INTERFACE library whose users can include <header> (a path relative
#   to the include root, e.g. resources/StringIds.h): the string-table files' names as
#   constants, `strings::<name>` = the text's id, generated into the build tree.
function(trovex_string_names target header)
  trovex_string_table_inputs(inputs "trovex_string_names(${target})" ${ARGN})
  set(root ${CMAKE_CURRENT_BINARY_DIR}/${target}_include)
  set(output ${root}/${header})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:trovex_strtable> --names ${output} ${inputs}
    DEPENDS trovex_strtable ${inputs}
    COMMENT "Naming the string table's texts in ${header}"
    VERBATIM)
  add_library(${target} INTERFACE ${output})
  target_include_directories(${target} INTERFACE ${root})
endfunction()
