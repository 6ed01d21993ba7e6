#pragma once
// Colours VB code as the host's editor does: keywords dark blue, comments green, the rest
// black. A comment starts at an apostrophe outside a string literal or at a Rem statement, and
// goes on in the next line when its line ends with " _".
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace ide {

class VbHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit VbHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat m_keyword;
    QTextCharFormat m_comment;
};

}  // namespace ide
