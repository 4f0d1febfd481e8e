# One static library per folder: every .cpp below the calling folder (sub-folders
# that are libraries of their own excepted) goes into it.
#   vorn_library(<name> [EXCLUDE <subdir>...] [DEPENDS <lib>...] [PACKAGES <imported target>...])
function(vorn_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS;PACKAGES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(NOT sources)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_PACKAGES})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_PACKAGES})
endfunction()

# One GoogleTest executable per library, from every .cpp below the calling test folder
# (sub-folders that hold the tests of libraries of their own excepted).
#   vorn_tests(<library> [EXCLUDE <subdir>...] [DEPENDS <lib>...])
function(vorn_tests library)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  # probe/ folders hold helper programs that tests start as child processes.
  list(FILTER sources EXCLUDE REGEX "/probe/")
  if(NOT sources)
    return()
  endif()
  # Above the platform the test programs have a wiring of their own, as the programs do.
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/platform(/|$)")
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/TestWiring.cpp")
  endif()
  set(exe ${library}_tests)
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${exe} PRIVATE ${library} ${ARG_DEPENDS} vorn_testsupport GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
