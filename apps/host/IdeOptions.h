#pragma once
// The IDE's command line: trovex-ide [--host vb6|vba] [--connect ProgID]... [project.vbp|folder]...
#include "host/HostFlavour.h"

#include <QString>
#include <QStringList>

namespace ide {

struct IdeOptions {
    host::HostFlavour flavour = host::HostFlavour::VB6;
    QStringList paths;    // project files or folders to open, in order
    QStringList connect;  // add-ins to connect from the command line (connect mode 3)
    bool help = false;

    // Reads the arguments (without the program's name); false with `error` set when they are
    // wrong.
    static bool Parse(const QStringList& arguments, IdeOptions& options, QString& error);
    static QString Usage();
};

}  // namespace ide
