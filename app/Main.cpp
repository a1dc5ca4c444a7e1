// The program's main block: the sampler's unit start, the application with the
// about window as its main form, the message loop, and the unit stop.
#include <cstdio>
#include <exception>
#include <string>

#include "app/AboutUnit.h"
#include "platform/vcl/Application.h"
#include "sysinfo/CpuUsage_U.h"

int main()
{
    try {
        CpuUsageUnitStart();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return 1;
    }
    std::string error;
    std::unique_ptr<TBackend> backend = CreateDisplayBackend(error);
    if (!backend) {
        std::fprintf(stderr, "quillmere: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    try {
        TApplication application(std::move(backend));
        application.Initialize();
        application.CreateForm(AboutWindow);
        application.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        status = 1;
    }
    AboutWindow = nullptr;
    CpuUsageUnitStop();
    return status;
}
