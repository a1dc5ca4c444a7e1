/*
 * Implements the string list and the ownership tree of components. The list's edits end in
 * Changed, which counts the change and then either calls OnChange or, inside an update, leaves a
 * flag for the outermost EndUpdate. Components are linked both ways, owner pointer and owner's
 * list, and SetOwner alone edits the two together. Destruction relies on that link: an owner frees
 * its last component until its list is empty.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

#include "platform/vcl/SysUtils.h"

// --- TStrings ----------------------------------------------------------------

TStrings& TStrings::operator=(const TStrings& other)
{
    Assign(other);
    return *this;
}

const std::string& TStrings::Strings(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    return m_Lines[static_cast<size_t>(index)];
}

void TStrings::SetStrings(int index, const std::string& text)
{
    // Tested before the range check, which would throw for this index: with two lines, writing to
    // index 2 appends a third.
    if (m_WritableEndLine && index == Count()) {
        Add(text);
        return;
    }
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    if (m_Lines[static_cast<size_t>(index)] == text)
        return;
    m_Lines[static_cast<size_t>(index)] = text;
    Changed();
}

int TStrings::Add(const std::string& text)
{
    m_Lines.push_back(text);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& text)
{
    // An index equal to Count is valid here and appends.
    if (index < 0 || index > Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    m_Lines.insert(m_Lines.begin() + index, text);
    Changed();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    m_Lines.erase(m_Lines.begin() + index);
    Changed();
}

void TStrings::Clear()
{
    if (m_Lines.empty())
        return;
    m_Lines.clear();
    Changed();
}

void TStrings::Assign(const TStrings& other)
{
    if (&other == this)
        return;
    // Copies the lines alone; this list keeps its own OnChange, open updates and end-line setting.
    m_Lines = other.m_Lines;
    Changed();
}

void TStrings::AddStrings(const TStrings& other)
{
    if (other.m_Lines.empty())
        return;
    // The copy lets a list be added to itself, since inserting a vector's own range into it is not
    // allowed.
    std::vector<std::string> copy = other.m_Lines;
    m_Lines.insert(m_Lines.end(), copy.begin(), copy.end());
    Changed();
}

int TStrings::IndexOf(const std::string& text) const
{
    // Ignores case and returns the first match.
    for (int i = 0; i < Count(); ++i)
        if (SameText(m_Lines[static_cast<size_t>(i)], text))
            return i;
    return -1;
}

std::string TStrings::Text() const
{
    std::string out;
    for (const auto& line : m_Lines)
        out += line + "\n";
    return out;
}

void TStrings::SetText(const std::string& text)
{
    m_Lines.clear();
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            m_Lines.push_back(line);
            line.clear();
            // Takes CR LF as one break, so "a\r\nb" gives two lines, not three.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A final break opens no extra line: "a\n" gives one line, "a\n\n" gives "a" and an empty one.
    if (!line.empty())
        m_Lines.push_back(line);
    Changed();
}

void TStrings::BeginUpdate() { ++m_UpdateCount; }

void TStrings::EndUpdate()
{
    // An EndUpdate without a BeginUpdate does nothing. The flag is cleared before the hook runs,
    // so changes the hook makes in an update of its own are noted afresh.
    if (m_UpdateCount > 0 && --m_UpdateCount == 0 && m_ChangedInUpdate) {
        m_ChangedInUpdate = false;
        if (OnChange)
            OnChange();
    }
}

void TStrings::Changed()
{
    ++m_Generation;
    if (m_UpdateCount > 0) {
        m_ChangedInUpdate = true;
        return;
    }
    if (OnChange)
        OnChange();
}

// --- TComponent --------------------------------------------------------------

TComponent::TComponent(TComponent* owner) { SetOwner(owner); }

TComponent::~TComponent()
{
    m_Destroying = true;
    // Owned components go in reverse creation order; each removes itself.
    while (!m_Components.empty())
        Free(m_Components.back());
    // Leaves the owner's list, or the owner would later free this object again.
    SetOwner(nullptr);
}

void TComponent::Free(TComponent* component)
{
    if (!component)
        return;
    component->BeforeDestruction();
    delete component;
}

void TComponent::SetOwner(TComponent* owner)
{
    if (owner == m_Owner)
        return;
    if (m_Owner) {
        auto& list = m_Owner->m_Components;
        // Keeps the order of the others, on which the destructor's reverse order depends.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_Owner = owner;
    if (m_Owner)
        m_Owner->m_Components.push_back(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // Otherwise an empty name would match the first unnamed component.
    if (name.empty())
        return nullptr;
    for (TComponent* c : m_Components)
        if (SameText(c->Name(), name))
            return c;
    return nullptr;
}
