// trovex-regsvr: registers or unregisters a library, like regsvr32.
#include "apps/host/RegSvr.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ide::RegSvr::Result r = ide::RegSvr::Run(app.arguments().mid(1));
    // A failure is printed to stderr even when silent is set; silent drops only the success
    // message, and the exit code is returned either way.
    if (r.exitCode != 0)
        std::fprintf(stderr, "trovex-regsvr: %s\n", qPrintable(r.message));
    else if (!r.silent)
        std::printf("%s\n", qPrintable(r.message));
    return r.exitCode;
}
