#pragma once
// The setting of the search core's tests: a stand-in host with projects made from inline
// text, and the add-in's globals that the match record, the result collection and the
// condition snapshot reach (the host object, the settings, the utilities, the error
// reporter), put back to nothing after every test.
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/Utilities.h"
#include "vbide/CodePane.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "support/AcpScope.h"
#include "support/ErrorOf.h"
#include "win32/Acp.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace searchtest {

using testsupport::AcpScope;
using testsupport::ErrorOf;

// Sets the live condition of the settings object.
inline void SetCondition(const QString& searchText, gsMode mode, gsArea area, gsCommentStat comments = gsIncludeComment,
                         bool matchCase = false, bool wholeWord = false, bool singleLine = false)
{
    GlobalSetting& s = *gobjSetting;
    s.mstrSearchStr = searchText;
    s.menumMode = mode;
    s.menumArea = area;
    s.menumIgnoreComment = comments;
    s.mblnMatchCase = matchCase;
    s.mblnWholeWord = wholeWord;
    s.mblnRegSingleLine = singleLine;
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vbe = host::HostVBE::Create(host::HostFlavour::VB6);
        gobjVBE = vbe;
        gobjUtilities = std::make_shared<Utilities>();
        gobjErrorManager = std::make_shared<ErrorManager>();
        gobjSetting = std::make_shared<GlobalSetting>();
        gobjLanguage()->Language = lngEnglish;
    }

    void TearDown() override
    {
        gobjLanguage()->Language = lngChinese;
        gobjSetting.reset();
        gobjErrorManager.reset();
        gobjUtilities.reset();
        gobjVBE.reset();
        win32::SetACPForTesting(0);
    }

    // A new project (the active one when it is the first) with a standard module.
    std::shared_ptr<host::HostCodeModule> AddModule(const QStringList& lines, const QString& name = "Module1",
                                                    const QString& projectName = "Project1")
    {
        if (!project || project->Name() != projectName)
            project = vbe->AddProject(projectName);
        auto component = project->AddComponent(name, vbide::vbext_ct_StdModule);
        component->Module()->SetLines(lines);
        return component->Module();
    }

    // The live condition of the settings object.
    static void Condition(const QString& searchText, gsMode mode, gsArea area,
                          gsCommentStat comments = gsIncludeComment, bool matchCase = false, bool wholeWord = false,
                          bool singleLine = false)
    {
        SetCondition(searchText, mode, area, comments, matchCase, wholeWord, singleLine);
    }

    static std::shared_ptr<host::HostCodePane> PaneOf(const std::shared_ptr<host::HostCodeModule>& m)
    {
        return std::dynamic_pointer_cast<host::HostCodePane>(m->CodePane());
    }

    // Shows the module's pane (it becomes the active one) with a selection in host columns.
    std::shared_ptr<host::HostCodePane> Select(const std::shared_ptr<host::HostCodeModule>& m, int32_t y1, int32_t x1,
                                               int32_t y2, int32_t x2)
    {
        auto pane = PaneOf(m);
        pane->Show();
        pane->SetSelection(y1, x1, y2, x2);
        return pane;
    }

    std::shared_ptr<host::HostVBE> vbe;
    std::shared_ptr<host::HostVBProject> project;
};

}  // namespace searchtest
