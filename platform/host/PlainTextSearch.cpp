#include "host/PlainTextSearch.h"

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

// Every character of the basic plane (surrogates aside) with its case folding, sorted by the
// folding: the characters that compare equal without match case stand together.
const std::vector<std::pair<char16_t, char16_t>>& Foldings()
{
    static const std::vector<std::pair<char16_t, char16_t>> table = [] {
        std::vector<std::pair<char16_t, char16_t>> t;
        t.reserve(0x10000);
        for (uint32_t u = 0; u <= 0xFFFF; ++u) {
            const auto unit = static_cast<char16_t>(u);
            if (!QChar::isSurrogate(unit))
                t.emplace_back(QChar::toCaseFolded(unit), unit);
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

bool PlainTextSearch::ChoicesOf(char16_t c, Qt::CaseSensitivity cs, Choices& out)
{
    if (QChar::isSurrogate(c))
        return false;
    out.units.fill(c);
    if (cs == Qt::CaseSensitive)
        return true;
    // Every character of the basic plane that folds as c does: for a letter its two cases,
    // and a few more for some (the Kelvin sign folds as k, the long s as s).
    const char16_t folded = QChar::toCaseFolded(c);
    const auto& table = Foldings();
    using Folding = std::pair<char16_t, char16_t>;
    const auto first =
        std::lower_bound(table.begin(), table.end(), folded, [](const Folding& f, char16_t v) { return f.first < v; });
    const auto last =
        std::upper_bound(first, table.end(), folded, [](char16_t v, const Folding& f) { return v < f.first; });
    const auto n = static_cast<size_t>(last - first);
    if (n == 0 || n > out.units.size())
        return false;
    for (size_t i = 0; i < out.units.size(); ++i)
        out.units[i] = (first + static_cast<std::ptrdiff_t>(std::min(i, n - 1)))->second;
    return true;
}

void PlainTextSearch::Prepare(const QString& target, Qt::CaseSensitivity cs)
{
    if (m_matcher.caseSensitivity() == cs && m_matcher.pattern() == target)
        return;
    m_matcher.setCaseSensitivity(cs);
    m_matcher.setPattern(target);
    m_all.assign(static_cast<size_t>(target.size()), Choices{});
    bool every = true;
    for (qsizetype k = 0; k < target.size() && every; ++k)
        every = ChoicesOf(target[k].unicode(), cs, m_all[static_cast<size_t>(k)]);
    if (!every)
        m_all.clear();
    m_filtered = !target.isEmpty() && ChoicesOf(target.front().unicode(), cs, m_first) &&
                 ChoicesOf(target.back().unicode(), cs, m_last);
}

// Whether the target stands at i: compared character by character with the choices, or by
// the matcher itself on the target's length.
bool PlainTextSearch::At(QStringView text, qsizetype i) const
{
    if (m_all.empty())
        return m_matcher.indexIn(text.mid(i, m_matcher.pattern().size()), 0) == 0;
    const char16_t* d = text.utf16() + i;
    for (size_t k = 0; k < m_all.size(); ++k)
        if (!m_all[k].Has(d[k]))
            return false;
    return true;
}

qsizetype PlainTextSearch::IndexIn(QStringView text, qsizetype from) const
{
    const qsizetype m = m_matcher.pattern().size();
    if (m == 0 || from < 0 || m > text.size() - from)
        return -1;
    if (!m_filtered)
        return m_matcher.indexIn(text, from);
    const char16_t* d = text.utf16();
    const qsizetype lastStart = text.size() - m;  // the last place a match can start
    qsizetype i = from;
#if defined(__SSE2__)
    const bool single = m_first.units[1] == m_first.units[0] && m_first.units[2] == m_first.units[0] &&
                        m_last.units[1] == m_last.units[0] && m_last.units[2] == m_last.units[0];
    auto splat = [](char16_t c) { return _mm_set1_epi16(static_cast<short>(c)); };
    const __m128i f0 = splat(m_first.units[0]), f1 = splat(m_first.units[1]), f2 = splat(m_first.units[2]);
    const __m128i l0 = splat(m_last.units[0]), l1 = splat(m_last.units[1]), l2 = splat(m_last.units[2]);
    auto same = [single](__m128i v, __m128i c0, __m128i c1, __m128i c2) {
        const __m128i one = _mm_cmpeq_epi16(v, c0);
        if (single)
            return one;
        return _mm_or_si128(_mm_or_si128(one, _mm_cmpeq_epi16(v, c1)), _mm_cmpeq_epi16(v, c2));
    };
    // Eight places at a time: those where both the first and the last character fit.
    for (; i + 8 <= lastStart + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + m - 1));
        auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(same(a, f0, f1, f2), same(b, l0, l1, l2))));
        while (mask) {
            const qsizetype at = i + __builtin_ctz(mask) / 2;
            if (At(text, at))
                return at;
            mask &= mask - 1;  // the two bits of one place
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (m_first.Has(d[i]) && m_last.Has(d[i + m - 1]) && At(text, i))
            return i;
    return -1;
}

}  // namespace host
