// The regular-expression object: a user's pattern and flags, Test, Execute and Replace with
// a user's replace template, against a text.
// Input: flags (bit 0 IgnoreCase, bit 1 Global, bit 2 Multiline), the pattern, the replace
// template, then the text.
#include "FuzzSupport.h"

#include "vbrt/Error.h"
#include "vbscript/RegExp.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size, 3);
    const QString text = in.Text(2);
    vbscript::RegExp re;
    re.setPattern(in.Text(0));
    re.setIgnoreCase(in.Flag(0));
    re.setGlobal(in.Flag(1));
    re.setMultiline(in.Flag(2));
    try {
        const bool found = re.Test(text);
        const auto matches = re.Execute(text);
        if (found != (matches.Count() > 0))
            std::abort();
        int32_t previousEnd = 0;
        for (const auto m : matches) {
            if (m.FirstIndex() < previousEnd || m.Length() < 0 || m.FirstIndex() + m.Length() > text.size())
                std::abort();
            if (m.Value() != text.mid(m.FirstIndex(), m.Length()))
                std::abort();
            const auto groups = m.SubMatches();
            for (int32_t g = 0; g < groups.Count(); ++g)
                (void)groups.Item(g);
            previousEnd = m.FirstIndex() + m.Length();
        }
        const QString replaced = re.Replace(text, in.Text(1));
        if (!found && replaced != text)
            std::abort();
    } catch (const vb::Error&) {
    }
    return 0;
}
