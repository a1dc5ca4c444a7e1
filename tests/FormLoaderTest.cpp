// Forms read their descriptions through the loader the application installs:
// the form reader by default, a stand-in when a test sets one, and a clear
// error when none is installed.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Handlers.h"
#include "platform/headless/HeadlessApplication.h"
#include "tests/ScopeExit.h"

namespace {

// Loads in its constructor body, when the Handlers member is already constructed, so the loader
// may be given a reference to it.
class TProbeForm : public TForm {
public:
    TProbeForm(TComponent* owner, const char* resourceName) : TForm(owner) { LoadForm(resourceName, Handlers); }
    const char* ClassName() const override { return "TProbeForm"; }
    THandlerTable Handlers;
};

// The table is kept by address, so the test can tell the form's own table from a copy.
struct TLoaderCall {
    TForm* Form = nullptr;
    std::string ResourceName;
    const THandlerTable* Handlers = nullptr;
};
// Global because RecordingLoader is a plain function with no object to record into.
TLoaderCall LastCall;

void RecordingLoader(TForm* form, const char* resourceName, const THandlerTable& handlers)
{
    LastCall = {form, resourceName, &handlers};
    form->SetCaption("loaded");
}

TEST(FormLoader, FormsReadThroughTheLoaderTheApplicationInstalls)
{
    // The loader is shared by all forms and would outlast this test, so the earlier one is put
    // back at the end.
    const TFormLoader previous = TForm::Loader();
    ScopeExit restore([previous] { TForm::SetLoader(previous); });
    // Cleared first, so that finding ReadFormResource below shows the application's constructor
    // installed it.
    TForm::SetLoader(nullptr);
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    EXPECT_EQ(TForm::Loader(), &ReadFormResource);

    TForm::SetLoader(&RecordingLoader);
    LastCall = {};
    auto* form = new TProbeForm(&app, "ProbeForm");
    EXPECT_EQ(LastCall.Form, form);
    EXPECT_EQ(LastCall.ResourceName, "ProbeForm");
    EXPECT_EQ(LastCall.Handlers, &form->Handlers);
    EXPECT_EQ(form->Caption(), "loaded");

    TForm::SetLoader(nullptr);
    try {
        // The constructor is expected to throw, in which case the language frees the memory and no
        // form remains to delete.
        new TProbeForm(&app, "ProbeForm");
        ADD_FAILURE() << "a form loaded with no loader installed";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ProbeForm"), std::string::npos) << e.what();
    }
}

} // namespace
