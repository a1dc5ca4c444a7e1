# The ini engine's fuzzer and the settings file's benchmark.
if(QUILLMERE_FUZZ)
  add_executable(fuzz_ini ${CMAKE_SOURCE_DIR}/fuzz/fuzz_ini.cpp)
  target_link_libraries(fuzz_ini PRIVATE qplatform)
  target_link_options(fuzz_ini PRIVATE -fsanitize=fuzzer)
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_ini ${CMAKE_SOURCE_DIR}/bench/bench_ini.cpp)
  target_link_libraries(bench_ini PRIVATE qunits qplatform benchmark::benchmark)
endif()
