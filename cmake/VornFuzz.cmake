# Coverage-guided fuzzing with libFuzzer (clang only; scripts/fuzz sets it up):
#   cmake -DVORN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
# Every library is then built with fuzzer coverage and the sanitizers (VORN_SANITIZE), the
# test programs too, so that one build serves both; and each
#   vorn_fuzzer(<name> <entry function> <source> DEPENDS <lib>...)
# becomes an executable fuzz_<name> whose libFuzzer entry calls the function
# `int <entry function>(const std::uint8_t*, std::size_t)` defined in <source>. Without
# VORN_FUZZ the call does nothing: the ordinary tests replay the same function over its
# corpus (tests/support/FuzzReplay.h). The target vorn_fuzzers builds them all, and
# fuzzers.txt in the build folder lists each as "<name> <executable>" for scripts/fuzz.
if(VORN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORN_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(vorn_fuzzers)
  function(vorn_write_fuzzer_list)
    get_property(lines GLOBAL PROPERTY VORN_FUZZER_LINES)
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/fuzzers.txt" CONTENT "${lines}")
  endfunction()
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL vorn_write_fuzzer_list)
endif()

function(vorn_fuzzer name entry source)
  if(NOT VORN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(main "${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}_main.cpp")
  file(WRITE "${main}"
    "#include <cstddef>\n#include <cstdint>\n"
    "int ${entry}(const std::uint8_t* data, std::size_t size);\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {\n"
    "    ${entry}(data, size);\n    return 0;\n}\n")
  add_executable(fuzz_${name} "${main}" "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
  target_include_directories(fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  vorn_own_home(fuzz_${name})
  add_dependencies(vorn_fuzzers fuzz_${name})
  set_property(GLOBAL APPEND_STRING PROPERTY VORN_FUZZER_LINES "${name} $<TARGET_FILE:fuzz_${name}>\n")
endfunction()
