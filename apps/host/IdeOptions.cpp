/*
 * Reads the arguments in one pass from left to right and stops at the first wrong one with a
 * message. An option's value may follow an equals sign or be the next argument; the local value
 * function hides the difference from the branches. What is neither an option nor help is taken as
 * a path.
 */
#include "apps/host/IdeOptions.h"

namespace ide {

bool IdeOptions::Parse(const QStringList& arguments, IdeOptions& options, QString& error)
{
    // Clears what an earlier parse left. After a failure the options hold what was read up to
    // then.
    options = IdeOptions();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString& out) {
            const qsizetype eq = a.indexOf(u'=');
            if (eq > 0) {
                out = a.mid(eq + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            // Moves the loop's own index, so the value is not read again as a path. The next
            // argument is taken whatever it looks like: "--host --help" gives the value "--help".
            out = arguments[++i];
            return true;
        };
        // Cut at the first equals sign: "--connect=A=B" has the name "--connect" and the value
        // "A=B".
        const QString name = a.section(u'=', 0, 0);
        if (name == QLatin1String("--host")) {
            QString v;
            if (!value(v))
                return false;
            if (v.compare(QLatin1String("vb6"), Qt::CaseInsensitive) == 0)
                options.flavour = host::HostFlavour::VB6;
            else if (v.compare(QLatin1String("vba"), Qt::CaseInsensitive) == 0)
                options.flavour = host::HostFlavour::VBA;
            else {
                error = QStringLiteral("--host takes vb6 or vba, not \"%1\"").arg(v);
                return false;
            }
        } else if (name == QLatin1String("--connect")) {
            QString v;
            if (!value(v))
                return false;
            if (v.isEmpty()) {
                error = QStringLiteral("--connect needs the class name of an add-in");
                return false;
            }
            options.connect.push_back(v);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Reading goes on, so a wrong argument after it still fails the parse.
            options.help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            options.paths.push_back(a);
        }
    }
    return true;
}

QString IdeOptions::Usage()
{
    return QStringLiteral(
        "Usage: trovex-ide [--host vb6|vba] [--connect ProgID]... [project.vbp | folder]...\n"
        "  --host vb6|vba     the IDE to be: the VB6 IDE (default) or the VBA editor\n"
        "  --connect ProgID   connect that add-in from the command line\n"
        "  project.vbp|folder projects to open: a project file, or a folder of .bas/.cls/.frm/.ctl files\n");
}

}  // namespace ide
