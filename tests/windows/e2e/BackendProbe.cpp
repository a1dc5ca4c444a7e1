// A form made in code on the Windows backend, for tests/e2e/windows-backend.sh:
// coloured panels without text, a panel a left click turns from blue to lime,
// one that a timer turns from yellow to fuchsia three seconds after the start,
// a typed character (the code point's 1252 value) that turns the bottom strip
// white, and a right click that shows the system's information box while a
// timer goes on flipping a corner between red and navy; a left press on the
// form's grey starts the system's move loop, with the corner flipping until
// it ends. After that nothing is due: the window is idle.
#include <cstdio>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

namespace {

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner)
    {
        SetName("ProbeForm");
        SetCaption("Backend probe");
        SetBorderStyle(TFormBorderStyle::bsNone);
        SetFormStyle(TFormStyle::fsStayOnTop);
        SetColor(clGray);
        SetBounds(120, 90, 320, 220);

        m_Click = MakePanel(20, 20, 130, 140, clBlue);
        m_Click->OnClick = [this](TObject*) { m_Click->SetColor(clLime); };
        m_Later = MakePanel(170, 20, 130, 140, clYellow);
        m_Strip = MakePanel(20, 180, 240, 20, clBlack);
        m_Corner = MakePanel(280, 180, 20, 20, clRed);
        OnKeyPress = [this](TObject*, char& key) {
            if (key == 'q')
                m_Strip->SetColor(clWhite);
        };

        auto* later = new TTimer(this);
        later->SetInterval(3000);
        later->OnTimer = [this, later](TObject*) {
            later->SetEnabled(false);
            m_Later->SetColor(clFuchsia);
        };
        later->SetEnabled(true);

        m_Flip = new TTimer(this);
        m_Flip->SetInterval(200);
        m_Flip->SetEnabled(false);
        m_Flip->OnTimer = [this](TObject*) {
            m_Red = !m_Red;
            m_Corner->SetColor(m_Red ? clRed : clNavy);
        };
        OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
            m_Flip->SetEnabled(true);
            if (button == TMouseButton::mbRight)
                Application->MessageBox("The timers go on while this box shows.", "Probe box");
            else if (button == TMouseButton::mbLeft)
                BeginSystemMove();
            m_Flip->SetEnabled(false);
        };
    }

private:
    TPanel* MakePanel(int left, int top, int width, int height, TColor color)
    {
        auto* panel = new TPanel(this);
        panel->SetParent(this);
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetColor(color);
        panel->SetBounds(left, top, width, height);
        return panel;
    }

    TPanel* m_Click = nullptr;
    TPanel* m_Later = nullptr;
    TPanel* m_Strip = nullptr;
    TPanel* m_Corner = nullptr;
    TTimer* m_Flip = nullptr;
    bool m_Red = true;
};

TProbeForm* ProbeForm = nullptr;

} // namespace

int main()
{
    std::string error;
    std::unique_ptr<TBackend> backend = CreateDisplayBackend(error);
    if (!backend) {
        std::fprintf(stderr, "windows_backend_probe: %s\n", error.c_str());
        return 1;
    }
    try {
        TApplication application(std::move(backend));
        application.CreateForm(ProbeForm);
        application.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "windows_backend_probe: %s\n", e.what());
        return 1;
    }
    return 0;
}
