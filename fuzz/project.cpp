// The VB project loader on any bytes: a project file (.vbp) naming a module, or one module
// file of each kind, with or without its header blocks, under code pages 936 and 1252. What
// loads must save back byte for byte.
// Input: flags (bit 0 code page 936 instead of 1252, bits 1-3 the kind of the file: project,
// .bas, .cls, .frm, .ctl, .dsr, .pag, .dob), the module file Module1.bas that a project file
// may name, then the file itself (NULs included).
#include "FuzzSupport.h"

#include "host/HostFlavour.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/ProjectFiles.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void Expect(const QByteArray& got, const QByteArray& want, const QString& what)
{
    if (got != want) {
        qsizetype at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at])
            ++at;
        std::fprintf(stderr, "%s does not save back as it was read, from byte %lld:\nread:  %s\nsaved: %s\n",
                     qPrintable(what), static_cast<long long>(at), want.mid(at, 40).toHex(' ').constData(),
                     got.mid(at, 40).toHex(' ').constData());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString dir = fuzz::Setup() + "/project";
    QDir().mkpath(dir);
    const fuzz::Input in(data, size, 2);
    win32::SetACPForTesting(in.Flag(0) ? 936 : 1252);
    static const char* const extensions[] = {"vbp", "bas", "cls", "frm", "ctl", "dsr", "pag", "dob"};
    static const vbide::vbext_ComponentType types[] = {vbide::vbext_ct_StdModule,   vbide::vbext_ct_StdModule,
                                                       vbide::vbext_ct_ClassModule, vbide::vbext_ct_VBForm,
                                                       vbide::vbext_ct_UserControl, vbide::vbext_ct_ActiveXDesigner,
                                                       vbide::vbext_ct_PropPage,    vbide::vbext_ct_DocObject};
    const int kind = (in.flags >> 1) & 7;
    const QString module = dir + "/Module1.bas";
    const QString path = dir + "/Fuzz." + extensions[kind];
    Write(module, in.parts[0]);
    Write(path, in.parts[1]);

    static const auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    try {
        if (kind == 0) {
            const auto project = host::ProjectFiles::Load(vbe, path);
            for (const auto& c : project->Components()->List())
                c->SetDirty(true);
            project->Save();
            host::ProjectFiles::SaveProjectFile(*project);
            Expect(Read(path), in.parts[1], "the project file");
            Expect(Read(module), in.parts[0], "a module the project file names");
        } else {
            static const auto project = vbe->AddProject("Fuzz");
            const auto component = host::ProjectFiles::LoadComponent(project, path, types[kind]);
            project->RemoveComponent(component);
            Expect(host::ProjectFiles::FileBytes(*component), in.parts[1], "a module file");
            component->SetDirty(true);
            host::ProjectFiles::SaveComponent(*component);
            Expect(Read(path), in.parts[1], "a module file");
        }
    } catch (const vb::Error&) {
    }
    return 0;
}
