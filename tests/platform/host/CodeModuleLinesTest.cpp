// Lines, line counts and edits of a code module.
#include "HostTestSupport.h"

#include "host/HostCodePane.h"

using namespace hosttest;

// Lines takes a first line, counted from 1, and a number of lines. Breaks stand only between
// lines, so a caller that appends text has to add its own.
TEST(CodeModuleLines, JoinsLinesWithCrLfAndNoneAfterTheLast)
{
    auto f = MakeModule({"first", "", "third", "fourth"});
    EXPECT_EQ(f.module->CountOfLines(), 4);
    EXPECT_EQ(f.module->Lines(1, 1), "first");
    // The empty second line shows as two breaks in a row.
    EXPECT_EQ(f.module->Lines(1, 3), "first\r\n\r\nthird");
    EXPECT_EQ(f.module->Lines(2, 1), "");
    EXPECT_EQ(f.module->Lines(3, 2), "third\r\nfourth");
    // A count past the end gives the lines there are.
    EXPECT_EQ(f.module->Lines(3, 100), "third\r\nfourth");
    // A count of 0 is valid and gives an empty text; a negative one is an error, as the next test
    // shows.
    EXPECT_EQ(f.module->Lines(4, 0), "");
}

// A line outside the module raises 9, a negative count 5.
TEST(CodeModuleLines, OutOfRangeArgumentsRaiseErrors)
{
    auto f = MakeModule({"a", "b"});
    EXPECT_EQ(ErrorOf([&] { f.module->Lines(0, 1); }, "line 0"), 9);
    EXPECT_EQ(ErrorOf([&] { f.module->Lines(3, 1); }, "line 3"), 9);
    EXPECT_EQ(ErrorOf([&] { f.module->Lines(1, -1); }), 5);
    EXPECT_EQ(ErrorOf([&] { f.module->DeleteLines(2, 2); }, "past"), 9);
    EXPECT_EQ(ErrorOf([&] { f.module->DeleteLines(0); }), 9);
    // For InsertLines only the low end is an error; a line past the end appends.
    EXPECT_EQ(ErrorOf([&] { f.module->InsertLines(0, "x"); }), 9);
    EXPECT_EQ(ErrorOf([&] { f.module->ReplaceLine(3, "x"); }), 9);
    vbide::vbext_ProcKind kind;
    EXPECT_EQ(ErrorOf([&] { f.module->ProcOfLine(3, kind); }), 9);
    // Nothing changed on the way.
    EXPECT_EQ(f.module->Lines(1, 2), "a\r\nb");
    // An edit turns Saved to false, so true here shows that the refused calls left no mark.
    EXPECT_TRUE(f.component->Saved());

    auto empty = MakeModule({});
    EXPECT_EQ(empty.module->CountOfLines(), 0);
    EXPECT_EQ(ErrorOf([&] { empty.module->Lines(1, 1); }, "no lines"), 9);
}

TEST(CodeModuleLines, InsertSplitsTextAtLineBreaksAndDeleteRemoves)
{
    auto f = MakeModule({"one", "four"});
    f.module->InsertLines(2, "two\r\nthree");
    EXPECT_EQ(f.module->Lines(1, 10), "one\r\ntwo\r\nthree\r\nfour");
    f.module->InsertLines(99, "five");  // past the end: appended
    EXPECT_EQ(f.module->CountOfLines(), 5);
    EXPECT_EQ(f.module->Lines(5, 1), "five");
    f.module->InsertLines(1, "");  // an empty text is one empty line
    EXPECT_EQ(f.module->CountOfLines(), 6);
    EXPECT_EQ(f.module->Lines(1, 2), "\r\none");
    // Takes away the empty line, "one" and "two", which leaves three of the six lines.
    f.module->DeleteLines(1, 3);
    EXPECT_EQ(f.module->Lines(1, 10), "three\r\nfour\r\nfive");
    // The text may hold more lines than the one it replaces: three lines become four.
    f.module->ReplaceLine(2, "4\r\n4b");
    EXPECT_EQ(f.module->Lines(1, 10), "three\r\n4\r\n4b\r\nfive");
    EXPECT_FALSE(f.component->Saved());
}

TEST(CodeModuleLines, EditsNotifyViewsWithTheChangedLines)
{
    auto f = MakeModule({"a", "b", "c"});
    std::vector<std::tuple<int32_t, int32_t, int32_t>> seen;
    // Views learn of an edit as its first line, the number of lines taken out and the number put
    // in.
    auto conn = f.vbe->LinesChanged.Connect(
        [&](std::shared_ptr<host::HostCodeModule> m, int32_t line, int32_t del, int32_t ins) {
            EXPECT_EQ(m, f.module);
            seen.emplace_back(line, del, ins);
        });
    f.module->DeleteLines(2, 1);
    f.module->InsertLines(1, "x\r\ny");
    f.module->ReplaceLine(3, "z");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_tuple(2, 1, 0));
    EXPECT_EQ(seen[1], std::make_tuple(1, 0, 2));
    EXPECT_EQ(seen[2], std::make_tuple(3, 1, 1));
}

TEST(CodeModuleLines, SelectionStaysInsideTheModuleAfterLinesAreDeleted)
{
    auto f = MakeModule({"alpha", "beta", "gamma"});
    auto pane = f.module->Pane();
    pane->SetSelection(3, 2, 3, 4);
    f.module->DeleteLines(2, 2);
    int32_t sl, sc, el, ec;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 1);
    EXPECT_EQ(el, 1);
    // Column 6 is just behind the five letters of "alpha", the furthest a selection can reach.
    EXPECT_LE(ec, 6);
}

TEST(CodeModuleLines, ComponentKnowsItsProjectAndResourceFilesHaveNoCode)
{
    auto f = MakeModule({"x"});
    EXPECT_EQ(f.module->Parent(), f.component);
    EXPECT_EQ(f.component->Collection()->Parent(), f.project);
    EXPECT_EQ(f.module->CodePane()->CodeModule(), f.module);
    // Resource files and related documents are components with a null CodeModule, so code that
    // walks a project has to check for it.
    auto res = f.project->AddComponent("Res", vbide::vbext_ct_ResFile);
    auto doc = f.project->AddComponent("Doc", vbide::vbext_ct_RelatedDocument);
    auto cls = f.project->AddComponent("Class1", vbide::vbext_ct_ClassModule, "Option Explicit\r\nPublic X");
    EXPECT_EQ(res->CodeModule(), nullptr);
    EXPECT_EQ(doc->CodeModule(), nullptr);
    EXPECT_EQ(cls->CodeModule()->CountOfLines(), 2);
    auto comps = f.project->VBComponents();
    // MakeModule's own component comes first, then the three added here in their order.
    ASSERT_EQ(comps->Count(), 4);
    EXPECT_EQ(comps->Item(1)->Name(), "Module1");
    EXPECT_EQ(comps->Item(4)->Type(), vbide::vbext_ct_ClassModule);
    // Component names are found without regard to case.
    EXPECT_EQ(comps->Item("class1"), cls);
    EXPECT_EQ(ErrorOf([&] { comps->Item(5); }), 9);
    EXPECT_EQ(ErrorOf([&] { comps->Item("Nope"); }, "Nope"), 9);

    // Removing a component closes its code window.
    cls->CodeModule()->CodePane()->Show();
    EXPECT_EQ(f.vbe->ActiveCodePane(), cls->CodeModule()->CodePane());
    // Connected after the components were added, so only the removal is counted.
    int changes = 0;
    auto c = f.vbe->ProjectsChanged.Connect([&] { ++changes; });
    f.project->RemoveComponent(cls);
    EXPECT_EQ(comps->Count(), 3);
    EXPECT_EQ(f.vbe->ActiveCodePane(), nullptr);
    EXPECT_EQ(changes, 1);
}

TEST(CodeModuleLines, ReadsAndFindsFollowEveryEditAfterAWholeRead)
{
    // The whole code is kept joined once it has been read whole or searched: every kind of
    // edit must show in the next read and the next search.
    struct Edit {
        const char* what;
        std::function<void(host::HostCodeModule&)> apply;
        QString text;       // the whole code afterwards
        int32_t foundLine;  // where "needle" is then found (0: nowhere)
    };
    const Edit edits[] = {
        {"insert", [](host::HostCodeModule& m) { m.InsertLines(2, "new needle\r\nline"); },
         "one\r\nnew needle\r\nline\r\ntwo\r\nthree", 2},
        {"delete", [](host::HostCodeModule& m) { m.DeleteLines(1, 2); }, "three", 0},
        {"replace a line", [](host::HostCodeModule& m) { m.ReplaceLine(3, "the needle"); }, "one\r\ntwo\r\nthe needle",
         3},
        {"new code", [](host::HostCodeModule& m) { m.SetText("needle\r\nx"); }, "needle\r\nx", 1},
        {"add from a string", [](host::HostCodeModule& m) { m.AddFromString("needle"); },
         "one\r\ntwo\r\nthree\r\nneedle", 4},
    };
    // Each edit gets a fresh module, so the expected texts do not build on one another.
    for (const Edit& e : edits) {
        auto f = MakeModule({"one", "two", "three"});
        host::HostCodeModule& m = *f.module;
        int32_t sl = 1, sc = 1, el = 99, ec = 1;
        // This search and the read below make the module build its joined text before the edit;
        // without them an outdated copy could not show.
        EXPECT_FALSE(m.Find("needle", sl, sc, el, ec)) << e.what;
        EXPECT_EQ(m.Lines(1, m.CountOfLines()), "one\r\ntwo\r\nthree") << e.what;
        e.apply(m);
        EXPECT_EQ(m.Lines(1, m.CountOfLines()), e.text) << e.what;
        EXPECT_EQ(m.Text(), e.text) << e.what;
        if (m.CountOfLines() >= 2)
            EXPECT_EQ(m.Lines(2, m.CountOfLines()), e.text.mid(e.text.indexOf("\r\n") + 2)) << e.what;
        sl = 1, sc = 1, el = 99, ec = 1;
        EXPECT_EQ(m.Find("needle", sl, sc, el, ec), e.foundLine > 0) << e.what;
        if (e.foundLine > 0)
            EXPECT_EQ(sl, e.foundLine) << e.what;
    }
}
