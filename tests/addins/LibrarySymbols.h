#pragma once
// What a test needs to look inside a loaded library that exports nothing but its entry
// points: the address of one of its own functions, from the library file's full symbol table
// (the one the linker keeps for debugging, not the dynamic one), and the library's anchor for
// the runtime's per-library answers (App, string table).
#include <QString>
#include <QStringList>

namespace addinstest {

// The address of the function `mangledName` inside the loaded library `libraryPath`, whose
// entry point `anchorSymbol` gives its load address; nullptr when the file has no such symbol.
void* FindLocalFunction(const QString& libraryPath, const char* anchorSymbol, const char* mangledName);

// The address of an exported symbol of the loaded library (dlopen of a library already
// loaded), nullptr when it is not loaded.
void* ExportedSymbol(const QString& libraryPath, const char* name);

// The functions and data the library file exports (its dynamic symbol table's defined
// global and weak symbols), in table order.
QStringList ExportedNames(const QString& libraryPath);

}  // namespace addinstest
