#include "app/MainBlock.h"

#include <cstdio>
#include <exception>

#include "app/AboutUnit.h"
#include "platform/vcl/Application.h"
#include "sysinfo/CpuUsage_U.h"

namespace {

// One line on standard error and the system's box, if the display has one.
// The box belongs to no window and runs none of our timers: nothing of the
// program is left to run.
int Failed(TBackend* display, const std::string& message)
{
    std::fprintf(stderr, "quillmere: %s\n", message.c_str());
    if (display)
        display->ShowNativeMessageBox(nullptr, message, "Quillmere", [] { return std::int64_t{-1}; });
    return 1;
}

} // namespace

int RunMainBlock(const TDisplayOpener& open, const std::string& display, TModalPolicy* answers)
{
    // The display opens before the units start, as the class library's
    // application exists before them, so that their failure can be shown.
    std::string error;
    std::unique_ptr<TBackend> backend = open(error);
    if (!backend)
        return Failed(nullptr, "cannot open the display" + (display.empty() ? "" : " " + display) + ": " + error);
    try {
        CpuUsageUnitStart();
    } catch (const std::exception& e) {
        return Failed(backend.get(), e.what());
    }
    int status = 0;
    try {
        TApplication application(std::move(backend));
        application.SetModalPolicy(answers);
        try {
            application.Initialize();
            application.CreateForm(AboutWindow);
            application.SetOnDisplayLost(SaveSettingsWithoutDisplay);
            application.Run();
        } catch (const std::exception& e) {
            status = Failed(&application.Backend(), e.what());
        }
    } catch (const std::exception& e) {
        // The application could not be made; the display went with it.
        status = Failed(nullptr, e.what());
    }
    AboutWindow = nullptr;
    CpuUsageUnitStop();
    return status;
}
