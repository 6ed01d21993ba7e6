#include "forms/DTab.h"

#include "forms/vbalDTabControl.h"

namespace vb::forms {

int32_t DTab::Index() const
{
    // The third tab has position 2 and reports 3; a position of -1 becomes 0.
    return m_owner ? m_owner->Tabs().PositionOf(this) + 1 : 0;
}

void DTab::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (m_owner)
        m_owner->Refresh(*this);
}

void DTab::SetIconIndex(int32_t index)
{
    m_iconIndex = index;
    if (m_owner)
        m_owner->Refresh(*this);
}

void DTab::SetToolTipText(const QString& text)
{
    // A tool tip changes nothing on the bar: the tabs keep their places. (A page writes its
    // status line here for every match.)
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    if (m_owner)
        m_owner->RefreshToolTip(*this);
}

void DTab::SetCanClose(bool canClose)
{
    m_canClose = canClose;
    if (m_owner)
        m_owner->Refresh(*this);
}

bool DTab::Selected() const
{
    return m_owner && m_owner->SelectedTab().get() == this;
}

void DTab::SetSelected(bool selected)
{
    if (selected && m_owner)
        m_owner->Select(*this);
}

void DTab::SetPanel(const std::shared_ptr<Control>& panel)
{
    m_panel = panel;
    if (m_owner)
        m_owner->LayoutPanels();
}

}  // namespace vb::forms
