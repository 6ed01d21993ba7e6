// VB projects on disk: loading a project file or a folder, saving back byte for byte.
#include "HostTestSupport.h"
#include "support/SampleProject.h"

#include "host/HostVBComponents.h"
#include "host/HostVBProjects.h"
#include "host/ProjectFiles.h"

#include <QDirIterator>

using namespace hosttest;

namespace {

// Component lines come in two shapes, "name; path" and a bare path, and they stand among lines
// that name no component, including a blank line and a section at the end. Those other lines must
// survive a save, and the order of the component lines is the order the load test expects.
const char* kVbp =
    "Type=Exe\r\n"
    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\stdole2.tlb#OLE Automation\r\n"
    "Form=frmMain.frm\r\n"
    "Module=modMain; modMain.bas\r\n"
    "Class=clsItem; Classes\\CLSITEM.CLS\r\n"
    "UserControl=ucBox.ctl\r\n"
    "ResFile32=\"Shop.res\"\r\n"
    "RelatedDoc=ReadMe.txt\r\n"
    "Designer=Designers\\deShop.Dsr\r\n"
    "Startup=\"frmMain\"\r\n"
    "Name=\"SampleShop\"\r\n"
    "MajorVer=1\r\n"
    "\r\n"
    "[MS Transaction Server]\r\n"
    "AutoRefresh=1\r\n";

// Kept as a QString, not as bytes, because the Chinese text has to be turned into the active ANSI
// code page before it is written; the plain char constants here are ASCII and can be written as
// they are.
QString ModMain()
{
    return QStringLiteral(
        "Attribute VB_Name = \"modMain\"\r\n"
        "Option Explicit\r\n"
        "' 全局常量：商店的名字\r\n"
        "Public Const SHOP_NAME As String = \"Trovex 小店\"\r\n"
        "\r\n"
        "Public Sub Main()\r\n"
        "    frmMain.Show\r\n"
        "End Sub\r\n");
}

// Attribute lines stand in four kinds of places: in the header, after a variable, after a
// procedure head, and after a head continued over two lines. The code module hides them all, so
// its line numbers differ from those of the file, and a save has to put each one back where it
// was.
const char* kClass =
    "VERSION 1.0 CLASS\r\n"
    "BEGIN\r\n"
    "  MultiUse = -1  'True\r\n"
    "  Persistable = 0  'NotPersistable\r\n"
    "END\r\n"
    "Attribute VB_Name = \"clsItem\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = True\r\n"
    "Attribute VB_Exposed = False\r\n"
    "Option Explicit\r\n"
    "Private mValue As Long\r\n"
    "\r\n"
    "Private WithEvents mTimer As Timer\r\n"
    "Attribute mTimer.VB_VarHelpID = -1\r\n"
    "Public Property Get Value() As Long\r\n"
    "Attribute Value.VB_UserMemId = 0\r\n"
    "    Value = mValue\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Value(ByVal v As Long)\r\n"
    "    mValue = v\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Function Describe(ByVal a As Long, _\r\n"
    "                         ByVal b As Long) As String\r\n"
    "Attribute Describe.VB_Description = \"Says what it is.\"\r\n"
    "    Describe = a & b\r\n"
    "End Function\r\n";

// The header nests a control block and a property block, and one caption has the text "End". Only
// the End that closes the outermost Begin finishes the block, so finding the first "End" would cut
// the header short.
const char* kForm =
    "VERSION 5.00\r\n"
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
    "Begin VB.Form frmMain\r\n"
    "   Caption         =   \"Sample Shop\"\r\n"
    "   BeginProperty Font\r\n"
    "      Name            =   \"Tahoma\"\r\n"
    "   EndProperty\r\n"
    "   Begin VB.CommandButton cmdFind\r\n"
    "      Caption         =   \"End\"\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmMain\"\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Option Explicit\r\n"
    "\r\n"
    "Private Sub cmdFind_Click()\r\n"
    "    Unload Me\r\n"
    "End Sub\r\n";

// LF line breaks and no break after the last line.
const char* kControl =
    "VERSION 5.00\n"
    "Begin VB.UserControl ucBox\n"
    "   ClientHeight    =   3600\n"
    "End\n"
    "Attribute VB_Name = \"ucBox\"\n"
    "Option Explicit\n"
    "Public Sub Refresh()\n"
    "End Sub";

// A designer: its own Begin block, named by a class identifier, then code.
const char* kDesigner =
    "VERSION 5.00\r\n"
    "Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} deShop \r\n"
    "   ClientHeight    =   6570\r\n"
    "   _Version        =   393216\r\n"
    "   Begin {78E93847-85FD-11D0-8487-00A0C90DC8A9} Connection1 \r\n"
    "      ConnectionSource=   \"Provider=Test\"\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"deShop\"\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Option Explicit\r\n"
    "Private Sub DataEnvironment_Initialize()\r\n"
    "End Sub\r\n";

// What was put on disk, kept so that a test can compare the files after a save with their original
// bytes.
struct Fixture {
    QString dir;
    std::map<QString, QByteArray> files;  // relative path -> bytes
};

// Writes the whole sample project into a test folder and returns the folder with the bytes of each
// file. Tests that edit and save therefore work on files of their own.
Fixture WriteProject(const QString& name)
{
    // Needed for the ToAnsi call below: the bytes of modMain.bas depend on the active code page.
    // Tests that read or compare that file set the same page themselves.
    AcpScope acp(936);
    Fixture f;
    f.dir = TestDir(name);
    f.files["Shop.vbp"] = kVbp;
    f.files["modMain.bas"] = win32::ToAnsi(ModMain());
    f.files["Classes/clsItem.cls"] = kClass;  // named in another case in the project file
    f.files["frmMain.frm"] = kForm;
    f.files["ucBox.ctl"] = kControl;
    // The length is given because the data starts with zero bytes, and a plain C string would end
    // at the first one: 3 zeros, a space and 6 letters make 10.
    f.files["Shop.res"] = QByteArray("\0\0\0 binary", 10);
    f.files["ReadMe.txt"] = "read me\r\n";
    f.files["Designers/deShop.Dsr"] = kDesigner;
    for (const auto& [rel, bytes] : f.files)
        WriteBytes(f.dir + "/" + rel, bytes);
    return f;
}

// Casts to the host's own class, since Module() and SetName() are used through it here. The cast
// is unchecked, which is fine only because the components of a HostVBProject are made by the host.
std::shared_ptr<host::HostVBComponent> Comp(const std::shared_ptr<host::HostVBProject>& p, const QString& name)
{
    return std::static_pointer_cast<host::HostVBComponent>(p->VBComponents()->Item(name));
}

}  // namespace

TEST(ProjectFiles, LoadsAProjectFileWithItsComponentsInOrder)
{
    const Fixture fx = WriteProject("load");
    AcpScope acp(936);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(fx.dir + "/Shop.vbp");
    EXPECT_EQ(p->Name(), "SampleShop");
    EXPECT_EQ(vbe->VBProjects()->Item(1), p);
    auto comps = p->VBComponents();
    ASSERT_EQ(comps->Count(), 7);
    const std::vector<std::pair<QString, vbide::vbext_ComponentType>> expected = {
        {"frmMain", vbide::vbext_ct_VBForm},         {"modMain", vbide::vbext_ct_StdModule},
        {"clsItem", vbide::vbext_ct_ClassModule},    {"ucBox", vbide::vbext_ct_UserControl},
        {"Shop.res", vbide::vbext_ct_ResFile},       {"ReadMe.txt", vbide::vbext_ct_RelatedDocument},
        {"deShop", vbide::vbext_ct_ActiveXDesigner},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(comps->Item(i + 1)->Name(), expected[i].first);
        EXPECT_EQ(comps->Item(i + 1)->Type(), expected[i].second);
        EXPECT_TRUE(comps->Item(i + 1)->Saved());
    }
    EXPECT_EQ(comps->Item(5)->CodeModule(), nullptr);
    EXPECT_EQ(comps->Item(6)->CodeModule(), nullptr);

    // The code without the header, as the IDE shows it; Chinese text through code page 936.
    auto mod = Comp(p, "modMain")->Module();
    EXPECT_EQ(mod->CountOfLines(), 7);
    EXPECT_EQ(mod->Lines(1, 1), "Option Explicit");
    EXPECT_EQ(mod->Lines(2, 2), "' 全局常量：商店的名字\r\nPublic Const SHOP_NAME As String = \"Trovex 小店\"");
    auto cls = Comp(p, "clsItem")->Module();
    EXPECT_EQ(cls->Lines(1, 1), "Option Explicit");
    EXPECT_EQ(cls->Lines(4, 3),
              "Private WithEvents mTimer As Timer\r\nPublic Property Get Value() As Long\r\n    Value = mValue");
    EXPECT_FALSE(cls->Lines(1, cls->CountOfLines()).contains("Attribute"));
    EXPECT_EQ(cls->ProcStartLine("Value", vbide::vbext_pk_Get), 5);
    EXPECT_EQ(cls->ProcCountLines("Value", vbide::vbext_pk_Get), 3);
    auto frm = Comp(p, "frmMain")->Module();
    EXPECT_EQ(frm->CountOfLines(), 5);
    EXPECT_EQ(frm->Lines(3, 1), "Private Sub cmdFind_Click()");
    auto ctl = Comp(p, "ucBox")->Module();
    EXPECT_EQ(ctl->Lines(1, 3), "Option Explicit\r\nPublic Sub Refresh()\r\nEnd Sub");
    auto dsr = Comp(p, "deShop")->Module();
    EXPECT_EQ(dsr->Lines(1, dsr->CountOfLines()),
              "Option Explicit\r\nPrivate Sub DataEnvironment_Initialize()\r\nEnd Sub");
}

TEST(ProjectFiles, SavingWritesChangedModulesBackByteForByte)
{
    const Fixture fx = WriteProject("save");
    // Decoding at load and encoding at save both use the active code page, so it has to stay 936
    // for the whole test or the Chinese text would not come back as the same bytes.
    AcpScope acp(936);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(fx.dir + "/Shop.vbp");
    // Unchanged: nothing is written.
    p->Save();
    // Every module marked changed and written: the same bytes come back, headers, the
    // procedures' attributes, the line breaks and the last line's break included.
    for (const auto& c : p->Components()->List())
        c->SetDirty(true);
    EXPECT_FALSE(p->Saved());
    p->Save();
    EXPECT_TRUE(p->Saved());
    // The project file and the components without a module are compared too, since they were
    // marked changed along with the rest.
    for (const auto& [rel, bytes] : fx.files)
        EXPECT_EQ(ReadBytes(fx.dir + "/" + rel), bytes) << rel.toStdString();
    // No temporary file is left behind.
    QDirIterator it(fx.dir, QDir::Files, QDirIterator::Subdirectories);
    // The walk goes into Classes and Designers as well, because a leftover could lie beside any
    // file that was saved. Eight files were written, so eight must be found.
    int count = 0;
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(fx.files.size()));
}

TEST(ProjectFiles, AnEditIsSavedWithTheHeaderUnchanged)
{
    const Fixture fx = WriteProject("edit");
    AcpScope acp(936);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(fx.dir + "/Shop.vbp");
    auto mod = Comp(p, "modMain");
    mod->Module()->ReplaceLine(2, "' 新的注释");
    auto cls = Comp(p, "clsItem");
    cls->Module()->InsertLines(3, "Private mName As String");
    // The changed state is kept per component: editing modMain leaves frmMain saved.
    EXPECT_FALSE(mod->Saved());
    EXPECT_TRUE(Comp(p, "frmMain")->Saved());
    p->Save();
    EXPECT_TRUE(mod->Saved());
    QString expectedMod = ModMain();
    expectedMod.replace("' 全局常量：商店的名字", "' 新的注释");
    EXPECT_EQ(ReadBytes(fx.dir + "/modMain.bas"), win32::ToAnsi(expectedMod));
    QByteArray expectedCls = kClass;
    expectedCls.replace("Private mValue As Long\r\n", "Private mValue As Long\r\nPrivate mName As String\r\n");
    // The attribute lines below the inserted line have moved down with the code they belong to; an
    // attribute tied to a fixed line number would end up in the wrong place here.
    EXPECT_EQ(ReadBytes(fx.dir + "/Classes/clsItem.cls"), expectedCls);
    EXPECT_EQ(ReadBytes(fx.dir + "/frmMain.frm"), QByteArray(kForm));

    // Loaded again, the code is what was saved.
    auto again = host::HostVBE::Create(host::HostFlavour::VB6)->LoadProject(fx.dir + "/Shop.vbp");
    EXPECT_EQ(Comp(again, "modMain")->Module()->Lines(2, 1), "' 新的注释");
    EXPECT_EQ(Comp(again, "clsItem")->Module()->Text(), cls->Module()->Text());

    // A renamed component carries its new name in its file and in the project file; a
    // renamed project too; a removed component leaves the project file.
    mod->SetName("modStart");
    p->SetName("NewShop");
    p->RemoveComponent(Comp(p, "ucBox"));
    p->Save();
    // Renaming changes the attribute inside the file, not the name of the file, so the code is
    // still in modMain.bas.
    EXPECT_TRUE(ReadBytes(fx.dir + "/modMain.bas").startsWith("Attribute VB_Name = \"modStart\"\r\n"));
    // The expected project file is the original with only three edits. In the renamed module's
    // line the path after the semicolon stays, and all other lines keep their bytes and order.
    QByteArray expectedVbp = kVbp;
    expectedVbp.replace("Module=modMain; modMain.bas", "Module=modStart; modMain.bas");
    expectedVbp.replace("Name=\"SampleShop\"", "Name=\"NewShop\"");
    expectedVbp.replace("UserControl=ucBox.ctl\r\n", "");
    EXPECT_EQ(ReadBytes(fx.dir + "/Shop.vbp"), expectedVbp);
    auto third = host::HostVBE::Create(host::HostFlavour::VB6)->LoadProject(fx.dir + "/Shop.vbp");
    EXPECT_EQ(third->Name(), "NewShop");
    EXPECT_EQ(third->VBComponents()->Count(), 6);
    // The renamed module keeps its second place, and one component fewer leaves six of the seven.
    EXPECT_EQ(third->VBComponents()->Item(2)->Name(), "modStart");
    // Saving again after the lines moved changes nothing more.
    Comp(p, "clsItem")->SetName("clsThing");
    p->Save();
    // Builds on the text expected from the save before, so the earlier rename and removal must
    // still be there. The path keeps its spelling in capitals.
    expectedVbp.replace("Class=clsItem; Classes\\CLSITEM.CLS", "Class=clsThing; Classes\\CLSITEM.CLS");
    EXPECT_EQ(ReadBytes(fx.dir + "/Shop.vbp"), expectedVbp);
}

// Given a folder instead of a project file, the loader takes the project's name from the folder,
// even though Shop.vbp lies in it with another name.
TEST(ProjectFiles, LoadsAFolderAsOneProject)
{
    const Fixture fx = WriteProject("FolderShop");
    AcpScope acp(936);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VBA);
    auto p = vbe->LoadProject(fx.dir);
    EXPECT_EQ(p->Name(), "FolderShop");
    // The .bas, .cls, .frm and .ctl files of the folder itself, by file name.
    ASSERT_EQ(p->VBComponents()->Count(), 3);
    // clsItem and deShop are missing because they lie in subfolders, which are not searched; the
    // resource and the text file are not taken either.
    EXPECT_EQ(p->VBComponents()->Item(1)->Name(), "frmMain");
    EXPECT_EQ(p->VBComponents()->Item(2)->Name(), "modMain");
    EXPECT_EQ(p->VBComponents()->Item(3)->Name(), "ucBox");
}

// The extensions are the same as for VB6 classes and forms, but the types must come out as
// Document and MSForm. These files differ from kClass and kForm in content: the class has a
// VB_Base attribute, and the form's Begin line names a class identifier instead of VB.Form.
TEST(ProjectFiles, OfficeModulesGetTheirOwnTypes)
{
    const QString dir = TestDir("VBAProject");
    WriteBytes(dir + "/ThisWorkbook.cls",
               "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
               "Attribute VB_Name = \"ThisWorkbook\"\r\n"
               "Attribute VB_Base = \"0{00020819-0000-0000-C000-000000000046}\"\r\n"
               "Attribute VB_PredeclaredId = True\r\n"
               "Private Sub Workbook_Open()\r\nEnd Sub\r\n");
    WriteBytes(dir + "/UserForm1.frm",
               "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1\r\n"
               "   Caption         =   \"UserForm1\"\r\nEnd\r\n"
               "Attribute VB_Name = \"UserForm1\"\r\nOption Explicit\r\n");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VBA);
    auto p = vbe->LoadProject(dir);
    ASSERT_EQ(p->VBComponents()->Count(), 2);
    EXPECT_EQ(p->VBComponents()->Item("ThisWorkbook")->Type(), vbide::vbext_ct_Document);
    EXPECT_EQ(p->VBComponents()->Item("ThisWorkbook")->CodeModule()->Lines(1, 1), "Private Sub Workbook_Open()");
    EXPECT_EQ(p->VBComponents()->Item("UserForm1")->Type(), vbide::vbext_ct_MSForm);
    EXPECT_EQ(p->VBComponents()->Item("UserForm1")->CodeModule()->Lines(1, 1), "Option Explicit");
}

TEST(ProjectFiles, UnreadableOrBrokenFilesGiveAnErrorNamingTheFile)
{
    const QString dir = TestDir("broken");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    EXPECT_EQ(ErrorOf([&] { vbe->LoadProject(dir + "/Nope.vbp"); }, "Nope.vbp"), 53);

    WriteBytes(dir + "/Missing.vbp", "Name=\"M\"\r\nModule=modGone; modGone.bas\r\n");
    EXPECT_EQ(ErrorOf([&] { vbe->LoadProject(dir + "/Missing.vbp"); }, "modGone.bas"), 53);

    WriteBytes(dir + "/Open.vbp", "Name=\"O\"\r\nClass=clsOpen; clsOpen.cls\r\n");
    WriteBytes(dir + "/clsOpen.cls",
               "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nAttribute VB_Name = \"clsOpen\"\r\n");
    EXPECT_EQ(ErrorOf([&] { vbe->LoadProject(dir + "/Open.vbp"); }, "clsOpen.cls"), 321);

    WriteBytes(dir + "/Binary.vbp", "Name=\"B\"\r\nModule=modBin; modBin.bas\r\n");
    WriteBytes(dir + "/modBin.bas", QByteArray("Attribute VB_Name = \"x\"\r\n\0\0", 27));
    EXPECT_EQ(ErrorOf([&] { vbe->LoadProject(dir + "/Binary.vbp"); }, "modBin.bas"), 321);

    WriteBytes(dir + "/Bad.vbp", "Name=\"B\"\r\nModule modNoEquals\r\n");
    EXPECT_EQ(ErrorOf([&] { vbe->LoadProject(dir + "/Bad.vbp"); }, "Bad.vbp"), 321);

    EXPECT_EQ(vbe->VBProjects()->Count(), 0);
}

TEST(ProjectFiles, SavingToAPlaceThatCannotBeWrittenFailsNamingTheFile)
{
    const QString dir = TestDir("readonly");
    WriteBytes(dir + "/P.vbp", "Name=\"P\"\r\nModule=modA; sub/modA.bas\r\n");
    WriteBytes(dir + "/sub/modA.bas", "Attribute VB_Name = \"modA\"\r\nOption Explicit\r\n");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(dir + "/P.vbp");
    auto a = Comp(p, "modA");
    // The edit is what makes the save write the module at all; unchanged modules are skipped.
    a->Module()->InsertLines(2, "Public X");
    // The folder goes away: the save cannot write its file.
    QDir(dir + "/sub").removeRecursively();
    // A plain file now has the folder's name, so no path below it can be opened or created. Unlike
    // a read-only flag, this does not depend on the rights of the user running the tests.
    WriteBytes(dir + "/sub", "now a file");
    EXPECT_EQ(ErrorOf([&] { p->Save(); }, "modA.bas"), 75);
    // After a failed write the component still counts as changed, so the edit is not taken for
    // saved and a later save can try again.
    EXPECT_FALSE(a->Saved());
}

TEST(ProjectFiles, TheShippedSampleProjectLoadsAndWouldSaveUnchanged)
{
    const QString vbp = SampleProjectPath();
    if (!QFileInfo::exists(vbp))
        GTEST_SKIP() << "no sample project beside the sources";
    AcpScope acp(936);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(vbp);
    EXPECT_FALSE(p->Name().isEmpty());
    ASSERT_GT(p->VBComponents()->Count(), 0);
    for (const auto& c : p->Components()->List()) {
        ASSERT_TRUE(c->File().has_value());
        if (!c->Module())
            continue;
        EXPECT_GT(c->Module()->CountOfLines(), 0) << c->Name().toStdString();
        EXPECT_FALSE(c->Module()->Lines(1, 1).startsWith("Attribute VB_Name")) << c->Name().toStdString();
        // What a save would write is the file as it is.
        EXPECT_EQ(host::ProjectFiles::FileBytes(*c), ReadBytes(c->File()->path)) << c->Name().toStdString();
    }
}
