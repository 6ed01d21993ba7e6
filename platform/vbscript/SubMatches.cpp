/*
 * Reads the captured groups of one match out of a shared MatchList, turning a zero-based group
 * index into a pair of offsets.
 */
#include "vbscript/SubMatches.h"

#include "vbscript/MatchList.h"
#include "vbrt/Error.h"

namespace vbscript {

SubMatches::SubMatches(std::shared_ptr<const MatchList> list, int32_t match) : m_list(std::move(list)), m_match(match)
{
}

int32_t SubMatches::Count() const
{
    return m_list->groups;
}

bool SubMatches::IsSet(int32_t index) const
{
    if (index < 0 || index >= m_list->groups)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return m_list->At(m_match)[2 * (index + 1)] >= 0;
}

QString SubMatches::Item(int32_t index) const
{
    if (index < 0 || index >= m_list->groups)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    // Pair 0 is the whole match, so Item(0) uses offsets 2 and 3 and Item(1) uses 4 and 5.
    const int32_t* pair = m_list->At(m_match) + 2 * (index + 1);
    if (pair[0] < 0)
        return QString();
    return m_list->subject.mid(pair[0], pair[1] - pair[0]);
}

}  // namespace vbscript
