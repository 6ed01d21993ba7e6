/*
 * Builds the result window's tab control and its two popup menus, and answers the other classes'
 * calls on them. CreateControls has to run before the InitProperties handler, which gives the tab
 * control its image list and adds the new-tab tab. Resizing stretches the tab control over the
 * document, and showing the document starts the language update that fills the menu captions. The
 * page manager is shared with the rest of the program and held only from Setup to TearDown.
 */
#include "ui/result_window/ResultDialog.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "ui/result_window/PageManager.h"

#include "forms/DTab.h"
#include "forms/ImageList.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/Error.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The icon of the new-tab tab: a black plus sign on a white square with a black frame.
QPixmap PlusImage()
{
    QPixmap image(16, 16);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the given size, so 15 by 15 covers pixels 0 to
    // 15, the whole edge of the image.
    p.drawRect(0, 0, 15, 15);
    // Each bar is two pixels thick (7 and 8) and runs from 4 to 11, which leaves four pixels on
    // every side and centres the plus.
    p.drawLine(4, 7, 11, 7);
    p.drawLine(4, 8, 11, 8);
    p.drawLine(7, 4, 7, 11);
    p.drawLine(8, 4, 8, 11);
    return image;
}

}  // namespace

ResultDialog::ResultDialog() : UserDocument(QStringLiteral("ResultDialog"))
{
    // A key pressed in any of the document's controls reaches the document first.
    SetKeyPreview(true);
    // The handlers capture this document, and their connections are kept in mobjEvents, a member
    // of the same object. Errors in this handler and the resize handler end in the error manager's
    // message instead of reaching the host.
    mobjEvents.push_back(InitProperties.Connect([this] {
        vb::CatchAll([this] { UserDocument_InitProperties(); }, [] { vb::Obj(gobjErrorManager).ShowErr(); });
    }));
    mobjEvents.push_back(Resize.Connect([this] {
        vb::CatchAll([this] { UserDocument_Resize(); }, [] { vb::Obj(gobjErrorManager).ShowErr(); });
    }));
    // The show handler lets its errors go back to the host.
    mobjEvents.push_back(Show.Connect([this] { UserDocument_Show(); }));
}

ResultDialog::~ResultDialog() = default;

std::shared_ptr<vb::forms::Menu> ResultDialog::MenuItem(const QString& name, vb::forms::Menu& parent,
                                                        const QString& caption)
{
    auto item = Add<vb::forms::Menu>(name, nullptr, &parent);
    // Items made without a caption get their text later from IVersionUI_Update; in this document
    // only the separators pass one here.
    if (!caption.isEmpty())
        item->SetCaption(caption);
    return item;
}

void ResultDialog::CreateControls()
{
    vbalDTabControl1 = Add<vb::forms::vbalDTabControl>(QStringLiteral("vbalDTabControl1"));
    ImageList1 = Add<vb::forms::ImageList>(QStringLiteral("ImageList1"));
    ImageList1->ListImages().Add(std::nullopt, QString(), PlusImage());

    const QString separator = QStringLiteral("-");
    mnuResultOption = Add<vb::forms::Menu>(QStringLiteral("mnuResultOption"));
    // The top-level menu is hidden because it serves only as the root that PopupMenu opens.
    mnuResultOption->SetVisible(false);
    mnuShowSearchDialog = MenuItem(QStringLiteral("mnuShowSearchDialog"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s1"), *mnuResultOption, separator);
    mnuRefreshResult = MenuItem(QStringLiteral("mnuRefreshResult"), *mnuResultOption);
    mnuRefreshResult->SetEnabled(false);
    mnuCancelSearch = MenuItem(QStringLiteral("mnuCancelSearch"), *mnuResultOption);
    mnuCancelSearch->SetEnabled(false);
    MenuItem(QStringLiteral("mnu_s5"), *mnuResultOption, separator);
    mnuCodePreview = MenuItem(QStringLiteral("mnuCodePreview"), *mnuResultOption);
    mnuReplacePreview = MenuItem(QStringLiteral("mnuReplacePreview"), *mnuResultOption);
    mnuReplacePreview->SetEnabled(false);
    MenuItem(QStringLiteral("mnu_s10"), *mnuResultOption, separator);
    mnuSetOption = MenuItem(QStringLiteral("mnuSetOption"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s15"), *mnuResultOption, separator);
    mnuResetTab = MenuItem(QStringLiteral("mnuResetTab"), *mnuResultOption);
    mnuSaveAs = MenuItem(QStringLiteral("mnuSaveAs"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s20"), *mnuResultOption, separator);
    mnuAbout = MenuItem(QStringLiteral("mnuAbout"), *mnuResultOption);

    mnuTabOption = Add<vb::forms::Menu>(QStringLiteral("mnuTabOption"));
    mnuTabOption->SetVisible(false);
    mnuToNewTab = MenuItem(QStringLiteral("mnuToNewTab"), *mnuTabOption);
    mnuToCurTab = MenuItem(QStringLiteral("mnuToCurTab"), *mnuTabOption);
    MenuItem(QStringLiteral("mnu_s101"), *mnuTabOption, separator);
    mnuCloseTab = MenuItem(QStringLiteral("mnuCloseTab"), *mnuTabOption);
    mnuCloseOtherTabs = MenuItem(QStringLiteral("mnuCloseOtherTabs"), *mnuTabOption);
    mnuCloseAllTabs = MenuItem(QStringLiteral("mnuCloseAllTabs"), *mnuTabOption);
}

void ResultDialog::UserDocument_InitProperties()
{
    // The image list is attached before the tab that takes its picture from it is added.
    vb::Obj(vbalDTabControl1).SetImageList(ImageList1);
    // PageManager finds this tab again by the same key, so both places must go on using NewTabKey.
    auto tab = vbalDTabControl1->Tabs().Add(PageManager::NewTabKey, QString(), QStringLiteral(" "), 0);
    tab->SetCanClose(false);
}

void ResultDialog::UserDocument_Resize()
{
    vb::Obj(vbalDTabControl1).Move(0, 0, ScaleWidth(), ScaleHeight());
}

void ResultDialog::UserDocument_Show()
{
    gobjLanguage()->UpdateUI(this);
}

void ResultDialog::PopupMenu()
{
    // The qualifier is needed: the parameterless PopupMenu of this class hides the base class's
    // version that takes a menu.
    UserDocument::PopupMenu(vb::Obj(mnuResultOption));
}

bool ResultDialog::ShowPreview()
{
    // The menu item's check mark is itself the setting; no separate flag has to be kept in step
    // with it.
    return vb::Obj(mnuCodePreview).Checked();
}

int32_t ResultDialog::hwnd()
{
    // Differs from the inherited hWnd() only in the case of one letter; the handle is narrowed to
    // the 32 bits the interface returns.
    return static_cast<int32_t>(hWnd());
}

void ResultDialog::IVersionUI_Update()
{
    // Menu items added in CreateControls need a line here as well, or they stay without a caption.
    // The separators and the two hidden roots have no text to translate.
    LanguageManager& lang = *gobjLanguage();
    vb::Obj(mnuShowSearchDialog).SetCaption(lang.GetString(264));
    vb::Obj(mnuRefreshResult).SetCaption(lang.GetString(224));
    vb::Obj(mnuCancelSearch).SetCaption(lang.GetString(225));
    vb::Obj(mnuCodePreview).SetCaption(lang.GetString(226));
    vb::Obj(mnuReplacePreview).SetCaption(lang.GetString(227));
    vb::Obj(mnuSetOption).SetCaption(lang.GetString(228));
    vb::Obj(mnuResetTab).SetCaption(lang.GetString(229));
    vb::Obj(mnuSaveAs).SetCaption(lang.GetString(230));
    vb::Obj(mnuAbout).SetCaption(lang.GetString(231));
    vb::Obj(mnuToNewTab).SetCaption(lang.GetString(232));
    vb::Obj(mnuToCurTab).SetCaption(lang.GetString(233));
    vb::Obj(mnuCloseTab).SetCaption(lang.GetString(234));
    vb::Obj(mnuCloseOtherTabs).SetCaption(lang.GetString(235));
    vb::Obj(mnuCloseAllTabs).SetCaption(lang.GetString(236));
}

void ResultDialog::ILib_Setup()
{
    // Copies the global pointer as it is now, so the page manager must have been created before
    // this Setup; a later change of the global is not followed.
    mobjPageMgr = gobjPageManager;
}

void ResultDialog::ILib_TearDown()
{
    // Gives up only this document's share of the page manager; PageMgr() is empty afterwards.
    vb::Try([this] { mobjPageMgr.reset(); });
}
