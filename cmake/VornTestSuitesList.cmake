# Script mode: lists the suites of test program EXE and writes OUT, a CTest file with one test per
# group of consecutive suites, named "<NAME>:<suite>" or "<NAME>:<first suite>..<last suite>", run
# in the environment that ENVIRONMENT_FILE sets.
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

# Consecutive suites run together, in the program's own order, up to a few suites or a few dozen
# cases a process: a start of a sanitized test program costs about a second of processor time,
# which one process per suite would pay over a thousand times.
set(most_suites 8)
set(most_cases 40)
if(MOST_CASES)
  set(most_cases ${MOST_CASES})
endif()
set(content "")
set(group "")
set(group_cases 0)
macro(close_group)
  list(LENGTH group group_suites)
  if(group_suites GREATER 0)
    list(GET group 0 first)
    list(GET group -1 last)
    if(group_suites EQUAL 1)
      set(test_name "${NAME}:${first}")
    else()
      set(test_name "${NAME}:${first}..${last}")
    endif()
    list(TRANSFORM group APPEND ".*")
    string(JOIN ":" filter ${group})
    string(APPEND content
      "add_test([==[${test_name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${test_name}]==] PROPERTIES ENVIRONMENT \"\${VORN_TEST_ENVIRONMENT}\""
      " TIMEOUT ${TIMEOUT})\n")
  endif()
  set(group "")
  set(group_cases 0)
endmacro()
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot (before any "# TypeParam" note);
  # its cases follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(LENGTH group group_suites)
    if(group_suites GREATER_EQUAL most_suites OR group_cases GREATER_EQUAL most_cases)
      close_group()
    endif()
    list(APPEND group "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  [^ ]")
    math(EXPR group_cases "${group_cases} + 1")
  endif()
endforeach()
close_group()
file(WRITE "${OUT}" "${content}")
