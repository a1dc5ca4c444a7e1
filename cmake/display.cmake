# The SDL backend's present benchmark, run under Xvfb by bench/present.sh.
if(NOT QUILLMERE_FUZZ AND benchmark_FOUND)
  quillmere_benchmark(present qsdl)
endif()
# The same present timed with the standard clock, a program that builds for
# Windows too (cmake/windows/Windows.cmake); bench/windows.sh runs both.
if(NOT QUILLMERE_FUZZ)
  add_executable(bench_present_timing ${CMAKE_SOURCE_DIR}/bench/present_timing.cpp)
  target_link_libraries(bench_present_timing PRIVATE qsdl)
endif()
