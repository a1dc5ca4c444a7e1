// The classes form descriptions name, as each unit registers them: every class
// is made as itself, reads its enumerations by its own names (TBorderStyle and
// TFormBorderStyle both spell bsNone), and goes only where it belongs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormReader.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PlusMemo.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The prefix bs serves four enumerations here: bsDialog on the form, bsNone on the memo and the
// list box, bsTopLine and bsRaised on the bevel. A value can therefore only be resolved through
// the property it is assigned to. Names are unique over the whole text, because the test asks the
// form itself even for nested objects such as H and A.
constexpr const char* kEveryClass = R"(object F: TForm
  BorderStyle = bsDialog
  Position = poScreenCenter
  object P: TPanel
    Alignment = taLeftJustify
    BevelOuter = bvSpace
    Align = alTop
    Cursor = crHandPoint
  end
  object L: TLabel
    Alignment = taCenter
    Layout = tlBottom
  end
  object M: TMemo
    Alignment = taRightJustify
    ScrollBars = ssBoth
    BorderStyle = bsNone
  end
  object X: TPlusMemo
    ScrollBars = ssVertical
  end
  object B: TListBox
    BorderStyle = bsNone
  end
  object I: TImage
  end
  object S: TSpeedButton
    NumGlyphs = 2
  end
  object V: TBevel
    Shape = bsTopLine
    Style = bsRaised
  end
  object T: TTimer
  end
  object N: TNotebook
    PageIndex = 1
    object G: TPage
    end
    object H: TPage
    end
  end
  object U: TPopupMenu
    object A: TMenuItem
    end
  end
end
)";

// One check covers both a missing component and one of another class, since dynamic_cast gives
// null for either. A class derived from T would pass too, which is why the test below also
// compares ClassName().
template <class T>
T& Find(TForm& form, const char* name)
{
    auto* c = dynamic_cast<T*>(form.FindComponent(name));
    if (!c)
        throw std::runtime_error(std::string("no component ") + name + " of the expected class");
    return *c;
}

} // namespace

TEST(FormClasses, EveryClassIsMadeAsItselfAndReadsItsOwnNames)
{
    // Declared before the form, so it is destroyed after it.
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    TForm form(nullptr);
    // The parsed description is a temporary that lives until the end of this statement, so it
    // outlasts the whole build. The handler table is empty because the text names no events.
    BuildForm(&form, *ParseFormText(kEveryClass, "f.dfm"), "f.dfm", {});

    const struct {
        const char* Name;
        const char* Class;
    } made[] = {{"P", "TPanel"},   {"L", "TLabel"}, {"M", "TMemo"},     {"X", "TPlusMemo"},  {"B", "TListBox"},
                {"I", "TImage"},   {"S", "TSpeedButton"}, {"V", "TBevel"}, {"T", "TTimer"}, {"N", "TNotebook"},
                {"H", "TPage"},    {"U", "TPopupMenu"}, {"A", "TMenuItem"}};
    // A missing component ends the test here, as the next line would call through null; a wrong
    // class name is only noted and the loop goes on.
    for (const auto& m : made) {
        TComponent* c = form.FindComponent(m.Name);
        ASSERT_NE(c, nullptr) << m.Name;
        EXPECT_STREQ(c->ClassName(), m.Class) << m.Name;
    }

    EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(form.Position(), TPosition::poScreenCenter);
    auto& panel = Find<TPanel>(form, "P");
    EXPECT_EQ(panel.Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(panel.BevelOuter(), TBevelCut::bvSpace);
    EXPECT_EQ(panel.Align(), TAlign::alTop);
    EXPECT_EQ(panel.Cursor(), TCursor::crHandPoint);
    EXPECT_EQ(Find<TLabel>(form, "L").Alignment(), TAlignment::taCenter);
    EXPECT_EQ(Find<TLabel>(form, "L").Layout(), TTextLayout::tlBottom);
    auto& memo = Find<TMemo>(form, "M");
    EXPECT_EQ(memo.Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssBoth);
    EXPECT_EQ(memo.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(Find<TPlusMemo>(form, "X").ScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(Find<TListBox>(form, "B").BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(Find<TSpeedButton>(form, "S").NumGlyphs(), 2);
    EXPECT_EQ(Find<TBevel>(form, "V").Shape(), TBevelShape::bsTopLine);
    EXPECT_EQ(Find<TBevel>(form, "V").Style(), TBevelStyle::bsRaised);
    // The page index waits for the pages; the item is in its menu.
    EXPECT_EQ(Find<TNotebook>(form, "N").PageIndex(), 1);
    // Addresses are compared, so the page must sit in this very notebook, not merely in one like
    // it.
    EXPECT_EQ(Find<TPage>(form, "H").Parent(), &Find<TNotebook>(form, "N"));
    // An ASSERT, so that Items(0) is not asked of an empty menu.
    ASSERT_EQ(Find<TPopupMenu>(form, "U").Items()->Count(), 1);
    EXPECT_EQ(Find<TPopupMenu>(form, "U").Items()->Items(0), &Find<TMenuItem>(form, "A"));
}

TEST(FormClasses, APageGoesIntoANotebookOnly)
{
    THeadlessApplication app(std::make_unique<THeadlessBackend>());
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"object F: TForm\n  object P: TPanel\n    object G: TPage\n    end\n  end\nend\n",
         "f.dfm(3): a page outside a notebook"},
        {"object F: TForm\n  object G: TPage\n  end\nend\n", "f.dfm(2): a page outside a notebook"},
        // Outside any windowed control a page is refused as every control is.
        {"object F: TForm\n  object T: TTimer\n    object G: TPage\n    end\n  end\nend\n",
         "f.dfm(3): G is a control inside a component that holds none"},
        {"object F: TForm\n  object T: TTimer\n    object L: TLabel\n    end\n  end\nend\n",
         "f.dfm(3): L is a control inside a component that holds none"},
    };
    // Each case gets a new form, so nothing built before a refusal carries over into the next.
    for (const Case& c : cases) {
        TForm form(nullptr);
        try {
            BuildForm(&form, *ParseFormText(c.Text, "f.dfm"), "f.dfm", {});
            // Reached only when BuildForm returns normally. An exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormError& e) {
            EXPECT_STREQ(e.what(), c.Expected);
        }
    }
}
