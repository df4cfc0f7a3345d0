# Helpers shared by every folder's CMakeLists.txt.

set(VEK_WARNINGS -Wall -Wextra -Wpedantic)
# gcc 12 reports -Wrestrict inside std::string for plain assignments of short literals once
# they are inlined at -O2 (a false positive of that compiler release, fixed in gcc 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEK_WARNINGS -Wno-restrict)
endif()

# vek_library(<target> <export-name> [DEPS ...] [PRIVATE_DEPS ...])
# A shared library of the project. Sources are added by the folders with vek_sources().
function(vek_library target export_name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} SHARED)
  add_library(vek::${export_name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${export_name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET default
    BUILD_RPATH_USE_ORIGIN ON
    INSTALL_RPATH "$ORIGIN")
  target_compile_options(${target} PRIVATE ${VEK_WARNINGS})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vek>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VEK_LIBRARIES ${target})
endfunction()

# vek_sources(<target>): adds every .cpp of the calling folder (not its subfolders).
function(vek_sources target)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${target} PRIVATE ${srcs})
endfunction()

# vek_test(<name> LIBS ...): one GoogleTest program from every .cpp of the calling folder,
# linked with the shared test helpers (tests/testsupport).
# A folder without sources yields nothing, so the homes of later work may stay empty.
function(vek_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${VEK_WARNINGS})
  if(TARGET vek_testsupport)
    list(APPEND ARG_LIBS vek_testsupport)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VEK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    VEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "VEK_HOST=headless")
endfunction()
