#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGrab.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/win32/User.h"

// --- TMenuItem -----------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // An open menu never keeps a row whose item is gone.
    if (TPopupMenu* menu = RootMenu(); menu && menu->IsOpen())
        menu->Dismiss();
    if (m_Parent)
        m_Parent->Remove(this);
    for (TMenuItem* child : m_Items)
        child->m_Parent = nullptr;
}

TPopupMenu* TMenuItem::RootMenu() const
{
    const TMenuItem* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    return root->m_Menu;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    if (caption == m_Caption)
        return;
    m_Caption = caption;
    Changed();
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked == m_Checked)
        return;
    m_Checked = checked;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Changed();
}

void TMenuItem::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    ListChanged();
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item == this)
        return;
    if (item->m_Parent)
        item->m_Parent->Remove(item);
    m_Items.push_back(item);
    item->m_Parent = this;
    ListChanged();
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(m_Items.begin(), m_Items.end(), item);
    if (it == m_Items.end())
        return;
    m_Items.erase(it);
    item->m_Parent = nullptr;
    ListChanged();
}

void TMenuItem::ListChanged()
{
    // The rows of an open menu are fixed when it opens: a menu whose list
    // changes closes rather than show an item that may be gone.
    if (TPopupMenu* menu = RootMenu(); menu && menu->IsOpen())
        menu->Dismiss();
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

void TMenuItem::Changed()
{
    if (TPopupMenu* menu = RootMenu(); menu && menu->m_Window)
        menu->m_Window->Redraw();
}

// --- Form descriptions -------------------------------------------------------------

void RegisterMenusClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormClass<TPopupMenu>("TPopupMenu", "TComponent", {});
    RegisterFormClass<TMenuItem>(
        "TMenuItem", "TComponent",
        {
            {"Caption", [](Ctx& ctx, TMenuItem& x, const Prop& p) { x.SetCaption(StringValue(ctx, p)); }},
            {"Checked", BoolProperty(&TMenuItem::SetChecked)},
            {"Enabled", BoolProperty(&TMenuItem::SetEnabled)},
            {"Visible", BoolProperty(&TMenuItem::SetVisible)},
            {"OnClick", EventProperty(&TMenuItem::OnClick)},
        },
        // An item goes into a popup menu or under another item.
        [](Ctx& ctx, TComponent& parent, TMenuItem& item, int line) {
            if (auto* menu = dynamic_cast<TPopupMenu*>(&parent))
                menu->Items()->Add(&item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(&parent))
                parentItem->Add(&item);
            else
                FormFail(ctx, line, item.Name() + " is a menu item outside a menu");
        });
    // A control's PopupMenu names a popup menu of the form, which may come
    // later in the description: the name resolves once the whole form is read.
    AddFormProperties<TControl>(
        "TControl",
        {
            {"PopupMenu",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 if (p.Value.Type != TFormValue::Kind::Identifier)
                     FormFail(ctx, p.Line, "PopupMenu: a component name was expected");
                 ctx.OnceRead.push_back([&ctx, &c, name = p.Value.Text, line = p.Line] {
                     auto* menu = dynamic_cast<TPopupMenu*>(ctx.Form->FindComponent(name));
                     if (!menu)
                         FormFail(ctx, line, "PopupMenu: no popup menu named " + name);
                     c.SetPopupMenu(menu);
                 });
             }},
        });
}

// --- TPopupMenu ----------------------------------------------------------------

namespace {

// One menu is open at a time; each opening gets its own number, so a nested
// loop knows that its menu closed even when the menu object itself is gone.
TPopupMenu* g_OpenMenu = nullptr;
unsigned g_OpenSerial = 0;
unsigned g_NextSerial = 0;

// What the input that closed a menu still has to come: Windows' menu loop
// eats the whole press that dismisses it and the character of the key that
// closed it, so neither reaches the window beneath.
struct TAftermath {
    char32_t Char = 0;
    bool Release = false;
    TMouseButton Button = TMouseButton::mbLeft;
    bool Pending() const { return Char != 0 || Release; }
};
TAftermath g_Aftermath;

bool IsMouse(TNativeEvent::Kind k)
{
    using K = TNativeEvent::Kind;
    return k == K::MouseDown || k == K::MouseUp || k == K::MouseMove || k == K::MouseWheel;
}

bool IsKey(TNativeEvent::Kind k)
{
    using K = TNativeEvent::Kind;
    return k == K::KeyDown || k == K::KeyUp || k == K::Char;
}

// Takes the next character and the next release when they are what the
// closing input still has to come; any key, press or release ends the wait.
bool TakeAftermath(const TNativeEvent& e)
{
    using K = TNativeEvent::Kind;
    bool take = false;
    if (e.Type == K::Char && g_Aftermath.Char != 0 && e.CodePoint == g_Aftermath.Char)
        take = true;
    if (e.Type == K::MouseUp && g_Aftermath.Release && e.Button == g_Aftermath.Button)
        take = true;
    // Only the very next character, and only the next press or release.
    if (IsKey(e.Type) || e.Type == K::MouseDown || e.Type == K::MouseUp)
        g_Aftermath.Char = 0;
    if (e.Type == K::MouseDown || e.Type == K::MouseUp)
        g_Aftermath.Release = false;
    return take;
}

void OpenForControl(TPopupMenu& menu, TControl& control, TPoint screen)
{
    menu.SetPopupComponent(&control);
    menu.Popup(screen.X, screen.Y);
}

} // namespace

// The application's input grab of the menus. While a menu is open it takes
// every mouse and key event first, and for a moment after the menu closed it
// takes the rest of the input that closed it (the release of a press outside,
// the character of Enter or Escape); then it lets go.
class TMenuGrab final : public TInputGrab {
public:
    bool HandleEvent(const TNativeEvent& event) override;
    // The grab stays on the application's stack while the menu is open or
    // the aftermath waits.
    void Open() { Application->PushGrab(this); }
    void LetGoWhenDone()
    {
        if (Application && !g_OpenMenu && !g_Aftermath.Pending())
            Application->RemoveGrab(this);
    }
};

namespace {
TMenuGrab g_Grab;
} // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), m_Items(std::make_unique<TMenuItem>(nullptr))
{
    m_Items->m_Menu = this;
    TControl::SetPopupOpener(&OpenForControl);
}

TPopupMenu::~TPopupMenu()
{
    Dismiss();
    m_Items->m_Menu = nullptr;
    // Controls of the same owner that name this menu forget it.
    if (TComponent* owner = Owner()) {
        if (auto* c = dynamic_cast<TControl*>(owner); c && c->PopupMenu() == this)
            c->SetPopupMenu(nullptr);
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TControl*>(owner->Components(i)); c && c->PopupMenu() == this)
                c->SetPopupMenu(nullptr);
    }
}

TNativeWindow* TPopupMenu::PopupWindow() const { return m_Window ? m_Window->Native() : nullptr; }

TRect TPopupMenu::MenuRect() const { return m_Window ? m_Window->ScreenBox() : TRect{}; }

void TPopupMenu::Popup(int x, int y)
{
    if (!Application)
        return;
    if (g_OpenMenu)
        g_OpenMenu->Dismiss();
    std::vector<TMenuItem*> rows;
    for (int i = 0; i < m_Items->Count(); ++i)
        if (m_Items->Items(i)->Visible())
            rows.push_back(m_Items->Items(i));
    if (rows.empty())
        return;
    m_Rows = std::move(rows);
    // The window of the form that holds the menu owns the popup window and
    // loses the mouse to it, as a window does when a menu takes the capture.
    TForm* ownerForm = nullptr;
    if (auto* c = dynamic_cast<TControl*>(Owner()))
        ownerForm = c->TopLevelForm();
    if (!ownerForm)
        ownerForm = Application->MainForm();
    if (ownerForm)
        ownerForm->ReleaseMouseCapture();

    m_Window = std::make_unique<TMenuWindow>(std::vector<const TMenuRow*>(m_Rows.begin(), m_Rows.end()), x, y, ownerForm);
    g_OpenMenu = this;
    const unsigned serial = g_OpenSerial = ++g_NextSerial;
    g_Aftermath = {};
    g_Grab.Open();
    // The menu's own loop, until the menu closes (or the program ends). A
    // policy that answers in the person's place may stop it from waiting:
    // the menu then stays open to the loop that called.
    while (g_OpenSerial == serial && !Application->Terminated()) {
        if (!Application->ModalPolicy().MenuWaits()) {
            Application->ProcessMessages();
            return;
        }
        Application->HandleMessage();
    }
    if (g_OpenSerial == serial)
        Dismiss();
}

void TPopupMenu::Dismiss() { Close(nullptr); }

void TPopupMenu::Close(TMenuItem* chosen)
{
    if (!m_Window)
        return;
    m_Window.reset();
    m_Rows.clear();
    g_OpenMenu = nullptr;
    g_OpenSerial = 0;
    g_Grab.LetGoWhenDone();
    if (chosen && chosen->Enabled())
        Application->SafeCall([&] { chosen->Click(); }, chosen);
}

bool TMenuGrab::HandleEvent(const TNativeEvent& e)
{
    using K = TNativeEvent::Kind;
    if (!g_OpenMenu) {
        const bool taken = TakeAftermath(e);
        LetGoWhenDone();
        return taken;
    }
    TPopupMenu* menu = g_OpenMenu;
    TMenuWindow& w = *menu->m_Window;
    if (e.Type == K::Expose) {
        if (e.Window != w.Native())
            return false;
        w.Expose();
        return true;
    }
    if (e.Type == K::Close) {
        // A window closing ends the menu; the close itself goes on.
        menu->Dismiss();
        return false;
    }
    if (!IsMouse(e.Type) && !IsKey(e.Type))
        return false;
    g_Aftermath = {};

    if (IsMouse(e.Type)) {
        const TPoint p = w.ToMenu(e);
        switch (e.Type) {
        case K::MouseMove:
            w.SetHighlight(w.RowAt(p));
            break;
        case K::MouseDown:
            if (!w.InBox(p)) {
                g_Aftermath.Release = true;
                g_Aftermath.Button = e.Button;
                menu->Dismiss();
            } else {
                w.SetHighlight(w.RowAt(p));
            }
            break;
        case K::MouseUp:
            // A release on an item chooses it; anywhere else the menu stays.
            if (int row = w.RowAt(p); row >= 0)
                menu->Close(menu->m_Rows[static_cast<size_t>(row)]);
            break;
        default:
            break;
        }
        return true;
    }

    if (e.Type == K::KeyDown) {
        switch (e.Key) {
        case VK_UP:
            w.MoveHighlight(-1);
            break;
        case VK_DOWN:
            w.MoveHighlight(1);
            break;
        case VK_RETURN: { // the highlighted item, or nothing when none is
            g_Aftermath.Char = U'\r'; // the character the key types next
            TMenuItem* chosen = w.Highlight() >= 0 ? menu->m_Rows[static_cast<size_t>(w.Highlight())] : nullptr;
            menu->Close(chosen);
            break;
        }
        case VK_ESCAPE:
            g_Aftermath.Char = U'\x1b';
            menu->Dismiss();
            break;
        default:
            break;
        }
        return true;
    }
    if (e.Type == K::Char && e.CodePoint >= 32) {
        // The accelerator chooses its item; when several items share it, each
        // press moves the highlight to the next of them instead.
        std::vector<int> rows = w.RowsWithAccel(e.CodePoint);
        if (rows.size() == 1) {
            menu->Close(menu->m_Rows[static_cast<size_t>(rows[0])]);
        } else if (!rows.empty()) {
            auto next = std::upper_bound(rows.begin(), rows.end(), w.Highlight());
            w.SetHighlight(next == rows.end() ? rows.front() : *next);
        }
    }
    return true;
}
