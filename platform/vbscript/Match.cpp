#include "vbscript/Match.h"

#include "vbscript/MatchList.h"

namespace vbscript {

Match::Match(std::shared_ptr<const MatchList> list, int32_t index) : m_list(std::move(list)), m_index(index)
{
}

int32_t Match::FirstIndex() const
{
    return m_list->At(m_index)[0];
}

int32_t Match::Length() const
{
    const int32_t* pair = m_list->At(m_index);
    return pair[1] - pair[0];
}

QString Match::Value() const
{
    const int32_t* pair = m_list->At(m_index);
    return m_list->subject.mid(pair[0], pair[1] - pair[0]);
}

SubMatches Match::SubMatches() const
{
    return vbscript::SubMatches(m_list, m_index);
}

}  // namespace vbscript
