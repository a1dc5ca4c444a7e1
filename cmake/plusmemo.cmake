# The help memo's benchmark: painting, scrolling, rewrapping and appending.
quillmere_benchmark(plusmemo qplatform)
