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
  vorn_precompile(${name})
endfunction()

# The common headers (cmake/Precompiled.h) parsed once per target rather than once per source:
# most of a translation unit's compile time is spent parsing the standard library and Qt.
function(vorn_precompile target)
  if(VORN_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h")
  endif()
endfunction()

# The environment of every test: the offscreen display, and the sanitizers' settings in the
# checked build (a finding fails the test; the libraries' own known leaks are suppressed, see
# tests/support/sanitizer-suppressions/).
set(VORN_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
if(VORN_SANITIZE)
  set(supp "${PROJECT_SOURCE_DIR}/tests/support/sanitizer-suppressions")
  list(APPEND VORN_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:allocator_may_return_null=1"
    "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${supp}/ubsan.supp")
endif()

# Registers the GoogleTest suites of a test program with CTest, a suite a test: a program's
# start-up (its libraries, the sanitizers' set-up, the leak check at exit) costs more than most
# of its cases, so it is paid once per suite rather than once per case.
include("${CMAKE_CURRENT_LIST_DIR}/VornTestSuites.cmake")
function(vorn_discover_tests exe)
  vorn_discover_test_suites(${exe} TIMEOUT 900)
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
  vorn_test_program(${exe})
  vorn_discover_tests(${exe})
endfunction()

# For the test programs that open cameras through libgphoto2: its drivers stay loaded to the end
# (tests/support/CameraDriversStayLoaded.cpp), so the leaks of the library's own are told from ours
# by the quick stack walk.
function(vorn_keep_camera_drivers_loaded exe)
  target_sources(${exe} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/CameraDriversStayLoaded.cpp")
endfunction()

# What every test program shares: GoogleTest in its precompiled headers and, in the checked
# build, no optimisation (test code runs little and compiles much faster so; the code under test
# keeps the build's -O1).
function(vorn_test_program exe)
  if(VORN_UNITY_TESTS)
    # A test program's sources compile eight to a unit: each test file parses much the same
    # headers, so the program builds in a fraction of the time. Files whose own helpers share names
    # with a neighbour's stay apart (tests/compiled-apart.txt).
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    file(STRINGS "${PROJECT_SOURCE_DIR}/tests/compiled-apart.txt" apart REGEX "^[^#]")
    list(TRANSFORM apart PREPEND "${PROJECT_SOURCE_DIR}/")
    set_source_files_properties(${apart} TARGET_DIRECTORY ${exe} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_compile_definitions(${exe} PRIVATE VORN_PRECOMPILE_GTEST)
  target_compile_options(${exe} PRIVATE $<$<CONFIG:Checked>:-O0>)
  vorn_precompile(${exe})
endfunction()
