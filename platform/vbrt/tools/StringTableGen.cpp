// trovex_strtable: compiles string-table text files into a C++ source that registers the
// texts with the runtime's LoadResString for the library it is built into, or into a header
// that names their ids.
//
//   trovex_strtable <output.cpp> <table.txt>...
//   trovex_strtable --names <output.h> <table.txt>...
//
// The file format is described in vbrt/LoadResString.h. Errors name the file and line and
// end the program with status 1; the output is rewritten only when its text changes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Text {
    std::string name;
    std::string utf8;
    std::string where;
};

// The translations of one text have ids this far apart, and share its name.
constexpr long LanguageStep = 1000;

struct Name {
    long id;  // the lowest id of the texts that carry the name
    std::string where;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message)
{
    std::cerr << where << ": error: " << message << '\n';
    std::exit(1);
}

bool ValidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        if (n == 9 || i + n >= s.size() + (n ? 0 : 1))
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
                return false;
        i += n + 1;
    }
    return true;
}

bool IsKeyword(const std::string& s)
{
    static const std::set<std::string> keywords = {
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq"};
    return keywords.count(s) != 0;
}

// An identifier of plain ASCII letters, digits and underscores that C++ leaves to programs
// (no keyword, no leading digit, no double underscore, no underscore before a capital).
bool ValidName(const std::string& s)
{
    if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    if (s.find("__") != std::string::npos || (s[0] == '_' && s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        return false;
    return !IsKeyword(s);
}

std::string Unescape(const std::string& raw, const std::string& where)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size())
            Fail(where, "a backslash ends the text (write \\\\ for a backslash)");
        switch (raw[i]) {
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        default: Fail(where, std::string("unknown escape \\") + raw[i]);
        }
    }
    return out;
}

void ReadTable(const std::string& path, std::map<long, Text>& table, std::map<std::string, Name>& names)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(path, "cannot read the file");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number);
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);  // byte order mark
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        const std::size_t nameEnd = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        if (tab == 0 || nameEnd == std::string::npos)
            Fail(where, "expected an id, a TAB, a name, a TAB and the text");
        const std::string idText = line.substr(0, tab);
        if (idText.find_first_not_of("0123456789") != std::string::npos || idText.size() > 5)
            Fail(where, "the id '" + idText + "' is not a number from 0 to 65535");
        long id = std::stol(idText);
        if (id > 65535)
            Fail(where, "the id " + idText + " is greater than 65535");
        const std::string name = line.substr(tab + 1, nameEnd - tab - 1);
        const std::string text = line.substr(nameEnd + 1);
        if (!ValidUtf8(text))
            Fail(where, "the text is not UTF-8");
        auto found = table.find(id);
        if (found != table.end())
            Fail(where, "the id " + idText + " was given before, at " + found->second.where);
        if (name.empty())
            Fail(where, "the text " + idText + " has no name");
        if (!ValidName(name))
            Fail(where, "the name '" + name + "' is not a C++ identifier (ASCII letters, digits and _, no keyword)");
        auto named = names.find(name);
        if (named == names.end()) {
            names[name] = Name{id, where};
        } else if ((id - named->second.id) % LanguageStep != 0) {
            Fail(where, "the name " + name + " was given before, at " + named->second.where +
                            "; only the translations of one text (ids " + std::to_string(LanguageStep) +
                            " apart) share a name");
        } else if (id < named->second.id) {
            named->second.id = id;
        }
        table[id] = Text{name, Unescape(text, where), where};
    }
}

// A C++ narrow string literal holding exactly these bytes.
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char oct[5];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        }
    }
    return out + "\"";
}

// Two names of one text in two languages would be two names for one role.
void CheckTranslationsShareNames(const std::map<long, Text>& table)
{
    for (const auto& [id, text] : table) {
        for (long other = id % LanguageStep; other < id; other += LanguageStep) {
            auto found = table.find(other);
            if (found != table.end() && found->second.name != text.name)
                Fail(text.where, "the text " + std::to_string(id) + " is named " + text.name +
                                     " but its translation at " + found->second.where + " is named " +
                                     found->second.name + "; the translations of one text share its name");
        }
    }
}

std::string Header(const std::string& sources, const std::map<std::string, Name>& names)
{
    std::map<long, std::string> byId;
    for (const auto& [name, entry] : names)
        byId[entry.id] = name;
    std::ostringstream h;
    h << "// Generated by trovex_strtable from " << sources << "; do not edit.\n"
      << "// The ids of the texts by name; a text's translations share its name and lie whole\n"
      << "// thousands above it.\n"
      << "#pragma once\n\n"
      << "#include <cstdint>\n\n"
      << "namespace strings {\n";
    for (const auto& [id, name] : byId)
        h << "inline constexpr int32_t " << name << " = " << id << ";\n";
    h << "}  // namespace strings\n";
    return h.str();
}

std::string Source(const std::string& sources, const std::map<long, Text>& table)
{
    std::ostringstream cpp;
    cpp << "// Generated by trovex_strtable from " << sources << "; do not edit.\n"
        << "#include \"vbrt/LoadResString.h\"\n\n"
        << "namespace {\n";
    if (table.empty()) {
        cpp << "const ::vb::detail::StringTableEntry* const vbStringTable = nullptr;\n";
    } else {
        cpp << "const ::vb::detail::StringTableEntry vbStringTable[] = {\n";
        for (const auto& [id, text] : table)
            cpp << "    {" << id << ", " << Literal(text.utf8) << ", " << text.utf8.size() << "},\n";
        cpp << "};\n";
    }
    cpp << "const ::vb::detail::StringTableRegistrar vbStringTableRegistrar{&::vb::ModuleAnchor, vbStringTable, "
        << table.size() << "};\n"
        << "}  // namespace\n";
    return cpp.str();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool names = argc > 1 && std::string(argv[1]) == "--names";
    const int first = names ? 3 : 2;
    if (argc <= first) {
        std::cerr << "usage: trovex_strtable <output.cpp> <table.txt>...\n"
                     "       trovex_strtable --names <output.h> <table.txt>...\n";
        return 2;
    }
    std::map<long, Text> table;
    std::map<std::string, Name> named;
    std::string sources;
    for (int i = first; i < argc; ++i) {
        ReadTable(argv[i], table, named);
        sources += std::string(i > first ? ", " : "") + argv[i];
    }
    CheckTranslationsShareNames(table);
    const std::string text = names ? Header(sources, named) : Source(sources, table);

    const std::string output = argv[first - 1];
    {
        std::ifstream old(output, std::ios::binary);
        std::stringstream current;
        current << old.rdbuf();
        if (old && current.str() == text)
            return 0;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        Fail(output, "cannot write the file");
    return 0;
}
