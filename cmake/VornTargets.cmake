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

# The common headers (cmake/Precompiled.h) parsed once rather than once per source: most of a
# translation unit's compile time is spent parsing the standard library and Qt. With clang the
# targets that compile alike share one precompiled header: the test programs that link Qt one, the
# other test programs one, and so the libraries (vorn_share_precompiled_headers below). Clang accepts a
# precompiled header whose macros are a superset of the user's (Qt's module macros), but not one
# whose flags differ (optimisation, sanitizers, position independence): the hosts of the shared
# headers copy their users' flags. With g++, which does not share so, each target has its own.
function(vorn_precompile target)
  if(VORN_PRECOMPILE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set_property(GLOBAL APPEND PROPERTY VORN_PRECOMPILE_USERS ${target})
      # Position independence must match the shared header's; Qt asks its users for -fPIC anyway.
      target_compile_options(${target} PRIVATE -fPIC)
    else()
      target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h")
    endif()
  endif()
endfunction()

# An object library that only builds the precompiled header for the targets that reuse it.
function(vorn_precompile_host host)
  cmake_parse_arguments(ARG "" "" "LINK;OPTIONS;DEFINITIONS;INCLUDES" ${ARGN})
  set(source "${PROJECT_BINARY_DIR}/${host}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Builds the shared precompiled header (cmake/VornTargets.cmake).\n")
  add_library(${host} OBJECT "${source}")
  target_link_libraries(${host} PRIVATE ${ARG_LINK})
  target_include_directories(${host} SYSTEM PRIVATE ${ARG_INCLUDES})
  target_compile_options(${host} PRIVATE ${ARG_OPTIONS} -fPIC)
  target_compile_definitions(${host} PRIVATE ${ARG_DEFINITIONS})
  target_precompile_headers(${host} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h")
endfunction()

# Whether a target links Qt, directly or through the libraries it links.
function(vorn_links_qt target result)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    # Qt's imported targets are visible in the folders that found Qt only: known by name.
    if(current MATCHES "^Qt6?::")
      set(${result} ON PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${result} OFF PARENT_SCOPE)
endfunction()

# Run once every target is known: each user of the common headers reuses its group's header.
function(vorn_share_precompiled_headers)
  get_property(users GLOBAL PROPERTY VORN_PRECOMPILE_USERS)
  foreach(target IN LISTS users)
    # Only a user of Qt may have Qt's headers: each file that includes them refers to the
    # library's version tag.
    get_target_property(test_program ${target} VORN_TEST_PROGRAM)
    vorn_links_qt(${target} qt)
    if(test_program AND qt)
      set(host vorn_precompiled_tests)
    elseif(test_program)
      set(host vorn_precompiled_tests_plain)
    elseif(qt)
      set(host vorn_precompiled_qt)
    else()
      set(host vorn_precompiled_plain)
    endif()
    if(NOT TARGET ${host})
      if(host STREQUAL "vorn_precompiled_tests")
        # Every module a test program may see; Qt Test's include folders without its target,
        # whose test-folder macros differ between programs.
        find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
        vorn_precompile_host(${host} LINK Qt6::Widgets GTest::gtest
          INCLUDES $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>
          OPTIONS ${VORN_TEST_PROGRAM_OPTIONS} DEFINITIONS VORN_PRECOMPILE_GTEST)
      elseif(host STREQUAL "vorn_precompiled_tests_plain")
        vorn_precompile_host(${host} LINK GTest::gtest
          OPTIONS ${VORN_TEST_PROGRAM_OPTIONS} DEFINITIONS VORN_PRECOMPILE_GTEST)
      elseif(host STREQUAL "vorn_precompiled_qt")
        find_package(Qt6 REQUIRED COMPONENTS Widgets)
        vorn_precompile_host(${host} LINK Qt6::Widgets)
      else()
        vorn_precompile_host(${host})
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL vorn_share_precompiled_headers)

# The environment of every test: the offscreen display. The sanitizers' settings of the checked
# build are compiled into every program (vorn_sanitizer_defaults below), and each test program
# makes its own home (vorn_own_home), so that a test program run by hand behaves as under CTest.
set(VORN_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# A program that tests: HOME, the XDG folders, VORN_HOME and the runtime folder of its own, fresh
# for each run and removed after it (tests/support/OwnHome.cpp), never the user's own.
function(vorn_own_home target)
  set(source "${PROJECT_SOURCE_DIR}/tests/support/OwnHome.cpp")
  target_sources(${target} PRIVATE "${source}")
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                              SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The checked build's sanitizer settings, compiled into every program it links (a finding fails
# it; the libraries' own known leaks are suppressed, see tests/support/sanitizer-suppressions/):
# the test programs, the fuzz targets and the programs run by hand or by the scripts alike.
# Settings in ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still take precedence one by one.
if(VORN_SANITIZE)
  set(supp "${PROJECT_SOURCE_DIR}/tests/support/sanitizer-suppressions")
  add_library(vorn_sanitizer_defaults OBJECT "${supp}/SanitizerDefaults.cpp")
  target_compile_definitions(vorn_sanitizer_defaults PRIVATE VORN_SANITIZER_SUPPRESSIONS="${supp}")
  function(vorn_link_sanitizer_defaults directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE vorn_sanitizer_defaults)
      endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
      vorn_link_sanitizer_defaults("${subdirectory}")
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL vorn_link_sanitizer_defaults "${PROJECT_SOURCE_DIR}")
endif()

# Registers the GoogleTest suites of a test program with CTest, a suite a test: a program's
# start-up (its libraries, the sanitizers' set-up, the leak check at exit) costs more than most
# of its cases, so it is paid once per suite rather than once per case.
include("${CMAKE_CURRENT_LIST_DIR}/VornTestSuites.cmake")
function(vorn_discover_tests exe)
  vorn_own_home(${exe})
  vorn_discover_test_suites(${exe} TIMEOUT 900)
endfunction()

# One GoogleTest executable per library, from every .cpp below the calling test folder
# (sub-folders that hold the tests of libraries of their own excepted).
#   vorn_tests(<library> [PROGRAM <name>] [EXCLUDE <subdir>...] [DEPENDS <lib>...])
# PROGRAM names a second test program of the library (<library>_tests by default), as for the
# tests that run on a display of their own.
function(vorn_tests library)
  cmake_parse_arguments(ARG "" "PROGRAM" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  # probe/ folders hold helper programs that tests start as child processes.
  list(FILTER sources EXCLUDE REGEX "/probe/")
  if(NOT sources)
    return()
  endif()
  # Above the platform and the window framework the test programs have a wiring of their own, as
  # the programs do.
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/(platform|windows/framework)(/|$)")
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/TestWiring.cpp")
  endif()
  set(exe ${library}_tests)
  if(ARG_PROGRAM)
    set(exe ${ARG_PROGRAM})
  endif()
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
# keeps the build's -O1) and no fuzzer coverage (only the fuzz targets use it, and they have
# their own objects; the code under test keeps it, the sanitizers stay on everywhere).
set(VORN_TEST_PROGRAM_OPTIONS $<$<CONFIG:Checked>:-O0>)
if(VORN_FUZZ)
  list(APPEND VORN_TEST_PROGRAM_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()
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
  set_target_properties(${exe} PROPERTIES VORN_TEST_PROGRAM ON)
  target_compile_definitions(${exe} PRIVATE VORN_PRECOMPILE_GTEST)
  target_compile_options(${exe} PRIVATE ${VORN_TEST_PROGRAM_OPTIONS})
  vorn_precompile(${exe})
endfunction()
