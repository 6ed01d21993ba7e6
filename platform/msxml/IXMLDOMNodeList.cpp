/*
 * Answers from DocData's child cache, asking anew at each call, so an index can name another child
 * after the tree changes. Holding the parent object keeps its node alive.
 */
#include "msxml/IXMLDOMNodeList.h"

#include "msxml/DocData.h"
#include "msxml/IXMLDOMNode.h"

namespace msxml {

IXMLDOMNodeList::IXMLDOMNodeList(std::shared_ptr<DocData> data, std::shared_ptr<const IXMLDOMNode> parent)
    : m_data(std::move(data)), m_parent(std::move(parent))
{
}

int32_t IXMLDOMNodeList::length() const
{
    return m_data->ChildCount(m_parent->Handle());
}

std::shared_ptr<IXMLDOMNode> IXMLDOMNodeList::item(int32_t index) const
{
    return IXMLDOMNode::Wrap(m_data, m_data->Child(m_parent->Handle(), index));
}

}  // namespace msxml
