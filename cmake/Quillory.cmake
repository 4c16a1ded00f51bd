# Helpers shared by every target of the project.

# Warnings stop the build only where asked (the test command and CI): which warnings a compiler
# gives depends on its version and the optimisation level, and a packager's build must not fail
# on a new one.
option(QUILLORY_WERROR "Treat warnings as errors" OFF)
set(QUILLORY_WARNINGS -Wall -Wextra)
if(QUILLORY_WERROR)
  list(APPEND QUILLORY_WARNINGS -Werror)
endif()
# With the sanitizers GCC 12 takes the strings inside std::variant temporaries (the analytics
# arguments) for uninitialised at -O2; the sanitizers themselves find a real one at run time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND QUILLORY_SANITIZE)
  list(APPEND QUILLORY_WARNINGS -Wno-maybe-uninitialized)
endif()
# GCC 12 at -O3 reports false -Wrestrict overlaps inside std::string concatenation (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QUILLORY_WARNINGS -Wno-restrict)
endif()

# quillory_library(<target> [DIR <subfolder>] [DEPS <targets>...] [EXCLUDE <subfolder>...])
# One static library from every .cpp below the current folder (or below DIR).
# Targets that may not exist yet can be named as $<TARGET_NAME_IF_EXISTS:name>.
function(quillory_library folder)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  set(base ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(base ${base}/${ARG_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${base}/*.cpp)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${sub}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${folder} STATIC ${sources})
  target_include_directories(${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${folder} PRIVATE ${QUILLORY_WARNINGS})
  target_link_libraries(${folder} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QUILLORY_ALL_TARGETS ${folder})
endfunction()

# quillory_tests(<folder> DEPS <targets>... [ENVIRONMENT <VAR=value>...])
# One GoogleTest executable per tests/ folder, from every .cpp in it.
function(quillory_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${QUILLORY_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    QUILLORY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUILLORY_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  set(properties TIMEOUT 600)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
