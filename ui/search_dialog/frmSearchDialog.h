#pragma once
// The search dialog: one instance, made and loaded on first use, shown by the add-in's menu
// button, the show-dialog hotkey and the result window's menu through ShowEx. Closing it from
// its control menu only hides it; it is unloaded at shut-down.
#include "core/support/IVersionUI.h"

#include "forms/Form.h"
#include "vbrt/Event.h"

#include <vector>

class frmSearchDialog : public vb::forms::Form, public IVersionUI {
public:
    frmSearchDialog();
    ~frmSearchDialog() override;

    // The one instance of this library; it lives as long as the library.
    static frmSearchDialog& Instance();

    // Shows the dialog modeless and without an owner, loading it the first time, and brings
    // it to the front. Ignores every error.
    void ShowEx();

    // IVersionUI: the window's texts in the current UI language.
    void Update() override { IVersionUI_Update(); }

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void Form_Load();
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);

    std::vector<vb::Connection> mobjEvents;
};
