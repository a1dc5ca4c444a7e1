# The slide puzzle's benchmarks: a tile move with its repaint beside a full
# repaint, and the sound call on SDL audio.
quillmere_benchmark(slide qunits qplatform)
quillmere_benchmark(sound qplatform qsdl)
