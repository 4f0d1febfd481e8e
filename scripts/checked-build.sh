# Sourced by scripts/test and scripts/fuzz: the one checked build that serves the tests and the
# fuzz targets (clang, address and undefined-behaviour sanitizers, fuzzer coverage; see the
# Checked build type in CMakeLists.txt). A plain optimised build (scripts/run, bench/run) is apart.
checked_build="${VORN_BUILD_DIR:-$root/build/test}"
checked_cmake_args=(-DCMAKE_BUILD_TYPE=Checked -DCMAKE_CXX_COMPILER=clang++ -DVORN_FUZZ=ON -DVORN_BUILD_TESTS=ON)
