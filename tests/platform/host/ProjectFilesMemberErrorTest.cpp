// A project whose members cannot all be loaded: the ones that load are opened, the others are
// named, and the project file keeps their lines when it is written again.
#include "HostTestSupport.h"

#include "host/HostVBComponents.h"
#include "host/HostVBProjects.h"
#include "host/ProjectFiles.h"

using namespace hosttest;

namespace {

// Every kind of member that cannot be loaded, between two that can.
const char* kVbp =
    "Type=Exe\r\n"
    "Module=modGood; modGood.bas\r\n"
    "Module=modGone; modGone.bas\r\n"
    "Class=clsBinary; clsBinary.cls\r\n"
    "Module=modFolder; modFolder.bas\r\n"
    "Form=frmBroken.frm\r\n"
    "Class=clsGood; clsGood.cls\r\n"
    "ResFile32=\"Gone.res\"\r\n"
    "Name=\"Partial\"\r\n";

const QStringList kNotLoaded = {"modGone.bas", "clsBinary.cls", "modFolder.bas", "frmBroken.frm", "Gone.res"};

QString WritePartialProject(const QString& name)
{
    const QString dir = TestDir(name);
    WriteBytes(dir + "/Partial.vbp", kVbp);
    WriteBytes(dir + "/modGood.bas", "Attribute VB_Name = \"modGood\"\r\nPublic Sub A()\r\nEnd Sub\r\n");
    WriteBytes(dir + "/clsGood.cls",
               "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\nAttribute VB_Name = \"clsGood\"\r\n"
               "Option Explicit\r\n");
    WriteBytes(dir + "/clsBinary.cls", QByteArray("MZ\x90\0\x03\0\0\0\x04\0", 10));
    QDir().mkpath(dir + "/modFolder.bas");  // a folder where the file should be: it cannot be read
    WriteBytes(dir + "/frmBroken.frm", "VERSION 5.00\r\nBegin VB.Form frmBroken\r\n   Caption = \"x\"\r\n");
    return dir;
}

}  // namespace

TEST(ProjectFilesMemberErrors, TheMembersThatLoadOpenAndTheOthersAreNamed)
{
    const QString dir = WritePartialProject("partial");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    QStringList told;
    std::vector<int32_t> numbers;
    auto p = vbe->LoadProject(dir + "/Partial.vbp", [&](const vb::Error& e) {
        told << e.Description();
        numbers.push_back(e.Number());
        return true;
    });
    ASSERT_TRUE(p);
    EXPECT_EQ(vbe->VBProjects()->Count(), 1);
    EXPECT_EQ(p->Name(), "Partial");
    ASSERT_EQ(p->VBComponents()->Count(), 2);
    EXPECT_EQ(p->VBComponents()->Item(1)->Name(), "modGood");
    EXPECT_EQ(p->VBComponents()->Item(2)->Name(), "clsGood");
    EXPECT_EQ(p->VBComponents()->Item("modGood")->CodeModule()->Lines(1, 1), "Public Sub A()");

    // One question per member left out, in the project file's order, each naming its file.
    ASSERT_EQ(told.size(), kNotLoaded.size()) << told.join('\n').toStdString();
    for (int i = 0; i < kNotLoaded.size(); ++i)
        EXPECT_TRUE(told[i].contains(kNotLoaded[i])) << told[i].toStdString();
    EXPECT_EQ(numbers, (std::vector<int32_t>{53, 321, 75, 321, 53}));

    // Saving after a rename writes the project file again: the renamed entry changes, the
    // lines of the members left out are there as they were.
    p->VBComponents()->Item("modGood")->SetName("modBetter");
    p->Save();
    QByteArray expected = kVbp;
    expected.replace("Module=modGood; modGood.bas", "Module=modBetter; modGood.bas");
    EXPECT_EQ(ReadBytes(dir + "/Partial.vbp"), expected);
    EXPECT_FALSE(QFileInfo::exists(dir + "/modGone.bas"));
    EXPECT_EQ(ReadBytes(dir + "/clsBinary.cls"), QByteArray("MZ\x90\0\x03\0\0\0\x04\0", 10));

    // Taking a loaded member out drops only its own line.
    p->RemoveComponent(std::static_pointer_cast<host::HostVBComponent>(p->VBComponents()->Item("clsGood")));
    p->Save();
    expected.replace("Class=clsGood; clsGood.cls\r\n", "");
    EXPECT_EQ(ReadBytes(dir + "/Partial.vbp"), expected);
}

TEST(ProjectFilesMemberErrors, DecliningStopsTheLoadWithThatError)
{
    const QString dir = WritePartialProject("declined");
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    int asked = 0;
    const int32_t number = ErrorOf(
        [&] {
            vbe->LoadProject(dir + "/Partial.vbp", [&](const vb::Error&) {
                ++asked;
                return asked < 2;  // goes on past the first, stops at the second
            });
        },
        "clsBinary.cls");
    EXPECT_EQ(number, 321);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(vbe->VBProjects()->Count(), 0);
    EXPECT_EQ(ReadBytes(dir + "/Partial.vbp"), QByteArray(kVbp));
}

TEST(ProjectFilesMemberErrors, AFolderOpensWithoutTheModulesThatAreNotText)
{
    const QString dir = TestDir("partialfolder");
    WriteBytes(dir + "/modA.bas", "Attribute VB_Name = \"modA\"\r\nPublic X\r\n");
    WriteBytes(dir + "/modB.bas", QByteArray("\xff\xfe\0\0\0\0", 6));
    auto vbe = host::HostVBE::Create(host::HostFlavour::VBA);
    QStringList told;
    auto p = vbe->LoadProject(dir, [&](const vb::Error& e) {
        told << e.Description();
        return true;
    });
    ASSERT_EQ(p->VBComponents()->Count(), 1);
    EXPECT_EQ(p->VBComponents()->Item(1)->Name(), "modA");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("modB.bas")) << told[0].toStdString();
}
