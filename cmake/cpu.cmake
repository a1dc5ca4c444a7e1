# The CPU usage sampler's extra targets: the fuzzer of the performance block walk,
# the tick benchmark, and the measuring program of scripts/cpu-accuracy.sh.

if(QUILLMERE_FUZZ)
  add_executable(fuzz_perfwalk ${CMAKE_SOURCE_DIR}/fuzz/fuzz_perfwalk.cpp)
  target_link_libraries(fuzz_perfwalk PRIVATE qunits qplatform)
  target_link_options(fuzz_perfwalk PRIVATE -fsanitize=fuzzer)
else()
  # Samples every processor over an interval, as mpstat does, and prints the figures.
  add_executable(cpu_measure ${CMAKE_SOURCE_DIR}/bench/cpu_measure.cpp)
  target_link_libraries(cpu_measure PRIVATE qunits qplatform)

  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(bench_cpu ${CMAKE_SOURCE_DIR}/bench/bench_cpu.cpp)
    target_link_libraries(bench_cpu PRIVATE qunits qplatform benchmark::benchmark)
  endif()
endif()
