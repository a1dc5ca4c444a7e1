// The application's information message box: a small window of our own with
// the text and one OK button, run in a nested loop in which timers and
// painting go on.
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TextLayout.h"

namespace {

class TMessageForm : public TForm {
public:
    TMessageForm(const std::string& text, const std::string& caption) : TForm(nullptr)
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
            if (key == 13 || key == 27 || key == 32)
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

    bool Done() const { return m_Done || Application->Terminated(); }
    TPoint OkButtonCentre() const
    {
        TRect r = m_Button->RectInForm();
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }

private:
    TPanel* m_Button = nullptr;
    bool m_Done = false;
};

} // namespace

void TApplication::MessageBox(const std::string& text, const std::string& caption)
{
    if (!m_Backend->Interactive()) {
        m_ShownMessages.push_back(text);
        m_Backend->ShowMessageRecord(text);
        if (m_ModalDepth > 0 || !m_Backend->RunsModalBox())
            return;
    }
    // A box raised while one is showing waits its turn in the record only,
    // so a failing timer cannot stack boxes without end.
    if (m_ModalDepth > 0) {
        m_ShownMessages.push_back(text);
        return;
    }
    ++m_ModalDepth;
    {
        TMessageForm box(text, caption);
        box.Show();
        m_ModalForm = &box;
        while (!box.Done()) {
            m_Backend->ModalTurn(box.NativeWindow(), box.OkButtonCentre());
            HandleMessage();
        }
        m_ModalForm = nullptr;
    }
    --m_ModalDepth;
}
