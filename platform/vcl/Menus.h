#pragma once
// Popup menus: items with captions, check marks and '&' accelerators, shown in
// a popup window of their own in the Windows 3.x menu look and run in a nested
// loop until an item is chosen or the menu is dismissed. An open menu is the
// application's input grab: it takes the mouse and the keyboard before any
// window.
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/MenuRow.h"

class TPopupMenu;
class TMenuWindow;

// One entry of a menu. Items are components of the form that describes them
// (so the form finds them by name and frees them) and children of the menu
// item they are listed in.
class TMenuItem : public TComponent, public TMenuRow {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    // "&&" shows one ampersand; a single "&" underlines the next letter, which
    // then chooses the item from the keyboard.
    const std::string& Caption() const override { return m_Caption; }
    void SetCaption(const std::string& caption);
    bool Checked() const override { return m_Checked; }
    void SetChecked(bool checked);
    // A disabled item shows grey and cannot be highlighted or chosen.
    bool Enabled() const override { return m_Enabled; }
    void SetEnabled(bool enabled);
    // A hidden item takes no row.
    bool Visible() const { return m_Visible; }
    void SetVisible(bool visible);

    int Count() const { return static_cast<int>(m_Items.size()); }
    TMenuItem* Items(int index) const { return m_Items.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return m_Parent; }
    // Appends an item; it leaves the item it was listed in before.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Runs OnClick with this item as the sender.
    void Click();
    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    // The menu whose Items this item is, for the root item only.
    TPopupMenu* RootMenu() const;
    // Tells an open menu that shows this item to draw it again.
    void Changed();
    // Closes an open menu whose list of items changed.
    void ListChanged();

    std::string m_Caption;
    bool m_Checked = false;
    bool m_Enabled = true;
    bool m_Visible = true;
    TMenuItem* m_Parent = nullptr;
    TPopupMenu* m_Menu = nullptr;
    std::vector<TMenuItem*> m_Items;
};

// A menu that pops up at a screen point: from code (Popup) or, as the popup
// menu of a control, on a right click in that control.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    const char* ClassName() const override { return "TPopupMenu"; }

    // The root item; the menu shows its visible children in order.
    TMenuItem* Items() const { return m_Items.get(); }

    // Shows the menu with its top-left corner at the screen point (flipped to
    // the other side of the point, or shifted, where it would leave the screen)
    // and runs a nested loop, in which timers and painting go on, until an item
    // is chosen or the menu is dismissed. The chosen item's OnClick runs after
    // the popup window is gone. A backend that is not interactive (tests) has no
    // one to wait for: the menu handles the events already queued and, if still
    // open, stays open for the events the test queues next.
    void Popup(int x, int y);
    bool IsOpen() const { return m_Window != nullptr; }
    // Closes an open menu without choosing anything.
    void Dismiss();

    // The control whose right click last opened the menu (Popup from code
    // leaves it as it was).
    TComponent* PopupComponent() const { return m_PopupComponent; }
    void SetPopupComponent(TComponent* component) { m_PopupComponent = component; }

    // The popup window while the menu is open (null otherwise) and the
    // rectangle of the menu on the screen, its shadow left out.
    TNativeWindow* PopupWindow() const;
    TRect MenuRect() const;

private:
    friend class TMenuItem;
    friend class TMenuGrab;
    void Close(TMenuItem* chosen);

    std::unique_ptr<TMenuItem> m_Items;
    TComponent* m_PopupComponent = nullptr;
    std::unique_ptr<TMenuWindow> m_Window;
    std::vector<TMenuItem*> m_Rows; // the items the open window shows, one a row
};
