#pragma once
// Result pages in the stand-in host with the add-in connected: the result document, its tool
// window, the page manager and the settings come from the real start-up; pages are made by the
// page manager (their Setup builds them for a new tab of the document's tab control), and
// searches run through a page's task on modules made from inline text.
#include "support/Screenshots.h"
#include "addin/AddinFixture.h"
#include "search/SearchFixture.h"

#include "core/addin/Globals.h"
#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/IResultListDoc.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/DTabs.h"
#include "forms/Label.h"
#include "forms/OwnerDrawComboList.h"
#include "forms/PictureBox.h"
#include "forms/vbalDTabControl.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <memory>
#include <vector>

namespace pagetest {

class PageTest : public addintest::AddinTest {
protected:
    void SetUp() override
    {
        AddinTest::SetUp();
        ConnectAddin();
        gobjLanguage()->Language = lngEnglish;
        project = vbe->AddProject(QStringLiteral("Project1"));
    }

    void TearDown() override
    {
        pages.clear();
        project.reset();
        AddinTest::TearDown();
    }

    ResultDialog& Document() const { return *std::dynamic_pointer_cast<ResultDialog>(gobjResultDoc); }

    // A new page of the page manager, its tab selected; the add-in's shut-down removes it.
    std::shared_ptr<Page> NewPage(const QString& key = QStringLiteral("Search1"))
    {
        auto page = gobjPageManager->Add(key, true);
        pages.push_back(page);
        return page;
    }

    std::shared_ptr<host::HostCodeModule> AddModule(const QString& name, const QStringList& lines)
    {
        auto component = project->AddComponent(name, vbide::vbext_ct_StdModule);
        component->Module()->SetLines(lines);
        return component->Module();
    }

    // A new search (task type 1) of the text in the current project, from the module's pane.
    static void Search(Page& page, const std::shared_ptr<host::HostCodeModule>& from, const QString& text,
                       gsMode mode = gsCommon)
    {
        auto pane = std::dynamic_pointer_cast<host::HostCodePane>(from->CodePane());
        pane->Show();
        pane->SetSelection(1, 1, 1, 1);
        searchtest::SetCondition(text, mode, gsCurProject);
        page.mobjTask->Run(ttSearch);
    }

    // The list's lines, in order.
    static QStringList Lines(Page& page)
    {
        QStringList lines;
        for (int32_t i = 0; i < page.mlstResultList->ListCount(); ++i)
            lines << page.mlstResultList->List(i);
        return lines;
    }

    std::shared_ptr<host::HostVBProject> project;
    std::vector<std::shared_ptr<Page>> pages;
};

}  // namespace pagetest
