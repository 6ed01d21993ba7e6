#pragma once
// A dockable tool window made by an add-in through CreateToolWindow: it holds the document the
// add-in's class factory made, is shown and hidden as the window object's Visible says, and
// the user may close it, which sets Visible false in the model.
#include <QDockWidget>
#include <QPointer>

#include <memory>

namespace host {
class HostWindow;
}

namespace ide {

class ToolWindowDock : public QDockWidget {
    Q_OBJECT
public:
    static constexpr const char* WindowClass = "DockingView";

    explicit ToolWindowDock(std::shared_ptr<host::HostWindow> window, QWidget* parent = nullptr);
    ~ToolWindowDock() override;

    const std::shared_ptr<host::HostWindow>& Window() const { return m_window; }
    // Follows the window object: caption and visibility.
    void ShowModel();
    // The window is gone from the model: give the document back and go.
    void Release();

    // A document lays out its controls itself and asks for no size: docked, the window starts
    // at least this big, as the host's tool windows do, and the user sizes it from there.
    static constexpr int StartWidth = 320;
    static constexpr int StartHeight = 200;
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void GiveStartSize();

    std::shared_ptr<host::HostWindow> m_window;
    QPointer<QWidget> m_document;
    bool m_fromModel = false;
    bool m_sized = false;
};

}  // namespace ide
