#pragma once
// The matches of one RegExp.Execute, in the order of the text. Item(i) is 0-based;
// for-each walks them with a range-for. A handle: copies share the same matches, as two
// references to one collection object would, and it is safe to walk the temporary that
// Execute returns (for (auto m : re.Execute(text))).
#include "vbscript/Match.h"

#include <cstdint>
#include <iterator>
#include <memory>

namespace vbscript {

struct MatchList;

class MatchCollection {
public:
    explicit MatchCollection(std::shared_ptr<const MatchList> list);

    int32_t Count() const;
    // Raises runtime error 5 for an index outside 0..Count-1.
    Match Item(int32_t index) const;
    Match operator[](int32_t index) const { return Item(index); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Match;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Match;

        const_iterator(std::shared_ptr<const MatchList> list, int32_t index) : m_list(std::move(list)), m_index(index)
        {
        }
        Match operator*() const { return Match(m_list, m_index); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_index;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_index == o.m_index && m_list == o.m_list; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        std::shared_ptr<const MatchList> m_list;
        int32_t m_index;
    };
    const_iterator begin() const { return const_iterator(m_list, 0); }
    const_iterator end() const { return const_iterator(m_list, Count()); }

private:
    std::shared_ptr<const MatchList> m_list;
};

}  // namespace vbscript
