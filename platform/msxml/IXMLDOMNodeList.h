#pragma once
// The live list of a node's children: it always shows the children as they are now.
#include <cstdint>
#include <memory>

struct _xmlNode;

namespace msxml {

struct DocData;
class IXMLDOMNode;

class IXMLDOMNodeList {
public:
    IXMLDOMNodeList(std::shared_ptr<DocData> data, std::shared_ptr<const IXMLDOMNode> parent);

    int32_t length() const;
    // The child at `index` (0-based); nullptr when there is none.
    std::shared_ptr<IXMLDOMNode> item(int32_t index) const;

private:
    std::shared_ptr<DocData> m_data;
    std::shared_ptr<const IXMLDOMNode> m_parent;
};

}  // namespace msxml
