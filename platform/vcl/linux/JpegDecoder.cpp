// JPEG through libjpeg: the Linux answer (the Windows one, windows/JpegDecoder.cpp,
// asks the Windows Imaging Component).
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/PictureDecoders.h"

namespace PictureDecoders {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the setjmp in DecodeJpeg. Everything the decoder touches after
// setjmp lives in this heap block, so nothing on the stack is left undefined by
// the jump.
struct JpegJob {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Jump{};
    // Set by JpegMessage and read only after the whole decode, because running out of data is a
    // mere warning to libjpeg.
    bool Truncated = false;
    std::vector<JSAMPLE> Row;
    Picture Pixels;
};

// Ends a failed decode from any depth inside libjpeg. client_data is the callback's only way to
// the job and its jump buffer.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    JpegJob* job = static_cast<JpegJob*>(info->client_data);
    std::longjmp(job->Jump, 1);
}

// Negative levels are warnings, the others trace messages. Warnings besides the early end are
// counted but do not refuse the picture.
void JpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    // A file that ends early decodes as grey; we count it as broken.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        static_cast<JpegJob*>(info->client_data)->Truncated = true;
    info->err->num_warnings++;
}

// Replaces libjpeg's default, which prints to standard error.
void JpegQuiet(j_common_ptr) {}

} // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Picture& out)
{
    if (!JpegComplete(data, size))
        return false;
    const auto job = std::make_unique<JpegJob>();
    JpegJob* const j = job.get();
    // jpeg_std_error fills in the whole table, so the three handlers must be replaced after it.
    j->Info.err = jpeg_std_error(&j->Errors);
    j->Errors.error_exit = JpegErrorExit;
    j->Errors.emit_message = JpegMessage;
    j->Errors.output_message = JpegQuiet;
    // Set before the decoder is created, since creation can itself fail and JpegErrorExit needs
    // the pointer.
    j->Info.client_data = j;
    // Returns 0 at first and 1 after a jump. The struct starts zeroed, so destroying it is
    // harmless even if creation failed.
    if (setjmp(j->Jump) != 0) {
        jpeg_destroy_decompress(&j->Info);
        return false;
    }
    jpeg_create_decompress(&j->Info);
    j->Info.client_data = j;
    jpeg_mem_src(&j->Info, data, static_cast<unsigned long>(size));
    // The size is checked on the header alone, before jpeg_start_decompress allocates its working
    // memory.
    if (jpeg_read_header(&j->Info, TRUE) != JPEG_HEADER_OK ||
        !SizeAcceptable(j->Info.image_width, j->Info.image_height)) {
        jpeg_destroy_decompress(&j->Info);
        return false;
    }
    // libjpeg turns YCCK into CMYK but neither into RGB, so these two are converted by hand in the
    // loop.
    const bool cmyk = j->Info.jpeg_color_space == JCS_CMYK || j->Info.jpeg_color_space == JCS_YCCK;
    j->Info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&j->Info);
    const int width = static_cast<int>(j->Info.output_width);
    const int height = static_cast<int>(j->Info.output_height);
    const int components = j->Info.output_components;
    if (!SizeAcceptable(width, height) || components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&j->Info);
        return false;
    }
    // Adobe writes CMYK inverted.
    const bool inverted = cmyk && j->Info.saw_Adobe_marker;
    j->Row.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    j->Pixels.Width = width;
    j->Pixels.Height = height;
    j->Pixels.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    while (j->Info.output_scanline < j->Info.output_height) {
        const int y = static_cast<int>(j->Info.output_scanline);
        JSAMPROW rows[1] = {j->Row.data()};
        // No row delivered means no progress; leaving the loop avoids spinning, and the height
        // check below then fails.
        if (jpeg_read_scanlines(&j->Info, rows, 1) != 1)
            break;
        std::uint32_t* dst = j->Pixels.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const JSAMPLE* s = j->Row.data();
        for (int x = 0; x < width; ++x, s += components) {
            std::uint32_t r = s[0], g = s[1], bl = s[2];
            if (cmyk) {
                // Brings both conventions to amounts of light, then scales by black. Inverted
                // samples 200 with black 128 give 200 * 128 / 255 = 100; the plain samples 55 and
                // 127 give the same.
                const std::uint32_t k = inverted ? s[3] : 255u - s[3];
                if (!inverted) {
                    r = 255u - r;
                    g = 255u - g;
                    bl = 255u - bl;
                }
                r = r * k / 255;
                g = g * k / 255;
                bl = bl * k / 255;
            }
            dst[x] = (r << 16) | (g << 8) | bl;
        }
    }
    const bool complete = j->Info.output_scanline == j->Info.output_height;
    // Finishing before all rows are read would be a fatal error to libjpeg.
    if (complete)
        jpeg_finish_decompress(&j->Info);
    jpeg_destroy_decompress(&j->Info);
    // Tested after finishing, which reads on to the end marker and may still meet the early end.
    if (!complete || j->Truncated)
        return false;
    // The only write to out, so a refused file leaves the caller's picture as it was.
    out = std::move(j->Pixels);
    return true;
}

} // namespace PictureDecoders
