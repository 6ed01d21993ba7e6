#include "forms/SSTab.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QFontMetrics>
#include <QFrame>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

// Both names, with and without the version suffix, create the same class.
const ControlClassRegistration registration(u"TabDlg.SSTab.1"_s, [] { return std::make_shared<SSTab>(); });
const ControlClassRegistration registrationUnversioned(u"TabDlg.SSTab"_s, [] { return std::make_shared<SSTab>(); });

}  // namespace

SSTab::SSTab()
    : Control(new QWidget, u"SSTabCtlWndClass"_s), m_bar(new QTabBar(Widget())), m_frame(new QFrame(Widget())),
      m_context(std::make_unique<QObject>())
{
    m_bar->setExpanding(false);
    m_bar->setDrawBase(false);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    ++m_changing;
    for (int i = 0; i < 3; ++i)
        AddPage();
    m_bar->setCurrentIndex(0);
    --m_changing;
    QObject::connect(m_bar, &QTabBar::currentChanged, m_context.get(), [this](int index) {
        if (m_changing || index < 0 || index == m_current)
            return;
        const int16_t previous = m_current;
        m_current = static_cast<int16_t>(index);
        ShowCurrentPage();
        Click(previous);
    });
    Layout();
    ShowCurrentPage();
}

SSTab::~SSTab() = default;

// Must run before m_bar or a page is touched, since those are children of Widget() and die with
// it.
void SSTab::CheckLive() const
{
    if (!Widget())
        RaiseRuntime(rt::ObjectNotSet);  // the control was removed
}

void SSTab::CheckTab(int16_t tab) const
{
    CheckLive();
    if (tab < 0 || tab >= Tabs())
        RaiseRuntime(rt::InvalidPropertyArrayIndex);
}

// Page name and caption both count from 0: the name is built before the push and the caption after
// it, hence the - 1. The first page is SSTabPage0 under "Tab 0". A page starts hidden until
// ShowCurrentPage picks it.
void SSTab::AddPage()
{
    auto* page = new QWidget(Widget());
    page->setObjectName(u"SSTabPage%1"_s.arg(m_pages.size()));
    m_pages.push_back(page);
    m_bar->addTab(u"Tab %1"_s.arg(m_pages.size() - 1));
    page->setGeometry(Widget()->rect());
    page->hide();
}

void SSTab::SetTabs(int16_t count)
{
    CheckLive();
    if (count < 1)
        RaiseRuntime(rt::InvalidPropertyValue);
    ++m_changing;
    while (Tabs() < count)
        AddPage();
    const int16_t previous = m_current;
    if (Tabs() > count) {
        // Controls of dropped pages go straight to the last page that stays. From 5 tabs to 2,
        // keep is page 1, and pages 4, 3 and 2 are taken off in that order.
        QWidget* keep = m_pages[static_cast<std::size_t>(count - 1)];
        while (Tabs() > count) {
            QWidget* page = m_pages.back();
            m_pages.pop_back();
            for (auto& [child, p] : m_childPage) {
                if (p != page)
                    continue;
                p = keep;
                if (QWidget* w = child->Widget()) {
                    // setParent moves the widget to (0, 0) and hides it, so position and
                    // visibility are put back by hand. The pages cover the same area, so the old
                    // position still fits.
                    const QPoint at = w->pos();
                    w->setParent(keep);
                    w->move(at);
                    w->setVisible(child->Visible());
                }
            }
            // After pop_back, Tabs() is the index of the page just taken off. Its controls have
            // moved out by now, so deleting the page does not delete their widgets.
            m_bar->removeTab(Tabs());
            page->deleteLater();
        }
        // With tab 4 selected and 2 tabs left, m_current becomes 1 and Click(4) follows at the
        // end.
        if (m_current >= count) {
            m_current = static_cast<int16_t>(count - 1);
            m_bar->setCurrentIndex(m_current);
        }
    }
    --m_changing;
    Layout();
    ShowCurrentPage();
    if (m_current != previous)
        Click(previous);
}

void SSTab::SetTab(int16_t tab)
{
    CheckTab(tab);
    if (tab == m_current)
        return;
    const int16_t previous = m_current;
    ++m_changing;
    m_bar->setCurrentIndex(tab);
    --m_changing;
    m_current = tab;
    ShowCurrentPage();
    Click(previous);
}

QString SSTab::TabCaption(int16_t tab) const
{
    CheckTab(tab);
    return m_bar->tabText(tab);
}

void SSTab::SetTabCaption(int16_t tab, const QString& caption)
{
    CheckTab(tab);
    m_bar->setTabText(tab, caption);
    Layout();
}

bool SSTab::TabEnabled(int16_t tab) const
{
    CheckTab(tab);
    return m_bar->isTabEnabled(tab);
}

// m_changing is not raised here: if the bar leaves a tab because it was disabled, the handler
// follows and raises Click.
void SSTab::SetTabEnabled(int16_t tab, bool enabled)
{
    CheckTab(tab);
    m_bar->setTabEnabled(tab, enabled);
}

bool SSTab::TabVisible(int16_t tab) const
{
    CheckTab(tab);
    return m_bar->isTabVisible(tab);
}

void SSTab::SetTabVisible(int16_t tab, bool visible)
{
    CheckTab(tab);
    m_bar->setTabVisible(tab, visible);
}

QString SSTab::Caption() const
{
    CheckLive();
    return m_bar->tabText(m_current);
}

void SSTab::SetCaption(const QString& caption)
{
    SetTabCaption(m_current, caption);
}

QWidget* SSTab::Page(int16_t tab) const
{
    CheckTab(tab);
    return m_pages[static_cast<std::size_t>(tab)];
}

// The first call for a child fixes its page; later calls return that page even when another tab is
// selected by then.
QWidget* SSTab::ClientWidget(Control& child)
{
    CheckLive();
    auto it = m_childPage.find(&child);
    if (it == m_childPage.end())
        it = m_childPage.emplace(&child, m_pages[static_cast<std::size_t>(m_current)]).first;
    return it->second;
}

// The map is keyed by address, so a stale entry could give a later control at the same address the
// wrong page.
void SSTab::ChildRemoved(Control& child)
{
    m_childPage.erase(&child);
}

void SSTab::PlaceOnTab(Control& child, int16_t tab)
{
    CheckTab(tab);
    if (child.Container() != this)
        RaiseRuntime(rt::InvalidProcedureCall);
    QWidget* page = m_pages[static_cast<std::size_t>(tab)];
    m_childPage[&child] = page;
    if (QWidget* w = child.Widget()) {
        const QPoint at = w->pos();
        w->setParent(page);
        w->move(at);
        w->setVisible(child.Visible());
    }
}

int16_t SSTab::TabOf(const Control& child) const
{
    auto it = m_childPage.find(&child);
    if (it == m_childPage.end())
        return -1;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == it->second)
            return static_cast<int16_t>(i);
    return -1;
}

void SSTab::SetFont(const QFont& font)
{
    Control::SetFont(font);
    Layout();
}

void SSTab::Resized()
{
    Layout();
}

void SSTab::Layout()
{
    if (!Widget())
        return;
    QWidget* w = Widget();
    const int barHeight = std::max(m_bar->sizeHint().height(), QFontMetrics(w->font()).height() + 8);
    m_bar->setGeometry(0, 0, w->width(), barHeight);
    // The frame starts one pixel above the bar's lower edge and is one pixel taller to make up for
    // it: height 200 with a bar of 24 gives top 23 and height 177.
    m_frame->setGeometry(0, barHeight - 1, w->width(), std::max(0, w->height() - barHeight + 1));
    m_frame->lower();
    for (QWidget* page : m_pages)
        page->setGeometry(w->rect());
    // The pages span the whole control, bar area included, so without this they would cover the
    // tabs and take their clicks.
    m_bar->raise();
}

void SSTab::ShowCurrentPage()
{
    if (!Widget())
        return;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(static_cast<int16_t>(i) == m_current);
    m_bar->raise();
}

}  // namespace vb::forms
