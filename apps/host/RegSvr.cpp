/*
 * Reads the command line, makes one register or unregister call, and turns the outcome into an
 * exit code and a message. Run prints nothing: it returns at the first bad argument, before a
 * library is touched, and leaves the showing to its caller.
 */
#include "apps/host/RegSvr.h"

#include "com/Activation.h"

#include <QFileInfo>

namespace ide {

RegSvr::Result RegSvr::Run(const QStringList& arguments)
{
    Result r;
    bool unregister = false;
    QString library;
    for (const QString& a : arguments) {
        const QString flag = a.toLower();
        if (flag == QLatin1String("/u") || flag == QLatin1String("-u") || flag == QLatin1String("--unregister")) {
            unregister = true;
        } else if (flag == QLatin1String("/s") || flag == QLatin1String("-s") || flag == QLatin1String("--silent")) {
            // Takes effect as it is read: "/s -x" returns its error with silent set, "-x /s"
            // without.
            r.silent = true;
        } else if (flag.startsWith(u'-') && flag.size() > 1) {
            // Only a dash marks an unknown flag. An unknown argument with a slash falls through as
            // the library, because an absolute path such as /usr/lib/a.so starts that way.
            r.exitCode = 1;
            r.message = QStringLiteral("Unrecognized flag: %1\n\n%2").arg(a, Usage());
            return r;
        } else if (library.isEmpty()) {
            library = a;
        } else {
            r.exitCode = 1;
            r.message = QStringLiteral("Only one library can be given (%1, %2).\n\n%3").arg(library, a, Usage());
            return r;
        }
    }
    if (library.isEmpty()) {
        r.exitCode = 1;
        r.message = Usage();
        return r;
    }
    // A relative name is resolved against the current directory; the messages keep the spelling
    // the user gave.
    const QString path = QFileInfo(library).absoluteFilePath();
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    QString why;
    const com::HRESULT hr = unregister ? com::UnregisterServer(path, &why) : com::RegisterServer(path, &why);
    if (com::Succeeded(hr)) {
        r.exitCode = 0;
        r.message = QStringLiteral("%1 in %2 succeeded.").arg(QString::fromLatin1(entry), library);
        return r;
    }
    // The library missing, unloadable or without the entry point gives E_FAIL with a reason
    // that names the library; a failing entry point gives its own code.
    const bool notCalled = hr == com::E_FAIL && !why.contains(QString::fromLatin1(entry) + QStringLiteral(" of "));
    // An E_FAIL whose reason contains "DllRegisterServer of " counts as a call that was made and
    // failed, so it gives 5 and not 3. The cast to unsigned makes a negative code print as eight
    // hex digits, such as 80004005.
    r.exitCode = notCalled ? 3 : 5;
    r.message = notCalled ? QStringLiteral("The module \"%1\" failed to load or has no %2: %3.")
                                .arg(library, QString::fromLatin1(entry), why)
                          : QStringLiteral(
                                "The module \"%1\" was loaded but the call to %2 failed with error code "
                                "0x%3.")
                                .arg(library, QString::fromLatin1(entry))
                                .arg(static_cast<uint32_t>(hr), 8, 16, QChar(u'0'));
    return r;
}

QString RegSvr::Usage()
{
    return QStringLiteral(
        "Usage: trovex-regsvr [/u] [/s] <library>\n"
        "  registers an in-process server library by calling its DllRegisterServer\n"
        "  /u  unregisters it instead (DllUnregisterServer)\n"
        "  /s  silent: prints nothing on success\n");
}

}  // namespace ide
