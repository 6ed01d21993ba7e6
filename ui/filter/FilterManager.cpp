/*
 * Keeps the matches of a search as XML elements and turns each into a list line with the user's
 * style sheet. Setup connects it to a page's result collection; each match then added is stored,
 * rendered and announced through OnAdd. Because the elements are kept, Refresh can rebuild the
 * list with a changed sheet without searching again. The document, mlngIndex and mlngChildren
 * describe the same elements and have to change together.
 */
#include "ui/filter/FilterManager.h"

#include "core/addin/Globals.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/ErrorManager.h"
#include "vbide/VBComponent.h"
#include "vbide/VBProject.h"
#include "ui/result_window/Page.h"

#include "msxml/DOMDocument.h"
#include "msxml/IXMLDOMElement.h"
#include "msxml/IXMLDOMNodeList.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"

namespace {

const QString kRoot = QStringLiteral("SearchResult");
const QString kItem = QStringLiteral("MatchItem");

}  // namespace

FilterManager::FilterManager()
{
    // Creates the document with its root element, which the other methods expect to find.
    Clear();
    mobjSetting = gobjSetting;
    mconPropertyChange =
        vb::Obj(mobjSetting).PropertyChange.Connect([this](QString PropName) { mobjSetting_PropertyChange(PropName); });
}

FilterManager::~FilterManager()
{
    vb::IgnoreErrors({
        [this] { mconPropertyChange.Disconnect(); },
        [this] { mobjSetting.reset(); },
    });
}

std::shared_ptr<msxml::DOMDocument> FilterManager::StyleSheet()
{
    // One document object is reused, but the text is loaded at every call, so the result follows
    // the current setting.
    if (!mobjStyleSheet)
        mobjStyleSheet = msxml::DOMDocument::Create();
    // Whether it parsed shows in the root element; the renders find out.
    mobjStyleSheet->loadXML(vb::Obj(gobjSetting).XSL());
    return mobjStyleSheet;
}

void FilterManager::Save(const QString& filename)
{
    vb::Obj(mobjResult).save(filename);
}

std::shared_ptr<msxml::IXMLDOMElement> FilterManager::Item(int32_t id)
{
    // Match numbers start at 1 and sit one slot lower, so number 3 is looked up in mlngIndex[2].
    // An entry of -1 marks a number that has no element.
    if (id < 1 || static_cast<size_t>(id) > mlngIndex.size() || mlngIndex[static_cast<size_t>(id) - 1] < 0)
        return nullptr;
    const auto root = vb::Obj(mobjResult).documentElement();
    if (!root)
        return nullptr;
    return std::dynamic_pointer_cast<msxml::IXMLDOMElement>(
        root->childNodes()->item(mlngIndex[static_cast<size_t>(id) - 1]));
}

void FilterManager::Clear()
{
    if (!mobjResult)
        mobjResult = msxml::DOMDocument::Create();
    // A new root drops all elements at once. The index and the count are reset with it, as old
    // positions would otherwise point at the wrong children of the new root.
    mobjResult->setDocumentElement(mobjResult->createElement(kRoot));
    mlngIndex.clear();
    mlngChildren = 0;
}

void FilterManager::Setup(const std::shared_ptr<Page>& page)
{
    Page& p = vb::Obj(page);
    mobjParent = page;
    // Disconnected first, so that a second Setup does not keep listening to the earlier
    // collection. Matches already in the new collection are not read; only later additions are
    // recorded.
    mconAdd.Disconnect();
    mconClear.Disconnect();
    mcolResult = p.mcolResult;
    ResultCollection& results = vb::Obj(mcolResult);
    mconAdd = results.OnAdd.Connect([this](std::shared_ptr<PositionInfo> pi) { mcolResult_OnAdd(pi); });
    mconClear = results.OnClear.Connect([this] { mcolResult_OnClear(); });
}

void FilterManager::TearDown()
{
    // The document and its index are left alone, so Save and Item still work on the stored matches
    // afterwards.
    vb::IgnoreErrors({
        [this] { mobjParent.reset(); },
        [this] {
            mconAdd.Disconnect();
            mconClear.Disconnect();
            mcolResult.reset();
        },
    });
}

QString FilterManager::Render(msxml::IXMLDOMElement& element)
{
    // The sheet as StyleSheet would read it now, parsed for this render (no document object
    // kept, nothing copied); the transformation keeps the compilation of an unchanged text
    // that reads no other file.
    return element.transformNodeWithSheetText(vb::Obj(gobjSetting).XSL());
}

void FilterManager::Refresh(Page& page)
{
    page.ClearList();
    // A sheet that does not parse has no root element; the list, already cleared, then stays
    // empty.
    if (!StyleSheet()->documentElement())
        return;
    const auto root = vb::Obj(mobjResult).documentElement();
    if (!root)
        return;
    const auto children = root->childNodes();
    const int32_t count = children->length();
    for (int32_t i = 0; i < count; ++i) {
        const auto element = std::dynamic_pointer_cast<msxml::IXMLDOMElement>(children->item(i));
        if (!element)
            continue;
        const QString text = Render(*element);
        // The match number goes back to the page with the line, so a line can be traced to its
        // match whatever its position.
        page.AddListItem(text, vb::CLng(element->getAttribute(QStringLiteral("ID"))));
    }
}

void FilterManager::mcolResult_OnAdd(const std::shared_ptr<PositionInfo>& pi)
{
    // Any failure leaves the match without a line, silently.
    try {
        PositionInfo& m = vb::Obj(pi);
        msxml::DOMDocument& doc = vb::Obj(mobjResult);
        const auto element = doc.createElement(kItem);
        element->setAttribute(QStringLiteral("ID"), m.mlngID);
        element->setAttribute(QStringLiteral("Y1"), m.mlngY1);
        element->setAttribute(QStringLiteral("Y2"), m.mlngY2);
        element->setAttribute(QStringLiteral("X1"), m.mlngX1);
        element->setAttribute(QStringLiteral("X2"), m.mlngX2);
        element->setAttribute(QStringLiteral("ScreenX1"), m.ScreenX1());
        element->setAttribute(QStringLiteral("ScreenX2"), m.ScreenX2());
        element->setAttribute(QStringLiteral("StartPos"), m.StartPos(m.mlngY1));
        element->setAttribute(QStringLiteral("EndPos"), m.EndPos(m.mlngY1));
        element->setAttribute(QStringLiteral("MatchStr"), m.MatchStr());
        element->setAttribute(QStringLiteral("ComponentName"), vb::Obj(m.component()).Name());
        element->setAttribute(QStringLiteral("ProjectName"), vb::Obj(m.project()).Name());
        element->setAttribute(QStringLiteral("RelativeStartPos"), m.RelativeMatchStartPos());
        element->setAttribute(QStringLiteral("RelativeEndPos"), m.RelativeMatchEndPos());
        element->setAttribute(QStringLiteral("ProcName"), m.ProcName());
        element->setAttribute(QStringLiteral("ProcType"), m.ProcType());
        element->setAttribute(QStringLiteral("Line"), m.line());
        // Appended only when all attributes are set: if reading one of them fails, no half-filled
        // element is left behind and the count stays right.
        vb::Obj(doc.documentElement()).appendChild(element);

        // The index follows the element, so that Item finds it by the match's number
        // whatever happened to the matches before it.
        const int32_t position = mlngChildren++;
        if (m.mlngID >= 1) {
            const auto slot = static_cast<size_t>(m.mlngID);
            // Gaps are filled with -1. If match 2 fails before it is appended, matches 1 and 3
            // become children 0 and 1 and the index reads 0, -1, 1, so Item(3) finds child 1 and
            // Item(2) returns null.
            if (mlngIndex.size() < slot)
                mlngIndex.resize(slot, -1);
            mlngIndex[slot - 1] = position;
        }

        // Rendered after storing, so a match whose rendering fails gets no line now but remains in
        // the document for Save and a later Refresh.
        QString line = Render(*element);
        OnAdd.Raise(line, m.mlngID);
    } catch (const vb::Error&) {
    }
}

void FilterManager::mcolResult_OnClear()
{
    ShowingErrors([this] {
        // Emptied before the event is raised, so listeners already find no matches.
        Clear();
        OnClear.Raise();
    });
}

void FilterManager::mobjSetting_PropertyChange(const QString& PropName)
{
    // Other settings do not affect the lines. Nothing is rendered here; the event leaves it to the
    // listener to ask for a Refresh.
    if (PropName == QLatin1String("XSL"))
        OnRefresh.Raise();
}
