#pragma once
// The hotkey manager of the component (see IHotkeyManager).
//
// Watching: between Start and Stop an application-wide event filter sees every key pressed
// in the process. A key with a hotkey is claimed before the host's own shortcuts (the
// shortcut-override step) and, when pressed, raises BeforeProcess and calls the hotkey's
// method. A press that BeforeProcess cancels goes on to the widget as if there were no
// hotkey. Keys typed into an editor control's key field are never hotkeys.
//
// Errors of a BeforeProcess handler or of the method become the current error (vb::Err) and
// are raised as ProcessError; with no handler connected they are written to the log.
//
// Editing: an editor control calls BeginEditing when it is bound and changes keys through
// EditKey; Discard undoes those changes, newest first, and forgets them.
//
// The manager is also a late-bound object ("Keyloom.HotkeyManager": Start, Stop, Discard).
#include "keyloom/IHotkeyManager.h"
#include "keyloom/HotkeyCollection.h"

#include "com/IDispatchLike.h"
#include "vbrt/Error.h"
#include "vbrt/Event.h"

#include <memory>
#include <vector>

namespace keyloom {

class HotkeyManager : public IHotkeyManager, public com::IDispatchLike {
public:
    HotkeyManager();
    ~HotkeyManager() override;

    IHotkeyCollection& Hotkeys() override { return m_hotkeys; }
    HotkeyCollection& Collection() { return m_hotkeys; }
    void Start() override;
    void Stop() override;
    bool Started() const override { return m_started; }
    void LoadAll(IHotkeyKeeper& Keeper, const QVariant& Info = QVariant()) override;
    void SaveAll(IHotkeyKeeper& Keeper, const QVariant& Info = QVariant()) override;
    void Discard() override;

    void BeginEditing();
    // Gives `hotkey` (one of this manager's) the key; a hotkey that had the same key loses
    // it. (0, 0) takes the key away. Raises 5 for a hotkey of another manager.
    void EditKey(const std::shared_ptr<IHotkey>& hotkey, int32_t keyCode, int32_t shift);
    // Whether edits are waiting for Discard.
    bool HasEdits() const { return !m_journal.empty(); }

    // What a press of the key does while the manager watches: false when no hotkey has the
    // key or BeforeProcess cancelled it, true when the method was called (even if it failed).
    bool Process(int32_t keyCode, int32_t shift);
    // The hotkey of a key; nullptr when none.
    std::shared_ptr<IHotkey> Find(int32_t keyCode, int32_t shift) const { return m_hotkeys.Find(keyCode, shift); }

    vb::Event<const vb::Error&> ProcessError;
    // After any change of the hotkeys or their keys.
    vb::Event<>& Changed() { return m_hotkeys.Changed; }

private:
    class Watcher;
    struct Edit {
        std::weak_ptr<Hotkey> hotkey;
        int32_t keyCode;
        int32_t shift;
    };

    void Report(const vb::Error& e, const QString& methodName);
    static void Log(const vb::Error& e, const QString& methodName);

    HotkeyCollection m_hotkeys;
    Watcher* m_watcher = nullptr;
    bool m_started = false;
    std::vector<Edit> m_journal;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace keyloom
