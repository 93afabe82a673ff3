# Shared build helpers: warnings, one static library per source folder, one test binary per folder.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(hayride_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  # GCC 12 at -O2 and above reports -Wrestrict inside std::string's operator+ (a known false positive).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(HAYRIDE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# hayride_library(<name> [DEPS <targets>...]): a static library of every .cpp in the current folder.
function(hayride_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  hayride_include_root(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  hayride_warnings(${name})
endfunction()

# hayride_test(<name> [DEPS <targets>...] [SET_ENV <VAR=value>] [SOURCE_FIXTURES]): one GoogleTest binary
# of every .cpp in the current folder; its tests run with ALSOFT_DRIVERS=null and the variable given.
# Like the apps, it finds the assets at run time, and a test checks that no source-tree path is compiled
# in (build-tree paths aside); SOURCE_FIXTURES exempts a binary that reads fixture files from the source.
function(hayride_test name)
  cmake_parse_arguments(ARG "SOURCE_FIXTURES" "SET_ENV" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HAYRIDE_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  hayride_warnings(${name})
  include(GoogleTest)
  # One variable per property value: test discovery cannot pass a list through.
  set(extra "")
  if(ARG_SET_ENV)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" modification "${ARG_SET_ENV}")
    set(extra ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" ${extra})
  # Not under the sanitizers: their reports name source files by design.
  if(NOT ARG_SOURCE_FIXTURES AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    add_test(NAME tests.no-source-path.${name} COMMAND sh -c
      "objcopy -O binary -j .rodata $<TARGET_FILE:${name}> $<TARGET_FILE:${name}>.rodata && ! tr '\\0' '\\n' < $<TARGET_FILE:${name}>.rodata | grep -F '${PROJECT_SOURCE_DIR}/' | grep -vF '${PROJECT_BINARY_DIR}/' | grep -q .")
  endif()
endfunction()

# hayride_add_subfolders(): adds every subfolder of the current one that has a CMakeLists.txt.
function(hayride_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${dirs})
    if(EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
