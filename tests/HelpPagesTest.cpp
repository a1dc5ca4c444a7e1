/*
 * Drives the help pages of the about window with simulated mouse moves and clicks. AddHelp fills
 * one of five pages, numbered 0 to 4: the lines go to a memo, the name to a page of Notebook2 and
 * to a label that becomes visible. A click on ImgHelp opens the help at page 0 and a click on a
 * label selects its page; the title in Panel19 and the label colours follow the selection. A test
 * that clicks a label must call AddHelp for it first, since labels without help are hidden.
 */
#include "tests/AboutTestSupport.h"

namespace {

// In hex 0xBA2424; TColor holds blue in the high byte and red in the low one, so this is blue 186,
// green 36, red 36.
constexpr TColor Blue = 12198948;

class HelpPagesTest : public AboutWindowTest {
protected:
    TLabel* Label(int i) const
    {
        // The cast gives null for a missing name or another type, and the tests dereference the
        // result unchecked, so i must be 0 to 4.
        return dynamic_cast<TLabel*>(AboutWindow->FindComponent("LblHelp" + std::to_string(i)));
    }
    TPlusMemo* Memo(int i) const
    {
        return dynamic_cast<TPlusMemo*>(AboutWindow->FindComponent("PlusMemoHelp" + std::to_string(i)));
    }
    void MoveOver(TControl* c)
    {
        // Two pixels in from the left edge and halfway down, so that even a narrow control is hit.
        TRect r = c->RectInForm();
        Move(r.Left + 2, r.Top + r.Height() / 2);
    }
};

} // namespace

TEST_F(HelpPagesTest, AsBuiltThereIsNoHelp)
{
    ClickOn(AboutWindow->ImgHelp);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "No Help");
    EXPECT_EQ(Memo(0)->Lines().Text(), "No help was included with this program.\n");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Label(i)->Visible()) << i;
    // The empty strip shows the button face inside the window-colour frame.
    TRect strip = AboutWindow->PnlHelpButtons->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(strip.Left + 50, strip.Top + 10)), Hex(0xC0C0C0));
    EXPECT_EQ(Hex(ScreenPixel(strip.Left - 2, strip.Top + 10)), Hex(0xFFFFFF));
}

TEST_F(HelpPagesTest, LabelsAreAsWideAsTheirCaptions)
{
    const int widths[] = {73, 73, 68, 73, 73};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Label(i)->Width(), widths[i]) << "LblHelp" << i;
        EXPECT_EQ(Label(i)->Height(), 22) << "LblHelp" << i;
    }
}

TEST_F(HelpPagesTest, AddHelpFillsNamesAndShowsOnePage)
{
    TStrings lines{"First line", "Second line"};
    AboutWindow->AddHelp(2, "Setup", lines);
    // The title follows the selected help page although page 7 is not shown.
    EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 0);
    // Page 2 was filled, but page 0 is still selected and has no help of its own.
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "No Help");
    EXPECT_EQ(Memo(2)->Lines().Text(), "First line\nSecond line\n");
    EXPECT_EQ(AboutWindow->Notebook2->Page(2)->Caption(), "Setup");
    EXPECT_EQ(Label(2)->Caption(), "  Setup  ");
    EXPECT_TRUE(Label(2)->Visible());
    // The only visible label sits at the strip's left edge.
    EXPECT_EQ(Label(2)->Left(), 0);
    EXPECT_EQ(Label(2)->Font().Color(), clBlack);
    EXPECT_EQ(Label(2)->Color(), clWhite);

    ClickOn(AboutWindow->ImgHelp);
    ClickOn(Label(2));
    EXPECT_EQ(AboutWindow->Notebook2->PageIndex(), 2);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Setup Help");
    EXPECT_EQ(Label(2)->Font().Color(), clWhite);
    EXPECT_EQ(Label(2)->Color(), Blue);

    // Refilling the page shown marks it blue at once and replaces its text.
    AboutWindow->AddHelp(2, "Setup", TStrings{"Only line"});
    EXPECT_EQ(Memo(2)->Lines().Text(), "Only line\n");
    EXPECT_EQ(Label(2)->Color(), Blue);
}

TEST_F(HelpPagesTest, IndexesOutsideTheFivePagesChangeNothing)
{
    // The nearest indexes on either side of 0 to 4. The untouched welcome title shows that the
    // call had no effect at all, as a valid index would have changed it.
    for (int index : {-1, 5}) {
        AboutWindow->AddHelp(index, "Bad", TStrings{"x"});
        EXPECT_EQ(AboutWindow->Panel19->Caption(), "Welcome to 1990") << index;
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Label(i)->Visible()) << index;
    }
}

TEST_F(HelpPagesTest, VisibleLabelsDockLeftWithoutGaps)
{
    // Page 3 is added before page 1, and the test accepts either label as the left one.
    AboutWindow->AddHelp(3, "Three", TStrings{});
    AboutWindow->AddHelp(1, "One", TStrings{});
    // The two visible labels sit side by side from the strip's left edge.
    TLabel* first = Label(1)->Left() < Label(3)->Left() ? Label(1) : Label(3);
    TLabel* second = first == Label(1) ? Label(3) : Label(1);
    EXPECT_EQ(first->Left(), 0);
    EXPECT_EQ(second->Left(), first->Width());
}

TEST_F(HelpPagesTest, HoverTurnsAquaExceptTheShownPage)
{
    AboutWindow->AddHelp(0, "Intro", TStrings{"a"});
    AboutWindow->AddHelp(1, "More", TStrings{"b"});
    ClickOn(AboutWindow->ImgHelp);
    MoveOver(Label(1));
    EXPECT_EQ(Label(1)->Color(), clAqua);
    EXPECT_EQ(Label(1)->Font().Color(), clBlack);
    EXPECT_EQ(Label(0)->Color(), Blue);
    // Over the label of the page shown: it stays blue.
    MoveOver(Label(0));
    EXPECT_EQ(Label(0)->Color(), Blue);
    EXPECT_EQ(Label(1)->Color(), clWhite);
    // Onto the strip's spacers, which are not labels: the aqua clears.
    MoveOver(Label(1));
    TRect spacer = dynamic_cast<TControl*>(AboutWindow->FindComponent("Panel75"))->RectInForm();
    Move(spacer.Left + 100, spacer.Top + 1);
    EXPECT_EQ(Label(1)->Color(), clWhite);
}

TEST_F(HelpPagesTest, HelpPictureReturnsToHelpPageZero)
{
    AboutWindow->AddHelp(4, "Last", TStrings{"z"});
    ClickOn(AboutWindow->ImgHelp);
    ClickOn(Label(4));
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "Last Help");
    // Page 4 is selected here, so both the page and the title have to change back.
    ClickOn(AboutWindow->ImgHelp);
    EXPECT_EQ(AboutWindow->Notebook2->PageIndex(), 0);
    EXPECT_EQ(AboutWindow->Panel19->Caption(), "No Help");
}
