// Where the host puts the procedures of a module.
#include "HostTestSupport.h"

using namespace hosttest;
using vbide::vbext_ProcKind;

namespace {

const QStringList kModule = {
    "Option Explicit",                                                    // 1
    "' module comment",                                                   // 2
    "Private mName As String",                                            // 3
    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",  // 4
    "",                                                                   // 5
    "' Gets the name.",                                                   // 6
    "Public Property Get Name() As String",                               // 7
    "    Name = mName",                                                   // 8
    "End Property",                                                       // 9
    "",                                                                   // 10
    "Public Property Let Name(ByVal v As String)",                        // 11
    "    mName = v",                                                      // 12
    "End Property",                                                       // 13
    "",                                                                   // 14
    "Public Property Set Name(ByVal v As Object)",                        // 15
    "End Property",                                                       // 16
    "' Adds two numbers;",                                                // 17
    "' the comment belongs to Add.",                                      // 18
    "Private Function Add(ByVal a As Long, _",                            // 19
    "                     ByVal b As Long) As Long",                      // 20
    "    Add = a + b   ' End Function in a comment",                      // 21
    "End Function",                                                       // 22
    "",                                                                   // 23
    "Friend Static Sub Main()",                                           // 24
    "    Debug.Print Add(1, 2)",                                          // 25
    "End Sub",                                                            // 26
    "",                                                                   // 27
    "' trailing comment",                                                 // 28
};

}  // namespace

TEST(ProcedureLookup, DeclarationsEndAtTheirLastStatement)
{
    auto f = MakeModule(kModule);
    EXPECT_EQ(f.module->CountOfDeclarationLines(), 4);
}

TEST(ProcedureLookup, ProcOfLineGivesNameAndKind)
{
    auto f = MakeModule(kModule);
    struct Case {
        int32_t line;
        const char* name;
        vbext_ProcKind kind;
    };
    // Most rows sit on either side of a border between procedures, such as 9 and 10 or 22 and 23.
    // Lines in the declarations give an empty name and the kind Proc.
    const Case cases[] = {
        {1, "", vbide::vbext_pk_Proc},      {4, "", vbide::vbext_pk_Proc},      {5, "Name", vbide::vbext_pk_Get},
        {6, "Name", vbide::vbext_pk_Get},   {9, "Name", vbide::vbext_pk_Get},   {10, "Name", vbide::vbext_pk_Let},
        {13, "Name", vbide::vbext_pk_Let},  {14, "Name", vbide::vbext_pk_Set},  {16, "Name", vbide::vbext_pk_Set},
        {17, "Add", vbide::vbext_pk_Proc},  {20, "Add", vbide::vbext_pk_Proc},  {22, "Add", vbide::vbext_pk_Proc},
        {23, "Main", vbide::vbext_pk_Proc}, {28, "Main", vbide::vbext_pk_Proc},
    };
    for (const Case& c : cases) {
        // Starts as Let so that the rows expecting Proc show that the call really wrote the kind.
        vbext_ProcKind kind = vbide::vbext_pk_Let;
        EXPECT_EQ(f.module->ProcOfLine(c.line, kind), QString::fromLatin1(c.name)) << "line " << c.line;
        EXPECT_EQ(kind, c.kind) << "line " << c.line;
    }
}

// The start is the line after the previous procedure's end, the body is the line with the header,
// and the count runs from the start, not from the body. Add starts at 17, has its header at 19 and
// counts 6 lines, up to 22.
TEST(ProcedureLookup, StartBodyAndCountFollowTheHostsRules)
{
    auto f = MakeModule(kModule);
    struct Case {
        const char* name;
        vbext_ProcKind kind;
        int32_t start, body, count;
    };
    const Case cases[] = {
        {"Name", vbide::vbext_pk_Get, 5, 7, 5},
        {"Name", vbide::vbext_pk_Let, 10, 11, 4},
        {"name", vbide::vbext_pk_Set, 14, 15, 3},  // names are not case-sensitive
        {"Add", vbide::vbext_pk_Proc, 17, 19, 6},
        {"Main", vbide::vbext_pk_Proc, 23, 24, 6},  // the last one keeps the lines after it
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(f.module->ProcStartLine(name, c.kind), c.start) << c.name << " " << c.kind;
        EXPECT_EQ(f.module->ProcBodyLine(name, c.kind), c.body) << c.name << " " << c.kind;
        EXPECT_EQ(f.module->ProcCountLines(name, c.kind), c.count) << c.name << " " << c.kind;
    }
    // Name and kind together pick a procedure. An unknown name fails, and so does a known name
    // with a kind it does not have: Add and Main exist only as Proc.
    EXPECT_EQ(ErrorOf([&] { f.module->ProcStartLine("Nope", vbide::vbext_pk_Proc); }, "Nope"), 35);
    EXPECT_EQ(ErrorOf([&] { f.module->ProcCountLines("Add", vbide::vbext_pk_Get); }), 35);
    EXPECT_EQ(ErrorOf([&] { f.module->ProcCountLines("Main", vbide::vbext_pk_Let); }), 35);
}

// Procedure positions must be right after each edit, not just for the code the module began with.
TEST(ProcedureLookup, FollowsEditsOfTheModule)
{
    auto f = MakeModule(kModule);
    f.module->InsertLines(3, "Private mCity As String\r\nPrivate mTown As String");
    EXPECT_EQ(f.module->CountOfDeclarationLines(), 6);
    EXPECT_EQ(f.module->ProcStartLine("Add", vbide::vbext_pk_Proc), 19);
    // With the two new lines, Main's header is at 26 and its End Sub at 28; the fourth line taken
    // is the blank one at 29.
    f.module->DeleteLines(26, 4);  // Main and its blank line above it
    vbext_ProcKind kind;
    // The trailing comment is still the last line. With Main gone, Add is the last procedure and
    // takes the lines after it.
    EXPECT_EQ(f.module->ProcOfLine(f.module->CountOfLines(), kind), "Add");
    EXPECT_EQ(ErrorOf([&] { f.module->ProcStartLine("Main", vbide::vbext_pk_Proc); }), 35);
}

TEST(ProcedureLookup, ModuleWithoutProceduresIsAllDeclarations)
{
    auto f = MakeModule({"Option Explicit", "Public X As Long", "' the end", "", ""});
    EXPECT_EQ(f.module->CountOfDeclarationLines(), 3);
    // Starts as Get, so the check for Proc shows that the kind is written even when no procedure
    // is found.
    vbext_ProcKind kind = vbide::vbext_pk_Get;
    EXPECT_EQ(f.module->ProcOfLine(5, kind), "");
    EXPECT_EQ(kind, vbide::vbext_pk_Proc);
    auto g = MakeModule({"' only a comment", "Sub A()", "End Sub"});
    EXPECT_EQ(g.module->CountOfDeclarationLines(), 0);
    EXPECT_EQ(g.module->ProcStartLine("A", vbide::vbext_pk_Proc), 1);
}
