/*
 * Finds functions of a loaded shared library by name and lists what the library's file exports. An
 * exported symbol's address comes from the dynamic loader; a local function is looked up in the
 * ELF file on disk, and its offset there is added to the address the library was loaded at. Both
 * file readers take the whole file into memory, accept only 64-bit ELF and walk the section
 * headers to a symbol table.
 */
#include "LibrarySymbols.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>

namespace addinstest {

void* ExportedSymbol(const QString& libraryPath, const char* name)
{
    void* handle = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* symbol = dlsym(handle, name);
    // RTLD_NOLOAD still adds a reference, which is given back here; the address stays valid as
    // long as whoever loaded the library keeps it.
    dlclose(handle);
    return symbol;
}

void* FindLocalFunction(const QString& libraryPath, const char* anchorSymbol, const char* mangledName)
{
    void* anchor = ExportedSymbol(libraryPath, anchorSymbol);
    Dl_info info{};
    // dladdr turns the anchor's address into the library's load base, dli_fbase.
    if (!anchor || !dladdr(anchor, &info))
        return nullptr;
    QFile file(libraryPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray image = file.readAll();
    const char* data = image.constData();
    if (image.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr)))
        return nullptr;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(data);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return nullptr;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(data + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_SYMTAB)
            continue;
        // A symbol table's sh_link is the index of the string table that its st_name offsets point
        // into.
        const Elf64_Shdr& names = sections[sections[i].sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(data + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            const char* name = data + names.sh_offset + symbols[s].st_name;
            // An undefined function has the value 0 and would give the load base itself. Otherwise
            // the value is an offset: 0x1200 in a library loaded at 0x7f0000000000 gives
            // 0x7f0000001200.
            if (ELF64_ST_TYPE(symbols[s].st_info) == STT_FUNC && symbols[s].st_value != 0 &&
                std::strcmp(name, mangledName) == 0)
                return static_cast<char*>(info.dli_fbase) + symbols[s].st_value;
        }
    }
    return nullptr;
}

QStringList ExportedNames(const QString& libraryPath)
{
    QStringList names;
    QFile file(libraryPath);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QByteArray image = file.readAll();
    const char* data = image.constData();
    if (image.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr)))
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(data);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(data + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr& strings = sections[sections[i].sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(data + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            const Elf64_Sym& sym = symbols[s];
            const int binding = ELF64_ST_BIND(sym.st_info);
            const int type = ELF64_ST_TYPE(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            // Leaves out symbols without a type, and section and file symbols.
            if (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC && type != STT_TLS)
                continue;
            names << QString::fromLatin1(data + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

}  // namespace addinstest
