#include "vbrt/Module.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace vb::detail {
namespace {

// Whether `address` lies in the main program (the first object dl_iterate_phdr lists).
// dladdr() names the main program by argv[0] or not at all, so it is recognised this way.
bool InMainProgram(const void* address)
{
    struct Query {
        uintptr_t address;
        bool inMain = false;
    } query{reinterpret_cast<uintptr_t>(address)};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* q = static_cast<Query*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD)
                    continue;
                uintptr_t start = info->dlpi_addr + ph.p_vaddr;
                if (q->address >= start && q->address < start + ph.p_memsz)
                    q->inMain = true;
            }
            return 1;  // the first entry is the main program: stop after it
        },
        &query);
    return query.inMain;
}

QString Canonical(const QString& path)
{
    QFileInfo fi(path);
    QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

}  // namespace

ModuleId ModuleOf(const void* anchor)
{
    ModuleId id;
    Dl_info info{};
    if (anchor && dladdr(anchor, &info) != 0) {
        id.base = info.dli_fbase;
        if (!InMainProgram(anchor) && info.dli_fname && *info.dli_fname) {
            id.filePath = Canonical(QString::fromLocal8Bit(info.dli_fname));
            return id;
        }
    }
    id.filePath = Canonical(QStringLiteral("/proc/self/exe"));
    return id;
}

const void* ModuleBase(const void* anchor)
{
    Dl_info info{};
    if (anchor && dladdr(anchor, &info) != 0)
        return info.dli_fbase;
    return nullptr;
}

}  // namespace vb::detail
