# Script mode: lists the suites of test program EXE and writes OUT, a CTest file with one test per
# suite named "<NAME>:<suite>", run in the environment that ENVIRONMENT_FILE sets.
include("${ENVIRONMENT_FILE}")
# Listed in the tests' own environment (the sanitizers' settings among it).
foreach(setting IN LISTS VORN_TEST_ENVIRONMENT)
  string(FIND "${setting}" "=" at)
  string(SUBSTRING "${setting}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${setting}" ${at} -1 value)
  set(ENV{${name}} "${value}")
endforeach()
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot (before any "# TypeParam" note).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${NAME}:${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}:${suite}]==] PROPERTIES ENVIRONMENT \"\${VORN_TEST_ENVIRONMENT}\""
      " TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
