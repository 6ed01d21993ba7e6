#pragma once
// One tab of the tab control (vbalDTabControl): its key, caption, icon (an index into the
// control's image list, -1 for none), tool tip, whether the user may close it, and the panel
// it shows while it is selected. A tab removed from its control keeps its values but no
// longer changes anything on screen.
#include <QString>

#include <cstdint>
#include <memory>

namespace vb::forms {

class Control;
class vbalDTabControl;

class DTab {
public:
    explicit DTab(const QString& key) : m_key(key) {}

    const QString& Key() const { return m_key; }
    // The 1-based position in the tab bar; 0 once removed.
    int32_t Index() const;
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int32_t IconIndex() const { return m_iconIndex; }
    void SetIconIndex(int32_t index);
    const QString& ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& text);
    // Closable tabs carry a close button; a closed tab is removed by the control itself after
    // its TabClose event.
    bool CanClose() const { return m_canClose; }
    void SetCanClose(bool canClose);
    bool Selected() const;
    // Writing true selects the tab (false does nothing: some tab is always selected).
    void SetSelected(bool selected);
    // The container shown in the control's client area while this tab is selected, and hidden
    // otherwise. Not owned.
    std::shared_ptr<Control> Panel() const { return m_panel.lock(); }
    void SetPanel(const std::shared_ptr<Control>& panel);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }

    // The control the tab is on, nullptr once removed.
    vbalDTabControl* Owner() const { return m_owner; }

private:
    friend class DTabs;
    friend class vbalDTabControl;
    QString m_key;
    QString m_caption;
    int32_t m_iconIndex = -1;
    QString m_toolTip;
    bool m_canClose = true;
    std::weak_ptr<Control> m_panel;
    QString m_tag;
    vbalDTabControl* m_owner = nullptr;
};

}  // namespace vb::forms
