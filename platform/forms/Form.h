#pragma once
// VB's Form: a top-level window with its controls, loaded and unloaded by the program, shown
// modeless or modal, closed by the user through QueryUnload and Unload.
//
// A form class derives from Form and makes its designer controls in CreateControls, which
// runs at every Load (the controls of a form go at Unload and come back with the next Load).
// The Load and Unload statements are the free functions Load(form) and Unload(form); Load,
// QueryUnload and Unload are the events they raise.
#include "forms/Constants.h"
#include "forms/FormBase.h"

#include <QIcon>

#include <functional>
#include <vector>

class QEventLoop;

namespace vb::forms {

class Form : public FormBase {
public:
    explicit Form(const QString& name = QString());
    ~Form() override;

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // The library (add-in) the form belongs to; Forms(library) lists only its forms.
    const QString& Library() const { return m_library; }
    void SetLibrary(const QString& library) { m_library = library; }

    bool IsLoaded() const { return m_loaded; }

    // Show: loads the form if needed and shows it. A modal Show (vbModal) returns when the form
    // is hidden or unloaded; `owner` is the window it stays in front of (optional). Showing a
    // visible form modally raises 400.
    void Show(int16_t modal = vbModeless, FormBase* owner = nullptr);
    void Show(int16_t modal, QWidget* owner);
    void Hide();
    bool Visible();
    void SetVisible(bool visible);

    // --- window geometry, twips, outer edges in screen coordinates ---
    int32_t Left();
    int32_t Top();
    int32_t Width();
    int32_t Height();
    void SetLeft(int32_t twips);
    void SetTop(int32_t twips);
    void SetWidth(int32_t twips);
    void SetHeight(int32_t twips);
    void Move(int32_t left, std::optional<int32_t> top = {}, std::optional<int32_t> width = {},
              std::optional<int32_t> height = {});

    // --- window style (applied when set; a change re-creates the frame as Windows does) ---
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);  // vbBSNone ... vbSizableToolWindow
    int16_t StartUpPosition() const { return m_startUpPosition; }
    void SetStartUpPosition(int16_t position);  // vbStartUpManual, vbStartUpOwner, vbStartUpScreen
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    void SetShowInTaskbar(bool show);
    bool ControlBox() const { return m_controlBox; }
    void SetControlBox(bool on);
    bool MinButton() const { return m_minButton; }
    void SetMinButton(bool on);
    bool MaxButton() const { return m_maxButton; }
    void SetMaxButton(bool on);
    int16_t WindowState();  // 0 normal, 1 minimized, 2 maximized
    void SetWindowState(int16_t state);
    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    // --- events ---
    Event<> Initialize;  // once, when the form is first loaded (before CreateControls and Load)
    Event<> Load;
    Event<> Activate;
    Event<> Deactivate;
    Event<int16_t& /*Cancel*/, int16_t /*UnloadMode*/> QueryUnload;
    Event<int16_t& /*Cancel*/> Unload;

    // The Load statement.
    void LoadForm();
    // The Unload statement (UnloadMode vbFormCode) or an unload for another reason. Returns
    // false when QueryUnload or Unload cancelled it.
    bool UnloadForm(int16_t unloadMode = vbFormCode);

protected:
    // The designer's controls: made here at every Load, before the Load event.
    virtual void CreateControls() {}

    void EnsureWindow() override;
    QWidget* CreateWindow() override;
    bool WindowEvent(QEvent* event) override;

private:
    void ApplyWindowFlags();
    void PlaceAtStartUp();
    void QuitModalLoop();

    QString m_name;
    QString m_library;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_initialized = false;
    bool m_placed = false;
    bool m_shownOnce = false;
    bool m_movedByCode = false;
    bool m_resizedWhileShowing = false;
    int16_t m_borderStyle = vbSizable;
    int16_t m_startUpPosition = vbStartUpManual;
    bool m_showInTaskbar = true;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    QIcon m_icon;
    QPointer<QWidget> m_owner;
    QEventLoop* m_modalLoop = nullptr;
};

// The Load and Unload statements.
void Load(Form& form);
void Unload(Form& form);

// The loaded forms, in load order: of every library, or of one library only.
std::vector<Form*> Forms();
std::vector<Form*> Forms(const QString& library);

// The seam for modal forms: when set, a modal Show calls the hook once the form is loaded and
// visible instead of entering the message loop; the hook clicks, types and unloads as a user
// would. If the form is still visible when the hook returns, the modal loop runs as usual.
using ModalHook = std::function<void(Form&)>;
void SetModalHook(ModalHook hook);  // an empty hook restores the real behaviour
const ModalHook& GetModalHook();

}  // namespace vb::forms
