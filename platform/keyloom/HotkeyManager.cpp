/*
 * Turns key presses in the application into calls of hotkey methods and keeps the undo journal
 * behind key editing. While started, a Watcher installed on the application object translates a
 * widget's key event with VirtualKeyOf and ShiftOf, looks the key up and hands a match to Process.
 * The answer of Process decides whether the event is swallowed or travels on. Since a hotkey may
 * stop or destroy the manager while it runs, Stop deletes an idle Watcher at once but leaves a
 * busy one to delete itself.
 */
#include "keyloom/HotkeyManager.h"

#include "com/Activation.h"
#include "keyloom/KeyNames.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QVariant>
#include <QtDebug>

#include <functional>

namespace keyloom {

// The application-wide key watcher. It outlives its manager when the manager goes away
// while one of its hotkeys runs (the watcher is then on the stack).
class HotkeyManager::Watcher : public QObject {
public:
    explicit Watcher(HotkeyManager* manager) : m_manager(manager) {}

    // Null once Stop has let go of the watcher; eventFilter then passes everything on.
    HotkeyManager* m_manager;
    // Calls of Process now on the stack. It is a count because a hotkey that runs its own event
    // loop can let another press in.
    int m_busy = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
            // An unrelated event ends the pass-through: only an address is remembered, and a later
            // key event may be created at the same one.
            m_passing = nullptr;
            return false;
        }
        // The window's copy of a key event: its widget gets its own.
        if (!m_manager || !watched->isWidgetType())
            return false;
        // A cancelled press travelling on to the widget's parents.
        if (event == m_passing)
            return false;
        m_passing = nullptr;
        if (watched->property("keyloomKeyField").toBool())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // A key without a virtual key, such as Shift pressed alone, gives 0 and is left to the
        // widget.
        const int32_t code = VirtualKeyOf(key->key(), key->modifiers());
        const int32_t shift = ShiftOf(key->modifiers());
        if (!code || !m_manager->Find(code, shift))
            return false;
        if (type == QEvent::ShortcutOverride) {
            key->accept();  // the key is ours: no shortcut, a key press instead
            return true;
        }
        ++m_busy;
        bool called = m_manager->Process(code, shift);
        --m_busy;
        // m_manager is read afresh because the hotkey may have led to Stop. Only the outermost
        // call may dispose of the watcher, and not by a plain delete, since this function is still
        // running in it.
        if (!m_manager && m_busy == 0)
            deleteLater();  // the manager went away while its hotkey ran
        if (!called) {
            m_passing = event;
            return false;
        }
        key->accept();
        return true;
    }

private:
    // The press that BeforeProcess cancelled, kept so that its way up the parent widgets does not
    // raise BeforeProcess again. It is only compared, never dereferenced.
    const QEvent* m_passing = nullptr;
};

namespace {

// The initializer registers the class during static initialization; the bool merely gives it a
// place to run.
const bool kRegistered = [] {
    com::RegisterBuiltinClass(QStringLiteral("Keyloom.HotkeyManager"),
                              [] { return std::make_shared<HotkeyManager>(); });
    return true;
}();

}  // namespace

HotkeyManager::HotkeyManager()
{
    PublishMethod(QStringLiteral("Start"), &HotkeyManager::Start);
    PublishMethod(QStringLiteral("Stop"), &HotkeyManager::Stop);
    PublishMethod(QStringLiteral("Discard"), &HotkeyManager::Discard);
}

HotkeyManager::~HotkeyManager()
{
    Stop();
}

void HotkeyManager::Start()
{
    if (m_started)
        return;
    auto* app = QCoreApplication::instance();
    // Checked before the watcher is created, so a failed Start leaves nothing behind and can be
    // repeated later.
    if (!app)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, QStringLiteral("no application to watch"),
                         QStringLiteral("Keyloom"));
    m_watcher = new Watcher(this);
    app->installEventFilter(m_watcher);
    m_started = true;
}

void HotkeyManager::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    Watcher* w = m_watcher;
    m_watcher = nullptr;
    // Cut the link before anything else: a watcher that is still on the stack sees the null after
    // Process returns and knows it has to delete itself.
    w->m_manager = nullptr;
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(w);
    if (w->m_busy == 0)
        delete w;
    // else the watcher deletes itself once the running hotkey returns
}

void HotkeyManager::LoadAll(IHotkeyKeeper& Keeper, const QVariant& Info)
{
    // A copy: a keeper may change the collection.
    const auto items = m_hotkeys.Items();
    for (const auto& h : items) {
        const QString text = Keeper.LoadHotkey(Info, h->KeyName(), h->DefaultKeyText());
        int32_t code = 0, shift = 0;
        // An empty text parses as key 0 and so takes the key away, while an unreadable one changes
        // nothing. These changes bypass the journal, so Discard does not undo them.
        if (ParseKeyText(text, code, shift))
            h->SetKey(code, shift);
    }
}

void HotkeyManager::SaveAll(IHotkeyKeeper& Keeper, const QVariant& Info)
{
    const auto items = m_hotkeys.Items();
    for (const auto& h : items)
        Keeper.SaveHotkey(Info, h->KeyName(), h->KeyText());
}

void HotkeyManager::BeginEditing()
{
    // Edits made before this point become permanent, as Discard can no longer reach them.
    m_journal.clear();
}

void HotkeyManager::EditKey(const std::shared_ptr<IHotkey>& hotkey, int32_t keyCode, int32_t shift)
{
    auto own = m_hotkeys.Own(hotkey);
    if (!own)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, QStringLiteral("Keyloom"));
    if (keyCode < 0 || keyCode > 255 || shift < 0 || shift > 7)
        vb::RaiseRuntime(vb::rt::InvalidPropertyValue, {}, QStringLiteral("Keyloom"));
    if (keyCode == 0)
        shift = 0;
    if (keyCode != 0) {
        for (const auto& other : m_hotkeys.Items()) {
            if (other != own && other->Matches(keyCode, shift)) {
                // Recorded before the key is cleared and before the new owner's own entry. If B
                // takes Ctrl+Q from A, the journal holds A with (81, 2), then B with its old key;
                // undoing backwards frees the key from B before A gets it back.
                m_journal.push_back({other, other->KeyCode(), other->Shift()});
                other->SetKey(0, 0);
            }
        }
    }
    const int32_t oldCode = own->KeyCode(), oldShift = own->Shift();
    own->SetKey(keyCode, shift);
    // Compared after SetKey, so giving a hotkey the key it already has leaves no entry and
    // HasEdits stays unchanged.
    if (oldCode != own->KeyCode() || oldShift != own->Shift())
        m_journal.push_back({own, oldCode, oldShift});
}

void HotkeyManager::Discard()
{
    auto journal = std::move(m_journal);
    // A moved-from vector has no guaranteed content. Clearing it first also means HasEdits is
    // already false while the keys are being restored.
    m_journal.clear();
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
        if (auto h = it->hotkey.lock())
            h->SetKey(it->keyCode, it->shift);
}

bool HotkeyManager::Process(int32_t keyCode, int32_t shift)
{
    // This shared_ptr keeps the hotkey usable to the end of the call, even if a handler removes it
    // from the collection or destroys the manager.
    auto hotkey = m_hotkeys.Find(keyCode, shift);
    if (!hotkey)
        return false;
    // A handler or the command may destroy the manager (the add-in disconnects): after each
    // call the manager is touched only while it lives.
    std::weak_ptr<int> alive = m_alive;
    auto fail = [&](const vb::Error& e) {
        // Set before reporting, so a ProcessError handler already finds the error in vb::Err.
        vb::Err().Set(e);
        if (alive.lock())
            Report(e, hotkey->MethodName());
        else
            Log(e, hotkey->MethodName());
    };
    // Runs one step and lets no exception out, because the caller is an event filter and Qt does
    // not support exceptions passing through its event dispatch. Foreign exceptions are turned
    // into InternalError. The result is false when the step threw.
    auto guarded = [&](const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const vb::Error& e) {
            fail(e);
        } catch (const std::exception& e) {
            fail(vb::Error(vb::rt::InternalError, QStringLiteral("Keyloom"),
                           vb::RuntimeErrorText(vb::rt::InternalError) + QStringLiteral(": ") +
                               QString::fromLocal8Bit(e.what())));
        } catch (...) {
            fail(vb::Error(vb::rt::InternalError, QStringLiteral("Keyloom"),
                           vb::RuntimeErrorText(vb::rt::InternalError)));
        }
        return false;
    };
    bool cancel = false;
    if (!guarded([&] { BeforeProcess(keyCode, shift, cancel); }))
        return true;  // the key was meant for the hotkey; its handling failed
    if (cancel)
        return false;
    // The outcome is ignored: the press counts as used even if the method failed.
    guarded([&] { hotkey->Run(); });
    return true;
}

void HotkeyManager::Log(const vb::Error& e, const QString& methodName)
{
    qWarning().noquote() << QStringLiteral("Keyloom: the hotkey of %1 failed with error %2: %3")
                                .arg(methodName)
                                .arg(e.Number())
                                .arg(e.Description());
}

void HotkeyManager::Report(const vb::Error& e, const QString& methodName)
{
    if (ProcessError.HandlerCount() == 0) {
        Log(e, methodName);
        return;
    }
    try {
        // A handler that throws must not raise ProcessError again, which could go on without end;
        // its own error goes to the log instead.
        ProcessError(e);
    } catch (const vb::Error& inner) {
        Log(inner, methodName);
    } catch (...) {
        Log(vb::Error(vb::rt::InternalError, QStringLiteral("Keyloom"), vb::RuntimeErrorText(vb::rt::InternalError)),
            methodName);
    }
}

}  // namespace keyloom
