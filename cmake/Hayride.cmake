# Shared build helpers: warnings, one static library per source folder, one test binary per folder.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The source tree's assets, compiled into the tests only (the apps look beside themselves).
set(HAYRIDE_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets")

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

# hayride_test(<name> [DEPS <targets>...] [SET_ENV <VAR=value>]): one GoogleTest binary of every .cpp in
# the current folder; its tests run with ALSOFT_DRIVERS=null and the variable given.
function(hayride_test name)
  cmake_parse_arguments(ARG "" "SET_ENV" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HAYRIDE_ASSETS_DIR="${HAYRIDE_ASSETS_DIR}"
                                             HAYRIDE_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  hayride_warnings(${name})
  include(GoogleTest)
  # One variable per property value: test discovery cannot pass a list through.
  set(extra "")
  if(ARG_SET_ENV)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" modification "${ARG_SET_ENV}")
    set(extra ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null" ${extra})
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
