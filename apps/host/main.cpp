// trovex-ide: the stand-in VB6 IDE or VBA editor.
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "vbrt/DoEvents.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // The command line is read before the display is opened, so that --help and mistakes
    // are answered without one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    ide::IdeOptions options;
    QString error;
    if (!ide::IdeOptions::Parse(arguments, options, error)) {
        std::fprintf(stderr, "trovex-ide: %s\n\n%s", qPrintable(error), qPrintable(ide::IdeOptions::Usage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(ide::IdeOptions::Usage()), stdout);
        return 0;
    }
    vb::UseUnixEventDispatcher();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Trovex IDE"));
    app.setQuitOnLastWindowClosed(false);
    ide::Ide ide(options.flavour);
    QObject::connect(&ide.Frame(), &ide::MainFrame::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    ide.Start(options);
    return app.exec();
}
