// The application's information box of our own: the text and one OK button,
// run in a nested loop in which timers and painting go on.
#include "platform/vcl/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/InputGrab.h"
#include "platform/vcl/ScopeExit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TextLayout.h"
#include "platform/win32/User.h"

namespace {

// While a box shows, the other windows get no input; they still paint.
// The box answers only keys pressed while it shows: a key held since before
// it opened (the game's Space through its end) is no answer until it has
// gone up, however its auto-repeat comes. A display may give the first
// repeat after the focus moved to the box as a fresh press, so a key down at
// the opening counts as held whatever its event says.
class TModalGrab final : public TInputGrab {
public:
    TModalGrab(const TNativeWindow* box, std::set<std::uint16_t> heldBefore)
        : m_Box(box), m_HeldBefore(std::move(heldBefore))
    {
    }
    bool HandleEvent(const TNativeEvent& e) override
    {
        using K = TNativeEvent::Kind;
        if (e.Window != m_Box)
            return e.Type != K::Expose;
        if (e.Type == K::KeyUp) {
            m_HeldBefore.erase(e.Key);
            m_PressedHere.erase(e.Key);
        }
        if (e.Type != K::KeyDown)
            return false;
        if (!e.Repeat && !m_HeldBefore.contains(e.Key))
            m_PressedHere.insert(e.Key);
        return !m_PressedHere.contains(e.Key);
    }

private:
    const TNativeWindow* m_Box;
    std::set<std::uint16_t> m_HeldBefore;  // keys down when the box opened
    std::set<std::uint16_t> m_PressedHere; // keys gone down since
};

} // namespace

TMessageBox::TMessageBox(const std::string& text, const std::string& caption) : TForm(nullptr)
{
    SetName("MessageForm");
    SetCaption(caption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetKeyPreview(true);
    TFont font;
    font.SetHeight(-13);
    SetFont(font);

    TCanvas measure;
    measure.Font = font;
    const int textWidth = std::clamp(measure.TextWidth(text), 160, 420);
    auto lines = TextLayout::Wrap(measure, text, textWidth);
    const int lineHeight = measure.Metrics().Height;
    const int width = textWidth + 40;
    const int height = static_cast<int>(lines.size()) * lineHeight + 84;

    auto* frame = new TPanel(this);
    frame->SetParent(this);
    frame->SetAlign(TAlign::alClient);
    frame->SetBevelOuter(TBevelCut::bvRaised);
    frame->SetColor(clBtnFace);

    auto* label = new TLabel(this);
    label->SetParent(frame);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetShowAccelChar(false);
    label->SetBounds(20, 18, textWidth, static_cast<int>(lines.size()) * lineHeight);
    label->SetCaption(text);

    m_Button = new TPanel(this);
    m_Button->SetParent(frame);
    m_Button->SetCaption("OK");
    m_Button->SetBevelWidth(2);
    m_Button->SetBounds((width - 75) / 2, height - 46, 75, 26);
    m_Button->OnClick = [this](TObject*) { m_Done = true; };

    OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE)
            m_Done = true;
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        m_Done = true;
        action = TCloseAction::caNone;
    };
    TSize screen = Application->Backend().ScreenSize();
    SetBounds((screen.cx - width) / 2, (screen.cy - height) / 2, width, height);
    AfterConstruction();
}

bool TMessageBox::Done() const { return m_Done || Application->Terminated(); }

TPoint TMessageBox::OkButtonCentre() const
{
    TRect r = m_Button->RectInForm();
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

void TMessageBox::ShowModal(TNativeWindow* owner)
{
    Handle();
    NativeWindow()->SetModalOwner(owner);
    Show();
    TModalGrab grab(NativeWindow(), Application->KeysDown());
    Application->PushGrab(&grab);
    const TScopeExit release([&] { Application->RemoveGrab(&grab); });
    while (!Done()) {
        Application->ModalPolicy().MessageBoxTurn(NativeWindow(), OkButtonCentre());
        Application->HandleMessage();
    }
}
