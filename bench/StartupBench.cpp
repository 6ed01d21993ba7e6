#include "StartupBench.h"

#include "apps/host/AddinLoader.h"
#include "apps/host/Ide.h"
#include "apps/host/MainFrame.h"
#include "com/Activation.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "vbrt/MsgBoxSeam.h"
#include "vbrt/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString kProgId = QStringLiteral("TrovexForVB6.Connect");
const QString kResultWindow = QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}");

double Milliseconds(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// What a connection leaves when it is ready: the add-in's button last on the "Add-Ins" bar,
// its result tool window, no message box.
bool Ready(host::HostVBE& vbe, int buttonsBefore)
{
    auto bar = vbe.Bars()->Find(QStringLiteral("Add-Ins"));
    if (!bar || static_cast<int>(bar->ControlList()->List().size()) != buttonsBefore + 1)
        return false;
    bool window = false;
    for (const auto& w : vbe.WindowList()->List())
        window = window || w->GuidPosition() == kResultWindow;
    return window && vb::MsgBoxSeam::Shown().empty();
}

}  // namespace

void StartupScenario(const char* library, const QString& folder, int repeat)
{
    repeat = std::max(repeat, 3);
    vb::MsgBoxSeam::Activate();
    const QString copy = folder + QStringLiteral("/") + QFileInfo(QString::fromUtf8(library)).fileName();
    QFile::remove(copy);
    QString why;
    if (!QFile::copy(QString::fromUtf8(library), copy) || com::RegisterServer(copy, &why) != com::S_OK) {
        std::printf("\nstart-up: the add-in could not be registered: %s\n", qPrintable(why));
        return;
    }
    // No update check: a connection would otherwise start a request when one is due.
    vb::SaveSetting(QStringLiteral("Trovex插件"), QStringLiteral("Settings"), QStringLiteral("UpdateInterval"),
                    QStringLiteral("4"));

    double first = -1, bestConnect = 1e300, bestDisconnect = 1e300, bestTurn = 1e300;
    bool allReady = true;
    {
        ide::Ide ide(host::HostFlavour::VB6);
        ide.Frame().resize(1000, 700);
        ide.Frame().show();
        QCoreApplication::processEvents();
        auto bar = ide.Vbe()->Bars()->Find(QStringLiteral("Add-Ins"));
        const int buttons = bar ? static_cast<int>(bar->ControlList()->List().size()) : 0;
        for (int r = 0; r < repeat; ++r) {
            QElapsedTimer t;
            t.start();
            const bool connected = ide.Loader().Connect(kProgId, vbide::ext_cm_AfterStartup);
            const double connect = Milliseconds(t);
            allReady = allReady && connected && Ready(*ide.Vbe(), buttons);
            // The host's message loop takes its turn before the user does anything.
            t.start();
            QCoreApplication::processEvents();
            bestTurn = std::min(bestTurn, Milliseconds(t));
            t.start();
            ide.Loader().Disconnect(kProgId, vbide::ext_dm_UserClosed);
            const double disconnect = Milliseconds(t);
            QCoreApplication::processEvents();
            if (r == 0)
                first = connect;
            else
                bestConnect = std::min(bestConnect, connect);
            bestDisconnect = std::min(bestDisconnect, disconnect);
        }
    }
    com::UnregisterServer(copy, &why);

    std::printf("\nstart-up (the VB6 add-in connected from the Add-In Manager of the stand-in IDE, %d runs)\n", repeat);
    std::printf(
        "  connection %.2f ms (best of the later runs; the first, which loads the library, %.2f ms), "
        "disconnection %.2f ms (best); the message loop's turn after a connection %.2f ms (best)\n",
        bestConnect, first, bestDisconnect, bestTurn);
    if (!allReady)
        std::printf("  FAILED: a connection did not leave the button, the result window or no message box\n");
    std::fflush(stdout);
    vb::MsgBoxSeam::Reset();
}
