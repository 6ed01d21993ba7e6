// A tiny add-in for the IDE tests, built like the real add-in libraries (hidden symbols but
// for the four entry points): it registers itself in the VB6 IDE's add-in list, and on
// connection adds a button to the "Add-Ins" command bar and makes a tool window; it writes
// every connection, disconnection and click into the registry.
#include "addin/TestAddin.h"

#include "com/ServerModule.h"
#include "vbide/AddinInstance.h"
#include "vbide/CommandBar.h"
#include "vbide/CommandBarControl.h"
#include "vbide/CommandBarControls.h"
#include "vbide/CommandBarEvents.h"
#include "vbide/CommandBars.h"
#include "vbide/Events.h"
#include "vbide/VBE.h"
#include "vbide/Window.h"
#include "vbide/Windows.h"
#include "forms/FormBase.h"
#include "vbrt/Error.h"
#include "win32/RegistryStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Adjacent literals join at compile time, so the path ends in "Addins\TrovexTestAddin.Connect".
// The register hook writes this key and the unregister hook deletes it, so both have to use the
// same constant.
const QString kAddinsKey = QStringLiteral("Software\\Microsoft\\Visual Basic\\6.0\\Addins\\" TEST_ADDIN_PROGID);

// Reads the whole value, appends one line and writes it all back; a missing value counts as empty
// text. A connection followed by a click leaves two lines, each ended by a newline.
void Log(const QString& line)
{
    auto& store = win32::RegistryStore::Instance();
    const QString before =
        store.GetString(win32::HKEY_CURRENT_USER, QStringLiteral(TEST_ADDIN_LOG_KEY), QStringLiteral("Log"))
            .value_or(QString());
    store.SetString(win32::HKEY_CURRENT_USER, QStringLiteral(TEST_ADDIN_LOG_KEY), QStringLiteral("Log"),
                    before + line + u'\n');
}

// FormBase supplies the widget tree to be shown in the tool window, and IDispatchLike lets the
// class table create the object by ProgID.
class Document : public com::IDispatchLike, public vb::forms::FormBase {
public:
    Document() : FormBase(QStringLiteral("ThunderUserDocument"))
    {
        // A layout constructed with a widget installs itself on it, and Qt's parent ownership
        // frees both layout and label, so neither is deleted here.
        auto* layout = new QVBoxLayout(Widget());
        auto* label = new QLabel(QStringLiteral("测试结果 / test results"), Widget());
        // The object name lets a test find the label without depending on its text.
        label->setObjectName(QStringLiteral("TestDocumentLabel"));
        layout->addWidget(label);
    }
};

// Holds in its members whatever a connection made, so that disconnection can undo it.
class Connect : public com::IDispatchLike, public vbide::AddinInstance {
public:
    void AddinInstance_OnConnection(const std::shared_ptr<vbide::HostObject>& application, vbide::ext_ConnectMode mode,
                                    const std::shared_ptr<vbide::AddIn>& addInInst, QVariantList&) override
    {
        // Logged ahead of the checks, so a connection that fails below still leaves its line.
        Log(QStringLiteral("connect %1").arg(mode));
        auto vbe = std::dynamic_pointer_cast<vbide::VBE>(application);
        // The cast also yields null for a null application, so that case ends in error 13 too.
        if (!vbe)
            throw vb::Error(13, QStringLiteral("TrovexTestAddin"), QStringLiteral("Type mismatch"));
        // A missing value counts as 0, which lets the connection go on. The switch is read before
        // anything is made, so a forced failure leaves no button or window behind.
        if (win32::RegistryStore::Instance()
                .GetDword(win32::HKEY_CURRENT_USER, QStringLiteral(TEST_ADDIN_LOG_KEY), QStringLiteral("FailConnect"))
                .value_or(0) != 0)
            throw vb::Error(5, QStringLiteral("TrovexTestAddin"),
                            QStringLiteral("the test asked the connection to fail"));
        auto bar = vbe->CommandBars()->Item(QStringLiteral("Add-Ins"));
        m_button = bar->Controls()->Add(vbide::msoControlButton);
        m_button->SetCaption(QStringLiteral(TEST_ADDIN_BUTTON));
        m_button->SetVisible(true);
        m_events = vbe->Events()->CommandBarEvents(m_button);
        // The handler captures nothing and so does not depend on this object. It logs the caption
        // with its ampersand: "click Test &Add-in".
        m_click = m_events->Click.Connect([](std::shared_ptr<vbide::CommandBarControl> c, bool&, bool&) {
            Log(QStringLiteral("click ") + c->Caption());
        });
        // Starts empty and is passed to CreateToolWindow, which hands the new document back
        // through it.
        std::shared_ptr<void> doc;
        m_window = vbe->Windows()->CreateToolWindow(addInInst, QStringLiteral(TEST_ADDIN_DOC_PROGID),
                                                    QStringLiteral(TEST_ADDIN_TOOLWINDOW),
                                                    QStringLiteral(TEST_ADDIN_GUID), doc);
        m_document = doc;
    }

    // Detaches the click handler before the button is deleted, then drops the references.
    void AddinInstance_OnDisconnection(vbide::ext_DisconnectMode mode, QVariantList&) override
    {
        Log(QStringLiteral("disconnect %1").arg(mode));
        m_click.Disconnect();
        m_events.reset();
        // Null when the connection threw before the button was added.
        if (m_button)
            m_button->Delete();
        m_button.reset();
        // Gives up this object's references; nothing here asks the host to close the window.
        m_document.reset();
        m_window.reset();
    }

private:
    std::shared_ptr<vbide::CommandBarControl> m_button;
    std::shared_ptr<vbide::CommandBarEvents> m_events;
    vb::Connection m_click;
    std::shared_ptr<vbide::Window> m_window;
    std::shared_ptr<void> m_document;
};

com::ServerModule& Module()
{
    // Both classes can be created by ProgID, but the hook below lists just Connect as an add-in.
    // Document is there for the ProgID given to CreateToolWindow.
    static com::ServerModule module({
        com::ClassEntry::Of<Connect>(QStringLiteral(TEST_ADDIN_PROGID), QStringLiteral(TEST_ADDIN_CLSID),
                                     QStringLiteral("Trovex test add-in")),
        com::ClassEntry::Of<Document>(QStringLiteral(TEST_ADDIN_DOC_PROGID), QStringLiteral(TEST_ADDIN_DOC_CLSID)),
    });
    // The initialiser of a local static runs once, so repeated calls do not set the hooks again.
    // The lambda can use module without capturing it because module is static as well.
    static const bool hooked = [] {
        // The && chain stops at the first write that fails and returns that failure as the hook's
        // result.
        module.SetRegisterHook([](const QString&) {
            auto& store = win32::RegistryStore::Instance();
            return store.SetString(win32::HKEY_CURRENT_USER, kAddinsKey, QStringLiteral("FriendlyName"),
                                   QStringLiteral(TEST_ADDIN_NAME)) &&
                   store.SetString(win32::HKEY_CURRENT_USER, kAddinsKey, QStringLiteral("Description"),
                                   QStringLiteral(TEST_ADDIN_DESCRIPTION)) &&
                   store.SetDword(win32::HKEY_CURRENT_USER, kAddinsKey, QStringLiteral("LoadBehavior"), 0);
        });
        module.SetUnregisterHook([] {
            win32::RegistryStore::Instance().DeleteKeyTree(win32::HKEY_CURRENT_USER, kAddinsKey);
            return true;
        });
        return true;
    }();
    (void)hooked;
    return module;
}

}  // namespace

// Module() has internal linkage, so the exports have to be made in this source file.
TROVEX_COM_SERVER_EXPORTS(Module())
