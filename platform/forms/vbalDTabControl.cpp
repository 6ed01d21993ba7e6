/*
 * Drives a Qt tab row with a framed client area below it, where the selected tab's panel is shown.
 * Index i of the bar and m_tabs.m_items[i] stand for the same tab, so an insertion or removal must
 * reach both before an index is used. A selection by the user or by code ends in CurrentChanged,
 * which places the panels and then raises TabSelected. Clicks are pieced together from a press and
 * a release, which arrive through the bar's callbacks or the event filter and share the remembered
 * press state.
 */
#include "forms/vbalDTabControl.h"

#include "forms/ControlCollection.h"
#include "forms/DTab.h"
#include "forms/DTabBarWidget.h"
#include "forms/ImageList.h"
#include "forms/Input.h"
#include "forms/Twips.h"
#include "vbrt/Error.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

// Constructed during static initialization, so the class name and its factory are handed over
// without a call from elsewhere.
const ControlClassRegistration registration(u"vbalDTab6TVX.vbalDTabControl"_s,
                                            [] { return std::make_shared<vbalDTabControl>(); });

// A caption shows its text as it is: an ampersand is no access key here.
QString BarText(const QString& caption)
{
    QString s = caption;
    // "R&D" goes to the bar as "R&&D", which Qt draws with a single ampersand.
    s.replace(u'&', u"&&"_s);
    return s;
}

}  // namespace

// The base is constructed first, so Widget() already exists when the bar and the client frame are
// created as its children.
vbalDTabControl::vbalDTabControl()
    : Control(new QWidget, u"DTabControl"_s), m_tabs(*this), m_bar(new DTabBarWidget(Widget())),
      m_client(new QFrame(Widget())), m_clientObject(m_client.data()), m_context(std::make_unique<QObject>())
{
    m_bar->setExpanding(false);
    m_bar->setElideMode(Qt::ElideNone);
    m_bar->setUsesScrollButtons(true);
    m_bar->setDrawBase(true);
    m_bar->setFocusPolicy(Qt::TabFocus);
    // These callbacks capture this, so the destructor has to clear them while the bar still
    // exists.
    m_bar->onPress = [this](QMouseEvent& e) { BarPress(e); };
    m_bar->onRelease = [this](QMouseEvent& e) { BarRelease(e); };
    m_bar->onDoubleClick = [this](QMouseEvent& e) { BarDoubleClick(e); };
    m_client->setFrameShape(QFrame::StyledPanel);
    m_client->setFrameShadow(QFrame::Sunken);
    WatchInput(m_client);
    // m_context is the receiver of the connection: deleting it disconnects the lambda, whatever
    // the lifetime of the bar.
    QObject::connect(m_bar, &QTabBar::currentChanged, m_context.get(), [this](int index) { CurrentChanged(index); });
    Layout();
}

// Everything that could call back into this object is cut before the members go: the image list's
// listener, the bar's callbacks and the Qt connections. Tabs are shared, so a caller may hold one
// longer than the control lives; clearing m_owner keeps such a tab from pointing at a dead
// control.
vbalDTabControl::~vbalDTabControl()
{
    if (auto list = m_imageList.lock())
        list->RemoveListener(m_imageListener);
    if (m_bar) {
        m_bar->onPress = nullptr;
        m_bar->onRelease = nullptr;
        m_bar->onDoubleClick = nullptr;
    }
    m_context.reset();
    for (auto& tab : m_tabs.m_items)
        tab->m_owner = nullptr;
}

std::shared_ptr<DTab> vbalDTabControl::SelectedTab() const
{
    // Once the bar is gone there is no current index to ask for, and the last selection recorded
    // by CurrentChanged answers instead.
    if (!m_bar)
        return m_selected.lock();
    const int index = m_bar->currentIndex();
    if (index < 0 || index >= m_tabs.Count())
        return nullptr;
    return m_tabs.m_items[static_cast<std::size_t>(index)];
}

// --- tabs ---

void vbalDTabControl::Inserted(int position)
{
    if (!m_bar)
        return;
    // The tab must already stand at this position in m_items; the bar follows the collection, not
    // the other way round.
    const DTab& tab = *m_tabs.m_items[static_cast<std::size_t>(position)];
    // insertTab may emit currentChanged at once, for instance for the first tab. While the counter
    // is above zero CurrentChanged ignores that, and the call at the end handles the selection
    // once, with the row complete.
    ++m_changingTabs;
    QIcon icon;
    if (auto list = m_imageList.lock())
        icon = list->IconAt(tab.IconIndex());
    m_bar->insertTab(position, icon, BarText(tab.Caption()));
    m_bar->setTabToolTip(position, tab.ToolTipText());
    UpdateCloseButton(position);
    --m_changingTabs;
    Layout();
    // CurrentChanged compares tabs, not indexes: inserting at 0 before a selected tab moves the
    // current index from 0 to 1, but the tab is the same and no TabSelected is raised.
    CurrentChanged(m_bar->currentIndex());
}

// m_items must have dropped the tab before this runs, since the final CurrentChanged looks up the
// bar's new index there. Removing the last tab gives index -1, and TabSelected then carries
// nullptr.
void vbalDTabControl::Removed(int position, const std::shared_ptr<DTab>& tab)
{
    if (!m_bar)
        return;
    ++m_changingTabs;
    if (QWidget* button = m_bar->tabButton(position, QTabBar::RightSide)) {
        m_bar->setTabButton(position, QTabBar::RightSide, nullptr);
        // The removal can be running inside this button's own clicked signal, so the button may
        // only be deleted later, from the event loop.
        button->deleteLater();
    }
    m_bar->removeTab(position);
    --m_changingTabs;
    // LayoutPanels walks only the tabs still in the collection and would never hide this panel.
    if (auto panel = tab->Panel())
        panel->SetVisible(false);
    Layout();
    CurrentChanged(m_bar->currentIndex());
}

void vbalDTabControl::Select(const DTab& tab)
{
    if (!m_bar)
        return;
    const int position = m_tabs.PositionOf(&tab);
    // The bar emits currentChanged only when the index differs, so selecting the current tab again
    // raises no event.
    if (position >= 0)
        m_bar->setCurrentIndex(position);
}

void vbalDTabControl::Refresh(const DTab& tab)
{
    if (!m_bar)
        return;
    const int position = m_tabs.PositionOf(&tab);
    if (position < 0)
        return;
    m_bar->setTabText(position, BarText(tab.Caption()));
    m_bar->setTabToolTip(position, tab.ToolTipText());
    QIcon icon;
    if (auto list = m_imageList.lock())
        icon = list->IconAt(tab.IconIndex());
    m_bar->setTabIcon(position, icon);
    UpdateCloseButton(position);
    // A new caption, font extent or icon can change the height the bar asks for.
    Layout();
}

void vbalDTabControl::RefreshToolTip(const DTab& tab)
{
    // A tool tip takes no room in the row, so no layout follows here.
    const int position = m_bar ? m_tabs.PositionOf(&tab) : -1;
    if (position >= 0)
        m_bar->setTabToolTip(position, tab.ToolTipText());
}

void vbalDTabControl::CurrentChanged(int index)
{
    if (m_changingTabs)
        return;
    std::shared_ptr<DTab> tab =
        index >= 0 && index < m_tabs.Count() ? m_tabs.m_items[static_cast<std::size_t>(index)] : nullptr;
    // The panels are switched before the event, so a handler of TabSelected finds the new panel in
    // place. They are laid out even when the selection is unchanged, as a tab or its panel may be
    // new.
    LayoutPanels();
    if (tab == m_selected.lock())
        return;
    // Recorded before the event is raised, so that a handler which selects another tab is compared
    // with the current state.
    m_selected = tab;
    TabSelected(tab);
}

void vbalDTabControl::UpdateCloseButton(int position)
{
    if (!m_bar)
        return;
    const DTab& tab = *m_tabs.m_items[static_cast<std::size_t>(position)];
    QWidget* existing = m_bar->tabButton(position, QTabBar::RightSide);
    // Nothing to do when the button's presence already matches CanClose; an existing button is
    // kept.
    if (tab.CanClose() == (existing != nullptr))
        return;
    if (!tab.CanClose()) {
        m_bar->setTabButton(position, QTabBar::RightSide, nullptr);
        existing->deleteLater();
        return;
    }
    auto* button = new QToolButton(m_bar);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(m_bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // The button follows the font but never falls below 12 pixels: a font height of 16 gives a
    // side of 14 and an icon of 10, a height of 13 gives 12 and 8.
    const int side = std::max(12, QFontMetrics(m_bar->font()).height() - 2);
    button->setFixedSize(side, side);
    button->setIconSize(QSize(side - 4, side - 4));
    button->setToolTip(u"Close"_s);
    // The lambda remembers the button and not a position, because positions shift as tabs come and
    // go; CloseClicked looks the tab up at the time of the click.
    QObject::connect(button, &QToolButton::clicked, m_context.get(), [this, button] { CloseClicked(button); });
    m_bar->setTabButton(position, QTabBar::RightSide, button);
}

void vbalDTabControl::CloseClicked(QWidget* button)
{
    if (!m_bar)
        return;
    // Holds the control for the length of the call, in case a handler of TabClose releases the
    // last other reference.
    std::shared_ptr<Control> self = weak_from_this().lock();
    std::shared_ptr<DTab> tab;
    for (int i = 0; i < m_tabs.Count(); ++i)
        if (m_bar->tabButton(i, QTabBar::RightSide) == button)
            tab = m_tabs.m_items[static_cast<std::size_t>(i)];
    if (!tab)
        return;
    bool cancel = false;
    TabClose(tab, cancel);
    // A handler may have removed the tab itself, and then there is nothing left to remove.
    if (cancel || tab->m_owner != this)
        return;
    // PositionOf counts from 0 and Remove from 1, so the position is raised by one; it is looked
    // up again because the handler may have moved tabs.
    m_tabs.Remove(m_tabs.PositionOf(tab.get()) + 1);
}

QWidget* vbalDTabControl::CloseButton(const DTab& tab) const
{
    if (!m_bar)
        return nullptr;
    const int position = m_tabs.PositionOf(&tab);
    return position < 0 ? nullptr : m_bar->tabButton(position, QTabBar::RightSide);
}

// --- image list ---

void vbalDTabControl::SetImageList(const std::shared_ptr<vb::forms::ImageList>& list)
{
    // The old list has to be left before m_imageList is replaced, as its listener number means
    // nothing to the new list. The control holds the list weakly and does not keep it alive.
    if (auto old = m_imageList.lock())
        old->RemoveListener(m_imageListener);
    m_imageList = list;
    m_imageListener = 0;
    if (list) {
        m_imageListener = list->AddListener([this] { RefreshIcons(); });
        if (m_bar && list->ImageWidth() > 0 && list->ImageHeight() > 0)
            m_bar->setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
    }
    RefreshIcons();
}

void vbalDTabControl::RefreshIcons()
{
    if (!m_bar)
        return;
    auto list = m_imageList.lock();
    // A list without an image size leaves the bar's icon size as it was.
    if (list && list->ImageWidth() > 0 && list->ImageHeight() > 0)
        m_bar->setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
    for (int i = 0; i < m_tabs.Count(); ++i)
        m_bar->setTabIcon(i, list ? list->IconAt(m_tabs.m_items[static_cast<std::size_t>(i)]->IconIndex()) : QIcon());
    Layout();
}

// --- geometry ---

void vbalDTabControl::SetFont(const QFont& font)
{
    Control::SetFont(font);
    Layout();
}

void vbalDTabControl::Resized()
{
    Layout();
}

void vbalDTabControl::Layout()
{
    if (!m_bar || !m_client)
        return;
    QWidget* w = Widget();
    if (!w)
        return;
    // The row keeps room for a line of text even when the bar asks for less: with a font height of
    // 16 and a hint of 20 it is 24 pixels high.
    const int barHeight = std::max(m_bar->sizeHint().height(), QFontMetrics(w->font()).height() + 8);
    m_bar->setGeometry(0, 0, w->width(), barHeight);
    // A control lower than its tab row gets a client frame of height 0.
    m_client->setGeometry(0, barHeight, w->width(), std::max(0, w->height() - barHeight));
    m_client->lower();
    LayoutPanels();
}

QRect vbalDTabControl::ClientRect() const
{
    if (!m_client)
        return QRect();
    // A control squeezed below its frame's width has an empty client area, never a negative one.
    const QRect inner = m_client->contentsRect();
    // contentsRect is relative to the frame, so the frame's position is added: a frame at (0, 24)
    // with a border of 1 pixel gives an area starting at (1, 25).
    return QRect(m_client->pos() + inner.topLeft(), inner.size().expandedTo(QSize(0, 0)));
}

void vbalDTabControl::LayoutPanels()
{
    if (!m_bar || !m_client)
        return;
    QWidget* w = Widget();
    if (!w)
        return;
    const std::shared_ptr<DTab> selected = SelectedTab();
    const QRect area = ClientRect();
    for (const auto& tab : m_tabs.m_items) {
        std::shared_ptr<Control> panel = tab->Panel();
        if (!panel || !panel->Widget())
            continue;
        // Panels of the other tabs are only hidden; their geometry is set when their tab is
        // selected.
        if (tab != selected) {
            if (panel->Visible())
                panel->SetVisible(false);
            continue;
        }
        QWidget* pw = panel->Widget();
        QWidget* parent = pw->parentWidget();
        QPoint at;
        // A panel need not be a child of this control, so the area's corner is expressed in the
        // coordinates of the panel's own parent. With the control at (10, 20) in a form that also
        // holds the panel, the corner (1, 25) becomes (11, 45). Without a common ancestor the way
        // goes through screen coordinates.
        if (!parent)
            at = w->mapToGlobal(area.topLeft());
        else if (parent->isAncestorOf(w))
            at = w->mapTo(parent, area.topLeft());
        else
            at = parent->mapFromGlobal(w->mapToGlobal(area.topLeft()));
        if (pw->geometry() != QRect(at, area.size()))
            panel->Move(TwipsFromPixels(at.x()), TwipsFromPixels(at.y()), TwipsFromPixels(area.width()),
                        TwipsFromPixels(area.height()));
        if (!panel->Visible())
            panel->SetVisible(true);
        // A panel that is a sibling of the control would otherwise be covered by it.
        pw->raise();
    }
}

// --- mouse ---

std::shared_ptr<DTab> vbalDTabControl::TabAt(const QPoint& barPos) const
{
    if (!m_bar)
        return nullptr;
    const int index = m_bar->tabAt(barPos);
    if (index < 0 || index >= m_tabs.Count())
        return nullptr;
    return m_tabs.m_items[static_cast<std::size_t>(index)];
}

QPointF vbalDTabControl::TwipsOf(const QWidget* from, const QPointF& pos) const
{
    // mapTo needs the source widget to lie inside the control; the position is rounded to whole
    // pixels on the way.
    const QPointF p = from == Widget() ? pos : QPointF(from->mapTo(Widget(), pos.toPoint()));
    return p * TwipsPerPixel;
}

void vbalDTabControl::BarPress(QMouseEvent& event)
{
    const std::shared_ptr<DTab> tab = TabAt(event.position().toPoint());
    // A right press selects the tab under it too, so that the menu it opens acts on that tab.
    if (tab && event.button() == Qt::RightButton && m_bar && m_bar->isEnabled())
        tab->SetSelected(true);
    // Either the tab's press or the outside press is armed, never both, so the release can
    // complete only the kind of click that was begun.
    m_pressedTab = tab;
    m_pressedButton = tab ? event.button() : Qt::NoButton;
    m_outsidePressButton = tab ? Qt::NoButton : event.button();
}

void vbalDTabControl::BarRelease(QMouseEvent& event)
{
    // Keeps the control alive while the click handlers run.
    std::shared_ptr<Control> self = weak_from_this().lock();
    const std::shared_ptr<DTab> tab = TabAt(event.position().toPoint());
    const QPointF p = TwipsOf(m_bar, event.position());
    const int16_t button = VbButton(event.button());
    const int16_t shift = VbShift(event.modifiers());
    if (tab) {
        // A click needs the same tab and the same button at both ends: a press on one tab released
        // over another reports nothing.
        const bool same = tab == m_pressedTab.lock() && m_pressedButton == event.button();
        // The press is forgotten before the event is raised, so a handler that runs its own event
        // loop starts with a clean state.
        m_pressedTab.reset();
        m_pressedButton = Qt::NoButton;
        m_clickedTab = same && event.button() == Qt::LeftButton ? tab : std::shared_ptr<DTab>();
        if (same)
            TabClick(tab, button, shift, float(p.x()), float(p.y()));
    } else if (m_outsidePressButton == event.button()) {
        m_outsidePressButton = Qt::NoButton;
        TabBarClick(button, shift, float(p.x()), float(p.y()));
    }
}

void vbalDTabControl::BarDoubleClick(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton) {
        BarPress(event);  // a quick second click of another button counts as a click
        return;
    }
    std::shared_ptr<Control> self = weak_from_this().lock();
    // Qt sends another release after the double click; with no press armed it reports no further
    // click.
    m_pressedTab.reset();
    m_pressedButton = Qt::NoButton;
    m_outsidePressButton = Qt::NoButton;
    // A double click belongs to the tab its first click was on. When that click moved the tabs
    // (a click on the new-tab tab inserts a tab where it was), the second one is a click of
    // its own on whatever tab is under the mouse now.
    const std::shared_ptr<DTab> tab = TabAt(event.position().toPoint());
    const std::shared_ptr<DTab> clicked = m_clickedTab.lock();
    // One recorded click serves one double click at most.
    m_clickedTab.reset();
    if (tab && clicked && tab != clicked) {
        BarPress(event);
        return;
    }
    if (tab)
        TabDoubleClick(tab);
}

// Only observes: every path returns false, so the widgets still receive their events.
bool vbalDTabControl::FilterEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Move: break;
    default: return false;
    }
    // The control's own widget and the client frame: everything outside the tab row's tabs.
    if (watched != Widget() && watched != m_clientObject)
        return false;
    // Filters see the input of a disabled widget before Qt drops it.
    if (!static_cast<QWidget*>(watched)->isEnabled() && event->type() != QEvent::Move)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A second quick press arrives as a double click and arms the click like a first press
        // does.
        m_outsidePressButton = static_cast<QMouseEvent*>(event)->button();
        m_pressedTab.reset();
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_outsidePressButton == me->button()) {
            m_outsidePressButton = Qt::NoButton;
            const QPointF p = TwipsOf(static_cast<QWidget*>(watched), me->position());
            TabBarClick(VbButton(me->button()), VbShift(me->modifiers()), float(p.x()), float(p.y()));
        }
        break;
    }
    case QEvent::Move:
        // Panels parented elsewhere do not move along with the control and must be placed again. A
        // move of the client frame needs nothing here, as Layout places the panels itself.
        if (watched == Widget())
            LayoutPanels();
        break;
    default: break;
    }
    return false;
}

}  // namespace vb::forms
