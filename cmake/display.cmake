# The SDL backend's present benchmark, run under Xvfb by bench/present.sh.
if(NOT QUILLMERE_FUZZ AND benchmark_FOUND)
  quillmere_benchmark(present qsdl)
endif()
