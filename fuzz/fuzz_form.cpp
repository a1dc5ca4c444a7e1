// Form descriptions from arbitrary bytes: parsing and building never crash; a
// broken description is an error naming the file and line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/FormReader.h"
#include "platform/headless/HeadlessApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TApplication* app = new THeadlessApplication(std::make_unique<THeadlessBackend>());
    (void)app;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto root = ParseFormText(text, "fuzz.dfm");
        if (root->ClassName == "TForm") {
            TForm form(nullptr);
            BuildForm(&form, *root, "fuzz.dfm", {});
        }
    } catch (const EFormError& e) {
        if (std::string(e.what()).rfind("fuzz.dfm(", 0) != 0)
            __builtin_trap();
    } catch (const std::exception&) {
        // Errors of the controls themselves (a missing picture, a bad index)
        // are reported as errors too.
    }
    return 0;
}
