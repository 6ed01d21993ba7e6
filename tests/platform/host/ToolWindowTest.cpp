// Tool windows whose document the add-in's class factory makes.
#include "HostTestSupport.h"

#include "vbide/AddIn.h"
#include "vbide/Windows.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"

using namespace hosttest;

namespace {

// Stands in for the add-in's document class and remembers the class name it was made for, so the
// test can tell that the object it gets back is the factory's.
struct ResultDocument {
    QString made;
};

}  // namespace

TEST(ToolWindow, CreatedHiddenWithTheDocumentOfTheFactory)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VBA);
    auto addIn = vbe->AddinList()->Add("TrovexForVBA.Connect", "Trovex");
    std::vector<QString> asked;
    std::shared_ptr<vbide::AddIn> askedFor;
    QWidget view;
    // The factory notes who asked and for what, and answers for one class name only; for any other
    // it returns an empty document. The widget lives on the stack, so the host must not delete it.
    vbe->SetDocumentFactory([&](const std::shared_ptr<vbide::AddIn>& a, const QString& progId) {
        asked.push_back(progId);
        askedFor = a;
        host::ToolDocument d;
        if (progId == "TrovexForVBA.ResultDialog") {
            d.object = std::make_shared<ResultDocument>(ResultDocument{progId});
            d.widget = &view;
        }
        return d;
    });
    std::vector<host::WindowChange> changes;
    auto c = vbe->WindowChanged.Connect(
        [&](std::shared_ptr<host::HostWindow>, host::WindowChange w) { changes.push_back(w); });

    std::shared_ptr<void> doc;
    const QString guid = "{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}";
    auto window = vbe->Windows()->CreateToolWindow(addIn, "TrovexForVBA.ResultDialog", "Search result", guid, doc);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(doc, nullptr);
    // The void pointer carries no type, so this cast is right only because the factory above put a
    // ResultDocument into it.
    EXPECT_EQ(static_cast<ResultDocument*>(doc.get())->made, "TrovexForVBA.ResultDialog");
    EXPECT_EQ(asked, std::vector<QString>{"TrovexForVBA.ResultDialog"});
    EXPECT_EQ(askedFor, addIn);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Caption(), "Search result");
    EXPECT_EQ(window->Type(), vbide::vbext_wt_ToolWindow);
    auto own = std::static_pointer_cast<host::HostWindow>(window);
    EXPECT_EQ(own->GuidPosition(), guid);
    // The caller and the window share one document object, not two copies.
    EXPECT_EQ(own->Document().object, doc);
    EXPECT_EQ(own->Document().widget, &view);
    EXPECT_EQ(vbe->Windows()->Item("Search result"), window);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), host::WindowChange::Opened);

    // Shown, focused (the active code pane stays), closed: a tool window hides and stays.
    window->SetVisible(true);
    EXPECT_TRUE(window->Visible());
    window->SetFocus();
    EXPECT_EQ(vbe->FocusedWindow(), own);
    window->Close();
    EXPECT_FALSE(window->Visible());
    // Close on a tool window only hides it: it stays in the list, and the last change reported is
    // Visible.
    EXPECT_EQ(vbe->Windows()->Count(), 1);
    EXPECT_EQ(changes.back(), host::WindowChange::Visible);

    // The user closing the window in a view: the flag follows and views hear of it.
    window->SetVisible(true);
    // Cleared so that the check below sees only what the view's call causes: exactly one change,
    // with no second one echoed back.
    changes.clear();
    own->SetVisibleFromView(false);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(changes, std::vector<host::WindowChange>{host::WindowChange::Visible});

    // A second connection makes another window with the same position identifier.
    std::shared_ptr<void> doc2;
    auto again = vbe->Windows()->CreateToolWindow(addIn, "TrovexForVBA.ResultDialog", "Search result", guid, doc2);
    // Neither the equal caption nor the equal position identifier makes the host reuse the first
    // window; the factory is asked again and gives a new document.
    EXPECT_NE(again, window);
    EXPECT_NE(doc2, doc);
}

// Covers three failures in turn: no factory set, a factory that returns an empty document, and no
// add-in. None of them may leave a window in the list or a document in the output.
TEST(ToolWindow, FailsClearlyWithoutAFactoryOrAClass)
{
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto addIn = vbe->AddinList()->Add("TrovexForVB6.Connect", "Trovex");
    std::shared_ptr<void> doc;
    EXPECT_EQ(ErrorOf([&] { vbe->Windows()->CreateToolWindow(addIn, "X.Doc", "c", "{1}", doc); }, "X.Doc"), 429);
    vbe->SetDocumentFactory([](const std::shared_ptr<vbide::AddIn>&, const QString&) { return host::ToolDocument{}; });
    EXPECT_EQ(ErrorOf([&] { vbe->Windows()->CreateToolWindow(addIn, "Missing.Doc", "c", "{1}", doc); }, "Missing.Doc"),
              429);
    // The factory set above would still lead to 429 here, so getting 5 shows that the missing
    // add-in is noticed first.
    EXPECT_EQ(ErrorOf([&] { vbe->Windows()->CreateToolWindow(nullptr, "X.Doc", "c", "{1}", doc); }), 5);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(vbe->Windows()->Count(), 0);
}
