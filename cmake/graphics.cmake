# The drawing layer's extra targets: the picture decoders' fuzzer, on the
# decoders alone (with libjpeg), and the canvas benchmark (a full window
# repaint, the byte editor's picture, lines of text).
if(QUILLMERE_FUZZ)
  add_library(qpictures STATIC ${CMAKE_SOURCE_DIR}/platform/vcl/PictureDecoders.cpp
    ${CMAKE_SOURCE_DIR}/platform/vcl/linux/JpegDecoder.cpp)
  target_include_directories(qpictures PUBLIC ${CMAKE_BINARY_DIR}/layers/vcl)
  target_link_libraries(qpictures PUBLIC JPEG::JPEG)
endif()
quillmere_fuzzer(images qpictures)
quillmere_benchmark(graphics qplatform)
