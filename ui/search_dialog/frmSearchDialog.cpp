#include "ui/search_dialog/frmSearchDialog.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"

#include "vbrt/Error.h"

#include <QWidget>

frmSearchDialog::frmSearchDialog() : Form(QStringLiteral("frmSearchDialog"))
{
    SetLibrary(Globals::FormLibrary());
    SetBorderStyle(vb::forms::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetKeyPreview(true);
    mobjEvents.push_back(Load.Connect(
        [this] { vb::CatchAll([this] { Form_Load(); }, [] { vb::Obj(gobjErrorManager).ShowErr(); }); }));
    // The close request lets its errors go back to the form.
    mobjEvents.push_back(
        QueryUnload.Connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); }));
}

frmSearchDialog::~frmSearchDialog() = default;

frmSearchDialog& frmSearchDialog::Instance()
{
    // Made on first use and kept until the process ends: the window it shows goes at every
    // unload, the object stays, as a form's default instance does.
    static frmSearchDialog* instance = new frmSearchDialog();
    return *instance;
}

void frmSearchDialog::CreateControls()
{
    SetClientSize(6360, 2535);
}

void frmSearchDialog::ShowEx()
{
    vb::IgnoreErrors({
        [this] {
            Show(vb::forms::vbModeless);
            if (QWidget* w = Widget()) {
                w->raise();
                w->activateWindow();
            }
        },
    });
}

void frmSearchDialog::Form_Load()
{
    gobjLanguage()->UpdateUI(this);
}

void frmSearchDialog::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode)
{
    if (UnloadMode == vb::forms::vbFormControlMenu) {
        Cancel = 1;
        Hide();
    }
}

void frmSearchDialog::IVersionUI_Update()
{
    SetCaption(gobjLanguage()->GetString(101));
}
