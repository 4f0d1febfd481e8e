# Registers the GoogleTest suites of a test program with CTest, a few consecutive suites to a
# CTest test (each a process of its own that runs its suites' cases in one go, so that a program's
# start-up is paid once per group and not once per case or suite). The list is read from the
# program after each link, as gtest_discover_tests does; the tests' environment is written at
# configure time, so a change to it needs no new link.
#   vorn_discover_test_suites(<executable> TIMEOUT <seconds>)   (environment: VORN_TEST_ENVIRONMENT)
# A program whose cases each take seconds (the operator sessions) sets the target property
# VORN_CASES_PER_PROCESS lower than the default 40, so that its groups share the cores and none
# runs into the time limit on a slow machine.
set(_vorn_suites_script "${CMAKE_CURRENT_LIST_DIR}/VornTestSuitesList.cmake")

function(vorn_discover_test_suites exe)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  set(environment_file "${PROJECT_BINARY_DIR}/vorn_test_environment.cmake")
  file(CONFIGURE OUTPUT "${environment_file}"
       CONTENT "set(VORN_TEST_ENVIRONMENT [==[${VORN_TEST_ENVIRONMENT}]==])\n")
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake")
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "EXE=$<TARGET_FILE:${exe}>" -D "NAME=${exe}" -D "OUT=${ctest_file}"
            -D "ENVIRONMENT_FILE=${environment_file}" -D "TIMEOUT=${ARG_TIMEOUT}"
            -D "MOST_CASES=$<TARGET_PROPERTY:${exe},VORN_CASES_PER_PROCESS>" -P "${_vorn_suites_script}"
    VERBATIM)
  # Until the program is built its suites are unknown: CTest shows one test that says so.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_include.cmake")
  file(WRITE "${include_file}"
       "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
       "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}" "${include_file}")
endfunction()
