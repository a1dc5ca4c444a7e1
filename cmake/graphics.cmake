# The drawing layer's extra targets: the picture decoders' fuzzer and the canvas
# benchmark (a full window repaint, the byte editor's picture, lines of text).
quillmere_fuzzer(images qplatform)
quillmere_benchmark(graphics qplatform)
