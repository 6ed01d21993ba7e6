// The host's pattern search: a user's wildcard pattern against a line, through
// WildcardPattern directly and through the code module's Find over a few lines.
// Input: flags (bit 0 match case, bit 1 whole word, bit 2 passing the start), the pattern,
// then the text; the two bytes after the flags' part give where the search starts and ends.
#include "FuzzSupport.h"

#include "host/HostCodeModule.h"
#include "host/HostFlavour.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/WildcardPattern.h"
#include "vbrt/Error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const fuzz::Input in(data, size, 3);
    const QString pattern = in.Text(0);
    const QString text = in.Text(1);
    const QString tail = in.Text(2);
    const bool matchCase = in.Flag(0), wholeWord = in.Flag(1), passFrom = in.Flag(2);
    try {
        const host::WildcardPattern p(pattern, matchCase);
        const qsizetype from = tail.isEmpty() ? 0 : tail[0].unicode() % (text.size() + 1);
        const qsizetype limit = tail.size() < 2 ? text.size() : from + tail[1].unicode() % (text.size() - from + 1);
        qsizetype start = -1, end = -1;
        if (p.Search(text, from, limit, wholeWord, passFrom, start, end)) {
            // A match lies inside the part searched, and one that passes the start is not empty there.
            if (start < from || end < start || end > limit || (passFrom && start == from && end == from))
                std::abort();
            if (start == end && !p.CanMatchEmpty())
                std::abort();
            const QChar first = p.FirstLiteral();
            if (!first.isNull() && start < end && matchCase && text[start] != first)
                std::abort();
        }
    } catch (const vb::Error&) {
    }

    // The same through the code module, over the text's lines.
    static const auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    static const auto project = vbe->AddProject("Fuzz");
    const auto component = project->AddComponent("modFuzz", vbide::vbext_ct_StdModule, text);
    try {
        int32_t startLine = 1, startColumn = 1, endLine = -1, endColumn = -1;
        const auto module = component->Module();
        const int32_t lines = module->CountOfLines();
        if (module->Find(pattern, startLine, startColumn, endLine, endColumn, wholeWord, matchCase, true)) {
            if (startLine < 1 || startLine > lines || endLine < startLine || endLine > lines)
                std::abort();
        }
    } catch (const vb::Error&) {
    }
    project->RemoveComponent(component);
    return 0;
}
