// yield_bench: what one DoEvents costs when nothing is pending, on each of Qt's event
// dispatchers (GLib's and Qt's own Unix one), beside a full pass of the dispatcher (what
// DoEvents did before it learned to skip the poll). Best of several runs.
//   yield_bench            runs itself once per dispatcher and prints both
//   yield_bench --measure  measures on the dispatcher this process got
#include "vbrt/DoEvents.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

template <typename Body>
double NanosecondsPerCall(Body body)
{
    constexpr int calls = 1000000;
    constexpr int runs = 7;
    qint64 best = -1;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n < calls; ++n)
            body();
        const qint64 elapsed = clock.nsecsElapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return static_cast<double>(best) / calls;
}

int Measure(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What the IDE has during a search: a window with a focused edit box and a timer that
    // is running but not due.
    QWidget window;
    QLineEdit edit(&window);
    window.show();
    edit.setFocus();
    QTimer idle;
    idle.start(60000);
    for (int n = 0; n < 1000; ++n)
        vb::DoEvents();

    const double yield = NanosecondsPerCall([] { vb::DoEvents(); });
    const double fullPass = NanosecondsPerCall([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    std::printf("%-28s DoEvents %7.1f ns   full pass %7.1f ns\n",
                QAbstractEventDispatcher::instance()->metaObject()->className(), yield, fullPass);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--measure") == 0)
            return Measure(argc, argv);

    QCoreApplication app(argc, argv);
    std::printf("one DoEvents with nothing pending, best of 7 runs of 1,000,000\n");
    std::fflush(stdout);
    struct Dispatcher {
        const char* name;
        const char* noGlib;  // QT_NO_GLIB: set but empty keeps GLib
    };
    int status = 0;
    for (const Dispatcher& d : {Dispatcher{"GLib", ""}, Dispatcher{"Unix", "1"}}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_NO_GLIB"), QString::fromLatin1(d.noGlib));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure")});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "yield_bench: the %s measure failed\n", d.name);
            status = 1;
        }
    }
    return status;
}
