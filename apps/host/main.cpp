// trovex-ide: the stand-in VB6 IDE or VBA editor.
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Trovex IDE"));
    app.setQuitOnLastWindowClosed(false);
    ide::IdeOptions options;
    QString error;
    if (!ide::IdeOptions::Parse(app.arguments().mid(1), options, error)) {
        std::fprintf(stderr, "trovex-ide: %s\n\n%s", qPrintable(error), qPrintable(ide::IdeOptions::Usage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(ide::IdeOptions::Usage()), stdout);
        return 0;
    }
    ide::Ide ide(options.flavour);
    QObject::connect(&ide.Frame(), &ide::MainFrame::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
    ide.Start(options);
    return app.exec();
}
