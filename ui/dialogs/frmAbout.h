#pragma once
// The about box: the add-in's icon, title and version, the texts of "ReadMe.txt" and
// "License.txt" from the library's folder (read in the ANSI code page), and two blue links:
// the project's web site and a mail link to its maker. Shown modally by the search dialog
// and the result window; unloaded when it closes.
#include "core/support/IVersionUI.h"

#include "forms/Form.h"
#include "vbrt/Event.h"

#include <QCursor>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

namespace vb::forms {
class CommandButton;
class Frame;
class Label;
class PictureBox;
class TextBox;
}  // namespace vb::forms

class frmAbout : public vb::forms::Form, public IVersionUI {
public:
    frmAbout();
    ~frmAbout() override;

    // The one instance of this library; it lives as long as the library.
    static frmAbout& Instance();

    // IVersionUI: the window's texts in the current UI language. Errors go to the caller.
    void Update() override { IVersionUI_Update(); }

    // The add-in's icon (24 × 24) and the links' hand cursor (32 × 32, hot spot 6, 0).
    static QPixmap AddinIcon();
    static QCursor LinkCursor();

    // Test seam: the folder the two files are read from in place of the library's folder
    // (an empty text goes back to the library's folder).
    static void SetFolderForTesting(const QString& folder);

    std::shared_ptr<vb::forms::PictureBox> picIcon;
    std::shared_ptr<vb::forms::Label> lblTitle;
    std::shared_ptr<vb::forms::Label> lblVersion;
    std::shared_ptr<vb::forms::Frame> Frame说明;
    std::shared_ptr<vb::forms::TextBox> txt说明;
    std::shared_ptr<vb::forms::Frame> Frame许可;
    std::shared_ptr<vb::forms::TextBox> txt许可;
    std::shared_ptr<vb::forms::Label> Line1;
    std::shared_ptr<vb::forms::Label> Line2;
    std::shared_ptr<vb::forms::Label> lbl网址;
    std::shared_ptr<vb::forms::Label> lblProjectUrl;
    std::shared_ptr<vb::forms::Label> lbl邮箱;
    std::shared_ptr<vb::forms::Label> lblEmail;
    std::shared_ptr<vb::forms::CommandButton> cmdOK;

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void Form_Load();
    void Form_Unload(int16_t& Cancel);
    void lblProjectUrl_Click();
    void lblEmail_Click();
    void cmdOK_Click();
    // Puts the text of the file into the box when the file exists; errors go to the caller.
    static void LoadTextFile(const QString& path, vb::forms::TextBox& box);
    // Blue, with the hand cursor.
    static void MakeLink(vb::forms::Label& label);

    std::vector<vb::Connection> mobjEvents;
    std::vector<vb::Connection> mobjControlEvents;
};
