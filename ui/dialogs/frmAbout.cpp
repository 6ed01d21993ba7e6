/*
 * Builds a dialog that shows the add-in's title and version, two text files and links to its site
 * and mail address. One form object serves every showing: CreateControls makes a set of controls,
 * Form_Load has the language manager update the form and fills the two text boxes, and Form_Unload
 * lets the set go. Controls must exist before Form_Load or IVersionUI_Update runs, as both use
 * them directly. The form's own events stay connected from the constructor on, while the controls'
 * connections are renewed with each set. Icon and cursor are drawn from rows of characters in the
 * code.
 */
#include "ui/dialogs/frmAbout.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "resources/StringIds.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/dialogs/Updater.h"

#include "browser/InternetExplorer.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OleColor.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"
#include "scripting/FileSystemObject.h"
#include "scripting/TextStream.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"

#include <QColor>
#include <algorithm>
#include <QImage>

namespace {

// Holds the folder that replaces the application's own in Form_Load; empty means no replacement.
// It returns a reference so that SetFolderForTesting can write to it.
QString& FolderForTesting()
{
    static QString folder;
    return folder;
}

// The add-in's icon: a magnifying glass, 24 × 24.
const char* const IconRows[] = {
    "........................", "........................", ".......kkkkk............", ".....kkkkkkkkk..........",
    "....kkkbbbbbkkk.........", "...kkkbwbbbbbkkk........", "...kkbwwwbbbbbkk........", "..kkbwwwwwbbbbbkk.......",
    "..kkbbwwwbbbbbbkk.......", "..kkbbbwbbbbbbbkk.......", "..kkbbbbbbbbbbbkk.......", "..kkbbbbbbbbbbbkk.......",
    "...kkbbbbbbbbbkk........", "...kkkbbbbbbbkkk........", "....kkkbbbbbkkkhk.......", ".....kkkkkkkkkhhhk......",
    ".......kkkkk..khhhk.....", "...............khhhk....", "................khhhk...", ".................khhhk..",
    "..................khhhk.", "...................khhh.", "....................kh..", "........................",
};

// The links' cursor: a pointing hand, 32 × 32, black outline on white, its finger tip at 6, 0.
const char* const CursorRows[] = {
    ".....XX",          "....XooX",         "....XooX",        "....XooX",         "....XooX",
    "....XooXXX",       "....XooXooXXX",    "....XooXooXooXX", "....XooXooXooXoX", "XXX.XooooooooooX",
    "XooXXooooooooooX", "XoooXooooooooooX", ".XooooooooooooX", "..XoooooooooooX",  "..XooooooooooX",
    "...XoooooooooX",   "...XooooooooX",    "....XooooooX",    "....XooooooX",     "....XXXXXXXX",
};

// Turns rows of characters into a square image, one pixel for each character. There must be no
// more than size rows, since y is not checked against the height. The colour function is a plain
// pointer, so a lambda passed here cannot capture anything.
QImage FromRows(const char* const* rows, int count, int size, QRgb (*colour)(char))
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The fill also covers what the rows leave out: the
    // cursor has 20 rows of at most 16 characters, and the rest of its 32 × 32 stays transparent.
    image.fill(Qt::transparent);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < size && rows[y][x] != '\0'; ++x)
            image.setPixel(x, y, colour(rows[y][x]));
    return image;
}

}  // namespace

frmAbout::frmAbout() : Form(QStringLiteral("frmAbout"))
{
    SetDialogFrame(*this, vb::forms::vbFixedDialog);
    SetStartUpPosition(vb::forms::vbStartUpScreen);
    SetIcon(QIcon(AddinIcon()));
    // Errors while loading are shown here instead of leaving the event. These connections live as
    // long as the form, unlike those in mobjControlEvents.
    mobjEvents.push_back(Load.Connect([this] { ShowingErrors([this] { Form_Load(); }); }));
    mobjEvents.push_back(Unload.Connect([this](int16_t& cancel) { Form_Unload(cancel); }));
}

frmAbout::~frmAbout() = default;

frmAbout& frmAbout::Instance()
{
    // Made on first use and kept until the process ends: the window goes at every unload,
    // the object stays, as a form's default instance does.
    static frmAbout* instance = new frmAbout();
    return *instance;
}

void frmAbout::SetFolderForTesting(const QString& folder)
{
    FolderForTesting() = folder;
}

// Builds the pixmap anew at each call. Qt needs its GUI application to exist before a QPixmap is
// made, and so before the constructor, which calls this for the window icon.
QPixmap frmAbout::AddinIcon()
{
    const QImage image = FromRows(IconRows, int(std::size(IconRows)), 24, [](char c) -> QRgb {
        switch (c) {
        case 'k': return qRgb(0x1F, 0x3A, 0x5F);
        case 'b': return qRgb(0x9C, 0xC8, 0xF0);
        case 'w': return qRgb(0xFF, 0xFF, 0xFF);
        case 'h': return qRgb(0x8B, 0x5A, 0x2B);
        default: return qRgba(0, 0, 0, 0);
        }
    });
    return QPixmap::fromImage(image);
}

QCursor frmAbout::LinkCursor()
{
    const QImage image = FromRows(CursorRows, int(std::size(CursorRows)), 32, [](char c) -> QRgb {
        switch (c) {
        case 'X': return qRgb(0, 0, 0);
        case 'o': return qRgb(0xFF, 0xFF, 0xFF);
        default: return qRgba(0, 0, 0, 0);
        }
    });
    // The hot spot must lie on the drawn finger tip: row 0 has its outline at columns 5 and 6. A
    // changed drawing needs a matching point here.
    return QCursor(QPixmap::fromImage(image), 6, 0);
}

void frmAbout::MakeLink(vb::forms::Label& label)
{
    label.SetForeColor(vb::forms::vbBlue);
    // The custom pointer set next takes its picture from this icon, so the two settings belong
    // together.
    label.SetMouseIcon(LinkCursor());
    label.SetMousePointer(vb::forms::vbCustom);
    // The addresses come from the settings: the label grows with its address.
    label.SetAutoSize(true);
}

// Positions and sizes are in twips, 15 to a pixel at 96 dpi. The captions are left to
// IVersionUI_Update, which sets them in the current language.
void frmAbout::CreateControls()
{
    using namespace vb::forms;
    SetClientSize(5925, 5175);

    picIcon = Add<PictureBox>(QStringLiteral("picIcon"));
    picIcon->Move(360, 240, 420, 420);
    picIcon->SetBorderStyle(vbBSNone);
    picIcon->SetPicture(AddinIcon());

    lblTitle = Add<Label>(QStringLiteral("lblTitle"));
    lblTitle->Move(1050, 240, 2805, 240);
    lblVersion = Add<Label>(QStringLiteral("lblVersion"));
    lblVersion->Move(1050, 600, 2805, 225);

    Frame说明 = Add<Frame>(QStringLiteral("Frame说明"));
    Frame说明->Move(300, 960, 5235, 2055);
    // The frame is passed as the parent, so it must be made first, and the box's position counts
    // from the frame's corner.
    txt说明 = Add<TextBox>(QStringLiteral("txt说明"), Frame说明.get());
    Frame许可 = Add<Frame>(QStringLiteral("Frame许可"));
    Frame许可->Move(300, 3120, 5235, 1215);
    txt许可 = Add<TextBox>(QStringLiteral("txt许可"), Frame许可.get());
    for (TextBox* box : {txt说明.get(), txt许可.get()}) {
        box->SetMultiLine(true);
        box->SetScrollBars(vbVertical);
        // Locked rather than disabled: the text can still be scrolled and selected, but not
        // edited.
        box->SetLocked(true);
        box->SetBackColor(vbButtonFace);
    }
    txt说明->Move(120, 240, 4995, 1695);
    txt许可->Move(120, 240, 4935, 855);

    // The etched separator: a grey line with a white one just below it.
    Line1 = Add<Label>(QStringLiteral("Line1"));
    // The width is written as right edge less left edge, so both lines end at 5580, where the OK
    // button ends too (4260 + 1320). The white line starts at 4455, just where this one's 15 twips
    // of height end.
    Line1->Move(240, 4440, 5580 - 240, 15);
    Line1->SetBackColor(0x808080);
    Line2 = Add<Label>(QStringLiteral("Line2"));
    Line2->Move(300, 4455, 5580 - 300, 15);
    Line2->SetBackColor(vbWhite);

    lbl网址 = Add<Label>(QStringLiteral("lbl网址"));
    lbl网址->Move(480, 4560, 510, 225);
    lblProjectUrl = Add<Label>(QStringLiteral("lblProjectUrl"));
    lblProjectUrl->Move(1020, 4560, 2760, 225);
    lbl邮箱 = Add<Label>(QStringLiteral("lbl邮箱"));
    lbl邮箱->Move(480, 4785, 495, 225);
    // Their captions are longer in English: they grow, and the links move right of them.
    lbl网址->SetAutoSize(true);
    lbl邮箱->SetAutoSize(true);
    lblEmail = Add<Label>(QStringLiteral("lblEmail"));
    lblEmail->Move(1020, 4770, 1770, 225);
    MakeLink(*lblProjectUrl);
    MakeLink(*lblEmail);

    cmdOK = Add<CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->Move(4260, 4560, 1320, 405);
    // Default and Cancel together let both Enter and Esc close the dialog.
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);

    // Connections to an earlier set of controls go before the new ones are added.
    mobjControlEvents.clear();
    mobjControlEvents.push_back(
        lblProjectUrl->Click.Connect([this] { ShowingErrors([this] { lblProjectUrl_Click(); }); }));
    mobjControlEvents.push_back(lblEmail->Click.Connect([this] { ShowingErrors([this] { lblEmail_Click(); }); }));
    mobjControlEvents.push_back(cmdOK->Click.Connect([this] { ShowingErrors([this] { cmdOK_Click(); }); }));
}

void frmAbout::Form_Load()
{
    // Comes before the files are read, so a failure in reading them leaves the form already
    // updated.
    gobjLanguage()->UpdateUI(this);
    const QString folder = FolderForTesting().isEmpty() ? vb::App().Path() : FolderForTesting();
    const auto& fso = gobjFileSystem();
    // The file names are language strings too, so each language can name its own read-me and
    // licence file.
    LoadTextFile(fso->BuildPath(folder, gobjLanguage()->GetString(strings::ReadMeFileName)), *txt说明);
    LoadTextFile(fso->BuildPath(folder, gobjLanguage()->GetString(strings::LicenseFileName)), *txt许可);
}

void frmAbout::Form_Unload(int16_t&)
{
    // The click handlers go first, then the controls they belong to. From here until
    // CreateControls runs again, the control pointers are empty.
    mobjControlEvents.clear();
    picIcon.reset();
    lblTitle.reset();
    lblVersion.reset();
    Frame说明.reset();
    txt说明.reset();
    Frame许可.reset();
    txt许可.reset();
    Line1.reset();
    Line2.reset();
    lbl网址.reset();
    lblProjectUrl.reset();
    lbl邮箱.reset();
    lblEmail.reset();
    cmdOK.reset();
}

void frmAbout::LoadTextFile(const QString& path, vb::forms::TextBox& box)
{
    const auto& fso = gobjFileSystem();
    // A missing file is no error: the box is left as it is and the dialog still opens.
    if (!fso->FileExists(path))
        return;
    // Opens for reading without creating the file. TristateFalse reads it in the system's ANSI
    // code page, so a text file saved as UTF-16 would come out garbled.
    auto stream = fso->OpenTextFile(path, scripting::ForReading, false, scripting::TristateFalse);
    // An empty file has nothing to read: the box stays empty.
    box.SetText(stream->AtEndOfStream() ? QString() : stream->ReadAll());
    stream->Close();
}

void frmAbout::lblProjectUrl_Click()
{
    // Opens the same HomePage address that the label shows as its caption.
    vb::Obj(gobjUpdater).GotoProjectSite();
}

void frmAbout::lblEmail_Click()
{
    // The mail program takes a mailto link; the browser window is not shown.
    browser::InternetExplorer ie;
    ie.Navigate(WebAddresses::MailLink());
}

void frmAbout::cmdOK_Click()
{
    // Unloads instead of hiding, so Form_Unload runs and the next load reads the files and the
    // language again.
    vb::forms::Unload(*this);
}

void frmAbout::IVersionUI_Update()
{
    const auto& language = gobjLanguage();
    SetCaption(language->GetString(strings::AboutCaptionPrefix) + vb::App().Title());
    vb::Obj(lblVersion).SetCaption(language->GetString(strings::AboutVersionPrefix) + Updater::CurrentVersion());
    vb::Obj(lblTitle).SetCaption(vb::App().Title());
    vb::Obj(Frame说明).SetCaption(language->GetString(strings::AboutTabReadMe));
    vb::Obj(Frame许可).SetCaption(language->GetString(strings::AboutTabLicense));
    vb::Obj(lbl网址).SetCaption(language->GetString(strings::AboutWebsiteLabel));
    vb::Obj(lbl邮箱).SetCaption(language->GetString(strings::AboutEmailLabel));
    vb::Obj(cmdOK).SetCaption(language->GetString(strings::AboutOk));
    vb::Obj(lblProjectUrl).SetCaption(WebAddresses::HomePage());
    vb::Obj(lblEmail).SetCaption(WebAddresses::MailAddress());
    // Measured only after the captions are set, because these labels size themselves to their
    // text. The wider of the two decides, so both links share one left edge.
    const int32_t captionsRight = std::max(lbl网址->Left() + lbl网址->Width(), lbl邮箱->Left() + lbl邮箱->Width());
    // Keeps 60 twips between caption and link, but does not go left of 1020. A caption ending at
    // 1380 moves the links to 1440; one ending at 880 would give 940, so they stay at 1020.
    const int32_t linksLeft = std::max<int32_t>(1020, captionsRight + 60);
    lblProjectUrl->SetLeft(linksLeft);
    lblEmail->SetLeft(linksLeft);
}
