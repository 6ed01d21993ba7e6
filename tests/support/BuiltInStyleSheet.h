/*
 * Returns a constant XSLT text that turns one MatchItem element into a single line of plain text.
 */
#pragma once
// The add-in's built-in style sheet for result lines as the tests expect it, each line ending
// in CR LF.
#include <QString>

namespace testsupport {

inline QString BuiltInStyleSheet()
{
    // Attributes Proj, Form1, Sub, Load, Y1 12, X1 5 and Line "a < b" give
    // Proj\Form1\Sub\Load[12,5]a < b. The doubled backslash is one character in the text, and
    // disable-output-escaping keeps "<" from becoming "&lt;".
    return QStringLiteral(
        "<?xml version='1.0' encoding='gb2312'?>\r\n"
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\r\n"
        "    <xsl:output omit-xml-declaration='yes' />\r\n"
        "    <xsl:template match='MatchItem'>\r\n"
        "        <xsl:value-of select='@ProjectName' />\r\n"
        "        <xsl:text>\\</xsl:text>\r\n"
        "        <xsl:value-of select='@ComponentName' />\r\n"
        "        <xsl:text>\\</xsl:text>\r\n"
        "        <xsl:value-of select='@ProcType' />\r\n"
        "        <xsl:text>\\</xsl:text>\r\n"
        "        <xsl:value-of select='@ProcName' />\r\n"
        "        <xsl:text>[</xsl:text>\r\n"
        "        <xsl:value-of select='@Y1' />\r\n"
        "        <xsl:text>,</xsl:text>\r\n"
        "        <xsl:value-of select='@X1' />\r\n"
        "        <xsl:text>]</xsl:text>\r\n"
        "        <xsl:value-of disable-output-escaping='yes' select='@Line' />\r\n"
        "    </xsl:template>\r\n"
        "</xsl:stylesheet>\r\n");
}

}  // namespace testsupport
