#pragma once
// Components and string lists: the base of everything the class library builds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TComponent;
using TNotifyEvent = std::function<void(TComponent* sender)>;

// A list of strings. Controls that show lines (memo, list box) own a list whose
// change hook repaints them; BeginUpdate/EndUpdate fold many changes into one.
class TStrings {
public:
    TStrings() = default;
    TStrings(std::initializer_list<std::string> lines) : m_Lines(lines) {}
    virtual ~TStrings() = default;
    TStrings(const TStrings& other) : m_Lines(other.m_Lines) {}
    TStrings& operator=(const TStrings& other);

    int Count() const { return static_cast<int>(m_Lines.size()); }
    // Throws Exception("List index out of bounds (N)") outside 0 to Count - 1.
    const std::string& Strings(int index) const;
    void SetStrings(int index, const std::string& text);
    const std::string& operator[](int index) const { return Strings(index); }

    int Add(const std::string& text);
    void Insert(int index, const std::string& text);
    void Delete(int index);
    void Clear();
    void Assign(const TStrings& other);
    void AddStrings(const TStrings& other);
    int IndexOf(const std::string& text) const;

    // Lines joined with line breaks, each line followed by one ("a\nb\n").
    std::string Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const std::string& text);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_UpdateCount; }

    // Holds an update open for its lifetime: BeginUpdate when made, EndUpdate
    // when it goes, also when an exception leaves the scope, so the owner of
    // the list is never left waiting for an EndUpdate that does not come.
    class UpdateScope {
    public:
        explicit UpdateScope(TStrings& strings) : m_Strings(strings) { m_Strings.BeginUpdate(); }
        ~UpdateScope() { m_Strings.EndUpdate(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TStrings& m_Strings;
    };

    // Called after every change outside an update, and once at the end of one.
    std::function<void()> OnChange;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    // Counts the changes, inside an update too, so that a cache of what the
    // lines look like can tell whether it is still theirs.
    unsigned long long Generation() const { return m_Generation; }

    // A memo's lines: its text ends with a line break, after which the edit
    // control keeps one more, empty line; writing to that line (index Count)
    // gives it text.
    void SetWritableEndLine(bool on) { m_WritableEndLine = on; }

private:
    void Changed();

    std::vector<std::string> m_Lines;
    int m_UpdateCount = 0;
    unsigned long long m_Generation = 0;
    bool m_ChangedInUpdate = false;
    bool m_WritableEndLine = false;
};

using TStringList = TStrings;

// A component: a name, a tag, an owner that frees it, and the components it owns
// in the order they were created.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    int Tag() const { return m_Tag; }
    void SetTag(int tag) { m_Tag = tag; }

    TComponent* Owner() const { return m_Owner; }
    int ComponentCount() const { return static_cast<int>(m_Components.size()); }
    TComponent* Components(int index) const { return m_Components.at(static_cast<size_t>(index)); }
    // Matches names without regard to case; null when none matches.
    TComponent* FindComponent(const std::string& name) const;

    // Moves this component to another owner (null for none).
    void SetOwner(TComponent* owner);

    // The class name as form descriptions spell it ("TPanel").
    virtual const char* ClassName() const { return "TComponent"; }

    // Ask for destruction once the current event is handled (forms use it).
    bool Destroying() const { return m_Destroying; }

    // Frees a component: BeforeDestruction first, while the object is still
    // whole, then its destructors. Owners free what they own this way.
    static void Free(TComponent* component);

protected:
    // Runs before any destructor, so that a handler bound to a member of a
    // derived class (a form's OnDestroy) still finds its object whole.
    virtual void BeforeDestruction() {}

    bool m_Destroying = false;

private:
    std::string m_Name;
    int m_Tag = 0;
    TComponent* m_Owner = nullptr;
    std::vector<TComponent*> m_Components;
};
