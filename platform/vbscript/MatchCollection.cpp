#include "vbscript/MatchCollection.h"

#include "vbscript/MatchList.h"
#include "vbrt/Error.h"

namespace vbscript {

MatchCollection::MatchCollection(std::shared_ptr<const MatchList> list) : m_list(std::move(list))
{
}

int32_t MatchCollection::Count() const
{
    return m_list->Count();
}

Match MatchCollection::Item(int32_t index) const
{
    if (index < 0 || index >= m_list->Count())
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return Match(m_list, index);
}

}  // namespace vbscript
