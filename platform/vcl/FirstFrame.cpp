/*
 * Prints the wall-clock time on the first call if the environment variable is set, and returns
 * false on every later call.
 */
#include "platform/vcl/FirstFrame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

bool ReportFirstFrame()
{
    // Asked once: this runs at every present.
    static bool pending = std::getenv("QUILLMERE_FIRST_FRAME") != nullptr;
    if (!pending)
        return false;
    pending = false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first frame %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    // Piped output is usually buffered; flushing passes the line on now.
    std::fflush(stdout);
    return true;
}
