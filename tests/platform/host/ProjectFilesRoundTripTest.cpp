// Module and project files of any bytes: what loads saves back as it was read, and a rename
// changes only the name.
#include "HostTestSupport.h"

#include "host/HostVBComponents.h"
#include "host/ProjectFiles.h"

using namespace hosttest;

namespace {

struct RoundTrip {
    const char* name;
    unsigned codePage;
    const char* extension;
    QByteArray bytes;
};

std::shared_ptr<host::HostVBComponent> Comp(const std::shared_ptr<host::HostVBProject>& p, const QString& name)
{
    return std::static_pointer_cast<host::HostVBComponent>(p->VBComponents()->Item(name));
}

}  // namespace

TEST(ProjectFilesRoundTrip, ModulesSaveBackByteForByte)
{
    const std::vector<RoundTrip> cases{
        // Bytes that are no character of the code page: a lone lead byte, 0xFF, a lead byte
        // before the line break.
        {"undecodable 936", 936, "bas",
         QByteArray("Attribute VB_Name = \"m\"\r\n' \xff\xff x\r\nDim s As String ' \xd6\r\nSub A()\r\nEnd Sub\r\n")},
        {"undecodable in a procedure's attribute", 936, "bas",
         QByteArray("Attribute VB_Name = \"m\"\r\nSub A()\r\nAttribute A.VB_Description = \"\xff\"\r\nEnd Sub\r\n")},
        {"undecodable lines that read as others do", 936, "bas", QByteArray("' ?\r\n' \x81\r\n' \xff\r\n' ?\r\n")},
        {"unassigned 1252", 1252, "cls", QByteArray("Attribute VB_Name = \"c\"\n' \x81\x8d\x8f\x90\x9d \xe9\n")},
        // A variable's attribute after a line whose text comes earlier too stays where it was.
        {"repeated anchor", 1252, "bas",
         QByteArray(
             "Dim x As Long\r\nSub A()\r\nEnd Sub\r\nDim x As Long\r\nAttribute x.VB_VarDescription = \"d\"\r\n")},
        // Two procedures of one name: each keeps its own attributes.
        {"repeated procedure", 1252, "cls",
         QByteArray("Attribute VB_Name = \"c\"\r\nProperty Get V()\r\nEnd Property\r\nProperty Get V()\r\n"
                    "Attribute V.VB_UserMemId = 0\r\nEnd Property\r\n")},
        // An empty VB_Name: the component takes the file's name, the header stays.
        {"empty name", 1252, "cls", QByteArray("Attribute VB_Name = \"\"\r\nOption Explicit\r\n")},
        // A VB_Name inside a BEGIN block is not the component's name and stays as it is.
        {"name inside a block", 1252, "frm",
         QByteArray("VERSION 5.00\r\nBegin VB.Form f\r\n   Tag = \"Attribute VB_Name = \"\"x\"\"\"\r\nEnd\r\n"
                    "Attribute VB_Name = \"frmReal\"\r\nOption Explicit\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcpScope acp(c.codePage);
        const QString path = TestDir("roundtrip") + "/Module." + c.extension;
        WriteBytes(path, c.bytes);
        auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
        auto p = vbe->AddProject("P");
        auto comp = host::ProjectFiles::LoadComponent(p, path, vbide::vbext_ct_StdModule);
        comp->SetDirty(true);
        host::ProjectFiles::SaveComponent(*comp);
        EXPECT_EQ(ReadBytes(path).toHex(' '), c.bytes.toHex(' '));
    }
}

TEST(ProjectFilesRoundTrip, ARenameChangesOnlyTheNameInTheHeader)
{
    AcpScope acp(936);
    const QString path = TestDir("rename") + "/Module.bas";
    const QByteArray bytes(
        "Attribute VB_Name = \"mOld\"\r\nAttribute VB_Description = \"\xff\"\r\nOption Explicit\r\n");
    WriteBytes(path, bytes);
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->AddProject("P");
    auto comp = host::ProjectFiles::LoadComponent(p, path, vbide::vbext_ct_StdModule);
    EXPECT_EQ(comp->Name(), "mOld");
    comp->SetName(QString::fromUtf8("m新"));
    host::ProjectFiles::SaveComponent(*comp);
    QByteArray expected = bytes;
    expected.replace("mOld", "m\xd0\xc2");
    EXPECT_EQ(ReadBytes(path).toHex(' '), expected.toHex(' '));
}

TEST(ProjectFilesRoundTrip, AProjectFileIsRewrittenOnlyForARename)
{
    AcpScope acp(1252);
    const QString dir = TestDir("entryname");
    // The module calls itself otherwise than the project file's entry does.
    const QByteArray vbp("Type=Exe\r\nModule=Entry; Module1.bas\r\nName=\"P\"\r\n");
    WriteBytes(dir + "/P.vbp", vbp);
    WriteBytes(dir + "/Module1.bas", "Attribute VB_Name = \"Inner\"\r\nOption Explicit\r\n");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto p = vbe->LoadProject(dir + "/P.vbp");
    auto comp = Comp(p, "Inner");
    comp->SetDirty(true);
    p->Save();
    EXPECT_EQ(ReadBytes(dir + "/P.vbp"), vbp);
    // Renamed, the entry carries the new name; renamed back, the name it had.
    comp->SetName("Second");
    p->Save();
    EXPECT_EQ(ReadBytes(dir + "/P.vbp"), QByteArray("Type=Exe\r\nModule=Second; Module1.bas\r\nName=\"P\"\r\n"));
    comp->SetName("Inner");
    p->Save();
    EXPECT_EQ(ReadBytes(dir + "/P.vbp"), QByteArray("Type=Exe\r\nModule=Inner; Module1.bas\r\nName=\"P\"\r\n"));
}
