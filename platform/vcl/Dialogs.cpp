// Raising the application's information box: the record of boxes, one box at
// a time, its owner, and the display's own box where it has one, else ours
// (MessageBox.h).
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/TemporaryChange.h"

namespace {

// The window of a form that shows, if it has one.
TNativeWindow* ShownWindow(TForm* form)
{
    return form && form->Visible() ? form->NativeWindow() : nullptr;
}

} // namespace

TForm* TApplication::TopLevelFormOf(TComponent* component)
{
    TComponent* c = component;
    while (c && !dynamic_cast<TControl*>(c))
        c = c->Owner();
    auto* control = dynamic_cast<TControl*>(c);
    if (!control)
        return nullptr;
    while (control->Parent())
        control = control->Parent();
    return dynamic_cast<TForm*>(control);
}

void TApplication::MessageBox(const std::string& text, const std::string& caption)
{
    m_ShownMessages.push_back(text);
    // A box raised while one is showing waits its turn in the record only,
    // so a failing timer cannot stack boxes without end; so does a box the
    // policy leaves unanswered.
    if (m_ModalDepth > 0 || !m_ModalPolicy->RunsMessageBox())
        return;
    // The box's owner: the top-level window of the form whose handler raised
    // it, else the main form's. A form freed since its handler began is out of
    // the list and is not asked.
    const bool raiserLives = std::find(m_TopLevel.begin(), m_TopLevel.end(), m_Raiser) != m_TopLevel.end();
    TNativeWindow* owner = ShownWindow(raiserLives ? m_Raiser : nullptr);
    if (!owner)
        owner = ShownWindow(m_MainForm);
    // The depth and the grab go back when the box goes, also when its loop fails.
    const TTemporaryChange<int> depth(m_ModalDepth, m_ModalDepth + 1);
    // The system's own box where the display has one; its loop runs our
    // timers and painting through the turn.
    const auto turn = [this] { return LoopTurn(); };
    if (m_Backend->ShowNativeMessageBox(owner, text, caption, turn))
        return;
    TMessageBox box(text, caption);
    box.ShowModal(owner);
}
