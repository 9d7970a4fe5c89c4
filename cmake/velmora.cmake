# velmora_other_systems(LIST): LIST without the files of the other system (NAME_posix.cc or
# NAME_posix_test.cc where the target is Windows, NAME_windows.cc or NAME_windows_test.cc elsewhere).
function(velmora_other_systems list)
  if(WIN32)
    list(FILTER ${list} EXCLUDE REGEX "_posix(_test)?\\.cc$")
  else()
    list(FILTER ${list} EXCLUDE REGEX "_windows(_test)?\\.cc$")
  endif()
  set(${list} ${${list}} PARENT_SCOPE)
endfunction()

# velmora_library(NAME DIR DEPS ...): a static library of every .cc below DIR.
# Sources are globbed so that a new file needs no edit here; a NAME_portable.cc is linked into a
# release file alone (see VELMORA_PORTABLE), and of NAME_posix.cc and NAME_windows.cc the one of
# the target's system is built.
function(velmora_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cc)
  list(FILTER sources EXCLUDE REGEX "_portable\\.cc$")
  velmora_other_systems(sources)
  set(target velmora_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# velmora_tests(NAME DIR DEPS ...): one GoogleTest binary of every *_test.cc below DIR. The test
# sources are compiled without optimisation, which halves their share of the build: each runs
# once, and the code they test, the fakes included, keeps the build's optimisation.
function(velmora_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cc)
  velmora_other_systems(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmora_test_support GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE -O0)
  # GoogleTest's header and the standard library's, which every test source parses, parsed once
  # a binary: a third of the tests' build.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <chrono> <filesystem> <optional>
                            <span> <string_view> <tuple> <variant>)
  # Labelled by their binary, so that one suite can be run alone (ctest -L e2e_tests).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS ${name})
endfunction()

# velmora_static_module(PREFIX TARGET): TARGET links the static archives of the pkg-config module
# found as PREFIX and of every library its static link names (as RE2's names Abseil's and
# libatomic), each found where the linker looks, but glibc's own, which stay shared.
function(velmora_static_module prefix target)
  set(archives)
  foreach(library IN LISTS ${prefix}_STATIC_LIBRARIES)
    if(library MATCHES "^(c|m|dl|rt|pthread)$")
      list(APPEND archives ${library})
    else()
      list(APPEND archives -l:lib${library}.a)
    endif()
  endforeach()
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${${prefix}_STATIC_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${${prefix}_STATIC_CFLAGS_OTHER})
  target_link_directories(${target} INTERFACE ${${prefix}_STATIC_LIBRARY_DIRS})
  target_link_libraries(${target} INTERFACE ${archives})
endfunction()
