// The search dialog as a window: shown by ShowEx, only hidden by its close box, unloaded by
// the program, one of the add-in's loaded windows.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "forms/Constants.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(frmSearchDialogTest, ShowExShowsTheOneInstanceAndTheCloseBoxOnlyHidesIt)
{
    coretest::UseLanguage(1);
    auto& dialog = frmSearchDialog::Instance();
    EXPECT_EQ(&dialog, &frmSearchDialog::Instance());
    dialog.ShowEx();
    ASSERT_TRUE(dialog.IsLoaded());
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Trovex"));
    const auto forms = Globals::LoadedForms();
    EXPECT_NE(std::find(forms.begin(), forms.end(), &dialog), forms.end());

    EXPECT_FALSE(dialog.UnloadForm(vb::forms::vbFormControlMenu));
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.Visible());

    dialog.ShowEx();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_TRUE(dialog.UnloadForm(vb::forms::vbFormCode));
    EXPECT_FALSE(dialog.IsLoaded());
    coretest::UseLanguage(0);
}
