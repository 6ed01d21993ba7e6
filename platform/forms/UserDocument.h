#pragma once
// VB's UserDocument: a form-like container that a host window shows (the stand-in IDE puts
// Widget() into a dockable tool window). The document's controls are made in CreateControls
// when its window is first needed, followed by InitProperties; Show and Hide come as the host
// shows and hides it; Resize as its size changes.
#include "forms/FormBase.h"

namespace vb::forms {

class UserDocument : public FormBase {
public:
    explicit UserDocument(const QString& name = QString());
    ~UserDocument() override;

    const QString& Name() const { return m_name; }

    // --- events (Resize and the mouse and key events are the base's) ---
    Event<> Initialize;
    Event<> InitProperties;
    Event<> Show;
    Event<> Hide;

protected:
    virtual void CreateControls() {}

    void EnsureWindow() override;
    bool WindowEvent(QEvent* event) override;

private:
    QString m_name;
    bool m_creating = false;
};

}  // namespace vb::forms
