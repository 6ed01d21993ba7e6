#pragma once
// Shared texts of the XML tests: the built-in result style sheet and a results document.
#include "msxml/DOMDocument.h"
#include "support/BuiltInStyleSheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace msxmltest {

// The add-in's built-in style sheet for result lines.
inline QString DefaultXsl()
{
    return testsupport::BuiltInStyleSheet();
}

// A style sheet with the given body inside <xsl:stylesheet>.
inline QString Sheet(const QString& body)
{
    return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>" + body +
           "</xsl:stylesheet>";
}

using Attributes = std::vector<std::pair<QString, QString>>;

// The 17 attributes of one match, in the order the result filter sets them.
inline Attributes MatchAttributes(int id, const QString& line, const QString& project = "VBProject1",
                                  const QString& procName = "Main")
{
    // Match 1 lies on row 3 and match 2 on row 4. MatchStr takes three characters after a
    // four-space indent, which agrees with the fixed columns 5 to 8.
    const QString y = QString::number(id + 2);
    return {{"ID", QString::number(id)},
            {"Y1", y},
            {"Y2", y},
            {"X1", "5"},
            {"X2", "8"},
            {"ScreenX1", "5"},
            {"ScreenX2", "8"},
            {"StartPos", "5"},
            {"EndPos", "8"},
            {"MatchStr", line.mid(4, 3)},
            {"ComponentName", "Module1"},
            {"ProjectName", project},
            {"RelativeStartPos", "60"},
            {"RelativeEndPos", "63"},
            {"ProcName", procName},
            {"ProcType", "Proc"},
            {"Line", line}};
}

// Precondition: doc has a document element, because the new item is appended to it.
inline std::shared_ptr<msxml::IXMLDOMElement> AddMatch(msxml::DOMDocument& doc, const Attributes& attributes)
{
    auto item = doc.createElement("MatchItem");
    for (const auto& [name, value] : attributes)
        item->setAttribute(name, value);
    doc.documentElement()->appendChild(item);
    return item;
}

// Null means the text is not well-formed XML. A sheet that parses may still be invalid as XSLT,
// which shows only when it is used.
inline std::shared_ptr<msxml::DOMDocument> LoadedSheet(const QString& text)
{
    auto sheet = msxml::DOMDocument::Create();
    if (!sheet->loadXML(text))
        return nullptr;
    return sheet;
}

}  // namespace msxmltest

#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the global namespace
// beside QString and not in msxmltest.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
