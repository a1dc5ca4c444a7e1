# The CPU usage sampler's extra targets: the fuzzer of the performance block walk,
# the tick benchmark, and the measuring program of scripts/cpu-accuracy.sh.
quillmere_fuzzer(perfwalk qunits qplatform)
quillmere_benchmark(cpu qunits qplatform)
if(NOT QUILLMERE_FUZZ)
  # Samples every processor over an interval, as mpstat does, and prints the figures.
  add_executable(cpu_measure ${CMAKE_SOURCE_DIR}/bench/cpu_measure.cpp)
  target_link_libraries(cpu_measure PRIVATE qunits qplatform)
endif()
