#pragma once
// The update check against a real HTTP server on 127.0.0.1: "config.ini" points the update
// page at it, message boxes and the browser go through their seams, and the manual check's
// modal progress window runs the message loop until it closes.
#include "CoreTest.h"
#include "TestHttpServer.h"

#include "core/addin/Globals.h"
#include "core/settings/IniFile.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "ui/dialogs/Updater.h"

#include "browser/BrowserSeam.h"
#include "forms/Form.h"
#include "vbrt/Clock.h"
#include "vbrt/MsgBox.h"
#include "vbrt/MsgBoxSeam.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <memory>

namespace updatetest {

inline const QByteArray UpdatePath = "/trovex/version.txt";

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coretest::UseLanguage(1);
        vb::MsgBoxSeam::Activate();
        browser::BrowserSeam::Activate();
        gobjErrorManager = std::make_shared<ErrorManager>();
        gobjUpdater = std::make_shared<Updater>();
        PointUpdatePageAt(server.Url(QString::fromLatin1(UpdatePath)));
        taskDone = gobjUpdater->TaskDone.Connect([this] { ++taskDoneCount; });
        onError = gobjUpdater->OnError.Connect(
            [this](int32_t number, QString text) { errors << QStringLiteral("%1 %2").arg(number).arg(text); });
    }
    void TearDown() override
    {
        vb::forms::SetModalHook({});
        taskDone.Disconnect();
        onError.Disconnect();
        gobjUpdater.reset();
        gobjErrorManager.reset();
        vb::SetClockForTesting({});
        vb::MsgBoxSeam::Reset();
        browser::BrowserSeam::Reset();
        QFile::remove(coretest::ConfigFile());
        coretest::UseLanguage(0);
    }

    static void PointUpdatePageAt(const QString& url)
    {
        IniFile ini;
        ini.SetINIFileName(coretest::ConfigFile());
        ini.WriteIniKey(WebAddresses::Section, QStringLiteral("UpdatePage"), url);
    }

    void Answer(int status, const QByteArray& reason, const QByteArray& body)
    {
        server.Route(UpdatePath, status, reason, {"Content-Type: text/plain; charset=utf-8"}, body);
    }

    // The manual check, its progress window answered by the message loop until it closes.
    void CheckManually()
    {
        vb::forms::SetModalHook([](vb::forms::Form& form) {
            if (!WaitUntil([&] { return !form.IsLoaded(); })) {
                ADD_FAILURE() << "the progress window did not close";
                form.UnloadForm(vb::forms::vbFormControlMenu);
            }
        });
        gobjUpdater->CheckUpdate();
    }

    // The automatic check at every start, until the answer has been handled.
    void CheckAutomatically(int32_t sensitivity)
    {
        gobjUpdater->menumUpdateInterval = updEveryStart;
        gobjUpdater->menumSensibility = sensitivity;
        const int done = taskDoneCount;
        const auto failed = errors.size();
        gobjUpdater->ScheduleUpdate();
        ASSERT_TRUE(WaitUntil([&] { return taskDoneCount > done || errors.size() > failed; }));
    }

    static QStringList Boxes()
    {
        QStringList boxes;
        for (const auto& b : vb::MsgBoxSeam::Shown())
            boxes << QStringLiteral("%1|%2|%3").arg(b.title).arg(b.buttons).arg(b.prompt);
        return boxes;
    }
    static QStringList Opened()
    {
        QStringList opened;
        for (const QUrl& u : browser::BrowserSeam::Opened())
            opened << u.toString();
        return opened;
    }

    TestHttpServer server;
    int taskDoneCount = 0;
    QStringList errors;
    vb::Connection taskDone;
    vb::Connection onError;
};

}  // namespace updatetest
