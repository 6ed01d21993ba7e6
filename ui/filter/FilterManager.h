#pragma once
// The XML model of one result page's matches and their rendering through the user's style
// sheet. Every match the page's results add becomes a MatchItem element of a SearchResult
// document and is rendered on its own through the XSL text of the settings; the output is the
// line the page shows for that match (OnAdd). Clearing the results empties the document
// (OnClear); a change of the style sheet asks the page to render every element again
// (OnRefresh, then Refresh).
//
// Item answers the element of a match by its number through an index kept beside the
// document, so that a match whose element could not be built shifts no later match.
#include "core/support/ObjStat.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace msxml {
class DOMDocument;
class IXMLDOMElement;
}  // namespace msxml

class GlobalSetting;
class Page;
class PositionInfo;
class ResultCollection;

class FilterManager {
    ObjStatEntry mobjStat{"FilterManager"};

public:
    // Makes the empty results document and binds the settings object.
    FilterManager();
    ~FilterManager();
    FilterManager(const FilterManager&) = delete;
    FilterManager& operator=(const FilterManager&) = delete;

    // The owning page (Setup to TearDown); nothing else reads it.
    std::weak_ptr<Page> mobjParent;

    // The style sheet, parsed anew from the setting's text at every read. A text that does not
    // parse leaves it without a root element.
    std::shared_ptr<msxml::DOMDocument> StyleSheet();
    // Writes the results document to the file, replacing it; errors go to the caller.
    void Save(const QString& filename);
    // The MatchItem element of the match numbered id; nothing when it has none.
    std::shared_ptr<msxml::IXMLDOMElement> Item(int32_t id);
    // Gives the results document a new, empty root.
    void Clear();
    // Binds the page and follows its result collection from then on.
    void Setup(const std::shared_ptr<Page>& page);
    // Lets go of the page and its collection, every step ignoring errors.
    void TearDown();
    // Renders every element again into the page's list: the list is cleared, then each
    // element in document order is rendered and added. The first failure ends it and goes to
    // the caller; a sheet without a root element renders nothing.
    void Refresh(Page& page);

    // The results document (what Save writes).
    const std::shared_ptr<msxml::DOMDocument>& ResultDocument() const { return mobjResult; }

    // Events, in declaration order.
    vb::Event<QString& /*line*/, int32_t /*id*/> OnAdd;
    vb::Event<> OnClear;
    vb::Event<> OnRefresh;

private:
    void mcolResult_OnAdd(const std::shared_ptr<PositionInfo>& pi);
    void mcolResult_OnClear();
    void mobjSetting_PropertyChange(const QString& PropName);
    QString Render(msxml::IXMLDOMElement& element);

    std::shared_ptr<msxml::DOMDocument> mobjStyleSheet;
    std::shared_ptr<msxml::DOMDocument> mobjResult;
    std::shared_ptr<GlobalSetting> mobjSetting;
    std::shared_ptr<ResultCollection> mcolResult;
    vb::Connection mconPropertyChange;
    vb::Connection mconAdd;
    vb::Connection mconClear;
    // Position among the root's children of the element of match n, at index n - 1; -1 for
    // a match without element.
    std::vector<int32_t> mlngIndex;
    int32_t mlngChildren = 0;
};
