#pragma once
// The tabbed dialog container: a row of tabs above one page per tab. Controls placed in it
// sit on one of its pages and show only while that page's tab is selected; their Left and
// Top count from the container's top-left corner (the tab row included), as on the form.
// A control placed in the container goes to the page of the tab selected at that moment
// (as when it is drawn there), or to the page PlaceOnTab names.
//
// Setting Tab selects a tab and raises Click(PreviousTab) inside the setting call; a user's
// click on a tab raises it too. Tab numbers count from 0; a number outside the tabs raises 381.
#include "forms/Control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QFrame;
class QTabBar;

namespace vb::forms {

class SSTab : public Control {
public:
    SSTab();
    ~SSTab() override;

    int16_t Tabs() const { return static_cast<int16_t>(m_pages.size()); }
    // At least one tab (380 otherwise). New tabs are captioned "Tab n"; the controls of tabs
    // that go move to the last remaining tab.
    void SetTabs(int16_t count);
    int16_t Tab() const { return m_current; }
    void SetTab(int16_t tab);
    QString TabCaption(int16_t tab) const;
    void SetTabCaption(int16_t tab, const QString& caption);  // "&" marks the access key
    bool TabEnabled(int16_t tab) const;
    void SetTabEnabled(int16_t tab, bool enabled);
    bool TabVisible(int16_t tab) const;
    void SetTabVisible(int16_t tab, bool visible);

    // The caption of the selected tab.
    QString Caption() const override;
    void SetCaption(const QString& caption) override;

    // Moves a control of this container to the page of `tab`.
    void PlaceOnTab(Control& child, int16_t tab);
    // The tab whose page holds `child` (-1 when it is not in this container).
    int16_t TabOf(const Control& child) const;

    bool IsContainer() const override { return true; }
    QWidget* ClientWidget(Control& child) override;
    void ChildRemoved(Control& child) override;

    void SetFont(const QFont& font) override;

    // The page widget of a tab and the tab row, for tests.
    QWidget* Page(int16_t tab) const;
    QTabBar* Bar() const { return m_bar; }

    // Click(PreviousTab): the selected tab changed.
    Event<int16_t> Click;

protected:
    void Resized() override;

private:
    void CheckLive() const;
    void CheckTab(int16_t tab) const;
    void AddPage();
    void Layout();
    void ShowCurrentPage();

    QTabBar* m_bar;
    QFrame* m_frame;
    std::unique_ptr<QObject> m_context;
    std::vector<QWidget*> m_pages;
    std::map<const Control*, QWidget*> m_childPage;
    int16_t m_current = 0;
    int m_changing = 0;
};

}  // namespace vb::forms
