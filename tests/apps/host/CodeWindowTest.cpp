// A code window shows and edits its module: typing rewrites the model's lines, the model's
// changes show at once, and the selection is the code pane's, in host columns.
#include "IdeTestSupport.h"

#include "apps/host/ProcedureBox.h"

#include <QScrollBar>
#include <QTextBlock>

using namespace idetest;

namespace {

// Takes the text from the module's stored lines, not from the editor, so comparing the two really
// compares model and view.
QStringList ModelLines(const std::shared_ptr<host::HostCodePane>& pane)
{
    QStringList out;
    for (const auto& l : pane->Module()->StoredLines())
        out.push_back(l.text);
    return out;
}

// Holds one project with one module, its code pane and the window showing it. The tests act on one
// side, through keys in the editor or calls on the pane and module, and read the result from the
// other. The view and editor pointers are borrowed: the fixture never deletes them.
class IdeCodeWindow : public IdeTest {
protected:
    // Lines become the module's text before the pane is shown. The ASSERT leaves only Open, so the
    // test body still runs on after a failure.
    void Open(const QStringList& lines)
    {
        MakeIde();
        ide->Frame().show();
        project = AddProject("P", {{"Module1", vbide::vbext_ct_StdModule, lines}});
        pane = PaneOf(project, 0);
        pane->Show();
        view = ViewOf(pane);
        ASSERT_NE(view, nullptr);
        editor = view->Editor();
    }

    std::shared_ptr<host::HostVBProject> project;
    std::shared_ptr<host::HostCodePane> pane;
    ide::CodeWindow* view = nullptr;
    QPlainTextEdit* editor = nullptr;
};

}  // namespace

TEST_F(IdeCodeWindow, TypingEditsTheModelLineByLine)
{
    Open({"Option Explicit", "Sub Main()", "    x = 1", "End Sub"});
    // Adding the project leaves it saved, so the later false comes from the typing.
    EXPECT_TRUE(project->Saved());
    // Records each change as first line, lines deleted, lines inserted.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> changes;
    auto c = ide->Vbe()->LinesChanged.Connect([&](std::shared_ptr<host::HostCodeModule>, int32_t line, int32_t deleted,
                                                  int32_t inserted) { changes.emplace_back(line, deleted, inserted); });

    // Columns count from 1: the line has nine characters, so column 10 is just behind the last.
    pane->SetSelection(3, 10, 3, 10);  // after "x = 1"
    QTest::keyClicks(editor, "23");
    EXPECT_EQ(ModelLines(pane), (QStringList{"Option Explicit", "Sub Main()", "    x = 123", "End Sub"}));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_tuple(3, 1, 1)) << "only the typed line is rewritten";
    EXPECT_FALSE(project->Saved());

    // Enter splits the line, Backspace at a line's start joins it to the one above.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "y = 2");
    EXPECT_EQ(ModelLines(pane), (QStringList{"Option Explicit", "Sub Main()", "    x = 123", "y = 2", "End Sub"}));
    pane->SetSelection(4, 1, 4, 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(ModelLines(pane), (QStringList{"Option Explicit", "Sub Main()", "    x = 123y = 2", "End Sub"}));

    // A selection over several lines typed over leaves one line.
    pane->SetSelection(2, 4, 4, 4);
    QTest::keyClicks(editor, "Z");
    EXPECT_EQ(ModelLines(pane), (QStringList{"Option Explicit", "SubZ Sub"}));
    EXPECT_EQ(pane->Module()->CountOfLines(), 2);

    // Everything deleted: the module has no lines.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    // An empty editor document still has one empty block, but the module must report no lines
    // rather than one blank one.
    EXPECT_EQ(pane->Module()->CountOfLines(), 0);
    QTest::keyClicks(editor, "' new");
    EXPECT_EQ(ModelLines(pane), QStringList{"' new"});
}

namespace {

// One change made straight on the module; `what` also becomes the test's name.
struct ModelEdit {
    const char* what;
    std::function<void(host::HostCodeModule&)> edit;
};

class IdeModelEdits : public IdeCodeWindow, public ::testing::WithParamInterface<ModelEdit> {};

}  // namespace

TEST_P(IdeModelEdits, ShowAtOnce)
{
    Open({"L1", "L2", "L3", "L4"});
    // The editor is bypassed, so the view can only learn of the change from the model.
    GetParam().edit(*pane->Module());
    // A module holding a single empty line is expected to appear as no lines in the view, because
    // an empty document cannot show the difference.
    EXPECT_EQ(view->ViewLines(),
              ModelLines(pane).size() == 1 && ModelLines(pane)[0].isEmpty() ? QStringList{} : ModelLines(pane));
    EXPECT_EQ(editor->toPlainText(), ModelLines(pane).join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdeModelEdits,
    ::testing::Values(ModelEdit{"replace", [](host::HostCodeModule& m) { m.ReplaceLine(2, "Two"); }},
                      ModelEdit{"replace by two", [](host::HostCodeModule& m) { m.ReplaceLine(4, "A\r\nB"); }},
                      ModelEdit{"insert first", [](host::HostCodeModule& m) { m.InsertLines(1, "' top\r\n"); }},
                      ModelEdit{"insert middle", [](host::HostCodeModule& m) { m.InsertLines(3, "x\r\ny"); }},
                      ModelEdit{"append", [](host::HostCodeModule& m) { m.InsertLines(5, "end"); }},
                      ModelEdit{"delete first", [](host::HostCodeModule& m) { m.DeleteLines(1, 2); }},
                      ModelEdit{"delete last", [](host::HostCodeModule& m) { m.DeleteLines(3, 2); }},
                      ModelEdit{"delete all", [](host::HostCodeModule& m) { m.DeleteLines(1, 4); }},
                      ModelEdit{"set text", [](host::HostCodeModule& m) { m.SetText("a\r\n\r\nb"); }},
                      ModelEdit{"same text twice",
                                [](host::HostCodeModule& m) {
                                    // The lines go from L1, L2 to L2, L2 and then to L2, L1. Equal
                                    // neighbours on the way would mislead a view that found its
                                    // lines by text instead of by number.
                                    m.ReplaceLine(1, "L2");
                                    m.ReplaceLine(2, "L1");
                                }}),
    [](const ::testing::TestParamInfo<ModelEdit>& i) {
        // Test names cannot contain spaces: "insert first" becomes "insert_first".
        QString n = QString::fromLatin1(i.param.what);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

TEST_F(IdeCodeWindow, ModelChangeKeepsTheModelsSelection)
{
    Open({"Dim a", "Dim b", "Dim c"});
    pane->SetSelection(3, 5, 3, 6);
    pane->Module()->InsertLines(1, "' header");
    // The model's selection stays where the model keeps it; the view shows that.
    const auto& s = pane->CharSelection();
    const QTextCursor c = editor->textCursor();
    // Block numbers count from 0 and model lines from 1. The expected line is read from the pane,
    // so the test demands agreement, not a particular line.
    EXPECT_EQ(editor->document()->findBlock(c.selectionStart()).blockNumber() + 1, s.startLine);
    EXPECT_EQ(editor->document()->findBlock(c.selectionEnd()).blockNumber() + 1, s.endLine);
}

namespace {

// Pairs the same selection in both units. Under 936, 中 begins at column 6, 文 at 8 and "a" at 10,
// so columns 6 to 10 are characters 5 to 7. Under 1252 each character is one column, and the same
// two characters are columns 6 to 8.
struct SelectionCase {
    unsigned codePage;
    int32_t startColumn, endColumn;  // host columns on line 2
    int charStart, charEnd;          // 0-based characters in the line
};

class IdeSelections : public IdeCodeWindow, public ::testing::WithParamInterface<SelectionCase> {};

}  // namespace

TEST_P(IdeSelections, InHostColumnsBothWays)
{
    const SelectionCase& sc = GetParam();
    // Set before the window opens and kept until the test ends, so both conversions use this code
    // page.
    AcpScope acp(sc.codePage);
    Open({"' 注释", "s = \"中文abc\"", "End"});
    const int line2 = editor->document()->findBlockByNumber(1).position();

    // Model to view.
    pane->SetSelection(2, sc.startColumn, 2, sc.endColumn);
    QTextCursor c = editor->textCursor();
    EXPECT_EQ(c.selectionStart() - line2, sc.charStart);
    EXPECT_EQ(c.selectionEnd() - line2, sc.charEnd);

    // View to model: the user selects the same characters afresh.
    QTextCursor u(editor->document());
    u.setPosition(editor->document()->findBlockByNumber(2).position());
    editor->setTextCursor(u);
    u.setPosition(line2 + sc.charStart);
    u.setPosition(line2 + sc.charEnd, QTextCursor::KeepAnchor);
    editor->setTextCursor(u);
    int32_t sl = 0, scol = 0, el = 0, ecol = 0;
    pane->GetSelection(sl, scol, el, ecol);
    EXPECT_EQ(sl, 2);
    EXPECT_EQ(el, 2);
    EXPECT_EQ(scol, sc.startColumn);
    EXPECT_EQ(ecol, sc.endColumn);
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), pane);
}

// s = "中文abc": 中 is character 5; under 936 each Chinese character is two columns wide.
INSTANTIATE_TEST_SUITE_P(Table, IdeSelections,
                         ::testing::Values(SelectionCase{936, 6, 10, 5, 7},    // 中文
                                           SelectionCase{936, 10, 13, 7, 10},  // abc
                                           SelectionCase{936, 1, 1, 0, 0},     // the caret at the start
                                           SelectionCase{1252, 6, 8, 5, 7}, SelectionCase{1252, 8, 11, 7, 10}),
                         [](const ::testing::TestParamInfo<SelectionCase>& i) {
                             return "cp" + std::to_string(i.param.codePage) + "_columns_" +
                                    std::to_string(i.param.startColumn) + "_" + std::to_string(i.param.endColumn);
                         });

TEST_F(IdeCodeWindow, SelectionAcrossLinesAndTheCaret)
{
    Open({"Sub A()", "  a = 1", "End Sub"});
    pane->SetSelection(1, 5, 3, 4);
    const QTextCursor c = editor->textCursor();
    // Qt separates the lines of selected text with U+2029, not with a newline.
    EXPECT_EQ(c.selectedText(), QString("A()") + QChar(0x2029) + "  a = 1" + QChar(0x2029) + "End");

    // Keys move the caret: the pane's selection is the caret.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Up);
    int32_t sl = 0, scol = 0, el = 0, ecol = 0;
    pane->GetSelection(sl, scol, el, ecol);
    EXPECT_EQ(sl, 2);
    EXPECT_EQ(el, 2);
    EXPECT_EQ(scol, ecol);
    // Home goes to column 1 even though the line is indented by two spaces.
    QTest::keyClick(editor, Qt::Key_Home);
    pane->GetSelection(sl, scol, el, ecol);
    EXPECT_EQ(scol, 1);
    EXPECT_EQ(ecol, 1);
}

TEST_F(IdeCodeWindow, TopLineBothWays)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back(QStringLiteral("' line %1").arg(i));
    Open(lines);
    // Kept far lower than 300 lines need, so that there is something to scroll.
    view->resize(600, 300);
    pane->SetTopLine(120);
    EXPECT_EQ(editor->verticalScrollBar()->value(), 119);
    editor->verticalScrollBar()->setValue(40);
    EXPECT_EQ(pane->TopLine(), 41);
    EXPECT_GT(pane->CountOfVisibleLines(), 1);
}

TEST_F(IdeCodeWindow, TopLineSetBeforeTheWindowOpensIsShown)
{
    QStringList lines;
    for (int i = 1; i <= 400; ++i)
        lines.push_back(QStringLiteral("' line %1").arg(i));
    Open({"' first"});
    auto second = project->AddComponent("Long", vbide::vbext_ct_StdModule, lines.join("\r\n"))->Module()->Pane();
    // No window exists yet, so the pane has to remember the top line and hand it over when it is
    // shown.
    second->SetTopLine(250);
    second->Show();
    ide::CodeWindow* longView = ViewOf(second);
    ASSERT_NE(longView, nullptr);
    // Lets pending layout and scroll events run before the scroll position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(longView->Editor()->verticalScrollBar()->value(), 249);
    EXPECT_EQ(second->TopLine(), 250);
    // Selecting a far line through the model brings it into view.
    second->SetSelection(30, 1, 30, 5);
    const int top = longView->Editor()->verticalScrollBar()->value() + 1;
    EXPECT_LE(top, 30);
    EXPECT_GT(top + second->CountOfVisibleLines(), 30);
    EXPECT_EQ(second->TopLine(), top);
}

TEST_F(IdeCodeWindow, ProcedureListFollowsTheCodeAndTheCaret)
{
    Open({"Option Explicit", "Private m As Long", "", "' first", "Sub A()", "End Sub", "", "Property Get X() As Long",
          "    X = m", "End Property", "Property Let X(ByVal v As Long)", "    m = v", "End Property"});
    auto* box = view->Procedures();
    ASSERT_NE(box, nullptr);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i));
    // Property procedures are listed by kind, so X appears twice; code before the first procedure
    // is "(Declarations)".
    EXPECT_EQ(items, (QStringList{"(Declarations)", "A", "X [Property Get]", "X [Property Let]"}));

    pane->SetSelection(4, 1, 4, 1);  // the comment above Sub A belongs to it
    EXPECT_EQ(box->currentText(), "A");
    pane->SetSelection(2, 1, 2, 1);
    EXPECT_EQ(box->currentText(), "(Declarations)");

    // Choosing one puts the caret on its first line.
    box->setCurrentIndex(3);
    emit box->activated(3);
    int32_t sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 11);
    EXPECT_EQ(sc, 1);
    EXPECT_EQ(box->currentText(), "X [Property Let]");

    // A procedure typed in shows in the list.
    pane->SetSelection(13, 13, 13, 13);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Function F()");
    // The new procedure is listed from its first line alone; no End Function has been typed.
    EXPECT_EQ(box->itemText(box->count() - 1), "F");
}
