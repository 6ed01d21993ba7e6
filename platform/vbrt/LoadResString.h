#pragma once
// VB's LoadResString: the texts of the calling library's string table.
//
// A library gets its string table from UTF-8 text files, compiled into it by the CMake
// function trovex_string_table(<target> <file>...) (cmake/Trovex.cmake). The file format:
//   - one text per line: the id (decimal, 0 to 65535), one TAB, the text's name, one TAB,
//     the text up to the line end;
//   - the name says the text's role and is a C++ identifier (ASCII letters, digits and _,
//     no keyword); the translations of one text (ids whole thousands apart, the language
//     offset of the caller) share its name, and no other two texts do;
//   - in the text, \t is a TAB, \r a CR, \n an LF, \s a blank (for a blank at the end of a
//     text, which editors like to strip) and \\ a backslash; any other backslash is an
//     error; every other character, blanks included, is kept as it stands;
//   - empty lines and lines whose first character is # are ignored;
//   - an id given twice (in one file or across the files of one target), a missing name, a
//     name that is not an identifier and a name shared other than by translations are errors.
// The build runs the generator trovex_strtable, which checks the files and writes a .cpp
// that holds the texts and registers them, when the library is loaded, under the library's
// load address. trovex_string_names(<target> <header> <file>...) has it write a header that
// declares each name's id (the lowest of its translations) as `strings::<name>`. LoadResString(id) asks, through the anchor of Module.h, for the table of the
// library whose code calls it; an id without a text raises 326 ("Resource with identifier
// 'id' not found").
#include "vbrt/Module.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vb {

namespace detail {

struct StringTableEntry {
    int32_t id;
    const char* utf8;
    int32_t length;  // bytes
};

// `entries` sorted by id, kept alive by the registering library until it unregisters.
void RegisterStringTable(const void* anchor, const StringTableEntry* entries, std::size_t count);
void UnregisterStringTable(const void* anchor, const StringTableEntry* entries);

// The text of `id` in the table of the library that holds `anchor`; raises 326 without one.
QString LoadResString(const void* anchor, int32_t id);
bool HasResString(const void* anchor, int32_t id);

class StringTableRegistrar {
public:
    StringTableRegistrar(const void* anchor, const StringTableEntry* entries, std::size_t count)
        : m_anchor(anchor), m_entries(entries)
    {
        RegisterStringTable(anchor, entries, count);
    }
    ~StringTableRegistrar() { UnregisterStringTable(m_anchor, m_entries); }
    StringTableRegistrar(const StringTableRegistrar&) = delete;
    StringTableRegistrar& operator=(const StringTableRegistrar&) = delete;

private:
    const void* m_anchor;
    const StringTableEntry* m_entries;
};

}  // namespace detail

namespace {
inline QString LoadResString(int32_t id)
{
    return detail::LoadResString(&ModuleAnchor, id);
}
// Whether the calling library's table has a text for `id` (no VB counterpart; for callers
// that must not raise).
inline bool HasResString(int32_t id)
{
    return detail::HasResString(&ModuleAnchor, id);
}
}  // namespace

}  // namespace vb
