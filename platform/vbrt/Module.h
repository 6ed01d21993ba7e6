#pragma once
// "The calling library": the runtime keeps some state per shared library (or per program),
// as VB keeps an App object and a string table in every project it compiles.
//
// How a caller is identified: this header gives every translation unit that includes it an
// anchor object of internal linkage (`ModuleAnchor`). The inline, internal-linkage entry
// points of App.h, MsgBox.h and LoadResString.h pass the address of their own unit's anchor
// to out-of-line functions of the runtime, which ask dladdr() which loaded object holds that
// address. All units of one library share that library's answer, so a library that links
// the runtime sees its own folder, title, version and string table, and another library in
// the same process sees its own.
//
// Call those entry points from code compiled into the library (a .cpp file, or a header
// function of internal linkage). An inline function of external linkage in a header that
// several libraries share may be merged across them by the dynamic linker, unless the
// libraries hide their symbols, and would then answer for another library.
#include <QString>

#include <cstdint>

namespace vb {

namespace {
// The anchor of this translation unit; only its address matters.
[[maybe_unused]] constexpr char ModuleAnchor = 0;
}  // namespace

namespace detail {

// The loaded object (shared library or program) that holds `anchor`.
struct ModuleId {
    const void* base = nullptr;  // load address, the key of the per-library state
    QString filePath;            // canonical path of the library or program file
};

ModuleId ModuleOf(const void* anchor);
// Only the load address of that object (cheaper: no file name is resolved).
const void* ModuleBase(const void* anchor);

}  // namespace detail
}  // namespace vb
