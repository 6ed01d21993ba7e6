#pragma once
// What a component keeps of the file it was loaded from, so that saving writes the file
// back as it was with only its code changed.
#include "vbide/VBIDEConstants.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace host {

struct ComponentFile {
    // An attribute of a procedure or a variable ("Attribute Name.VB_... = ..."), which the
    // file keeps right after the statement that declares it and the IDE does not show.
    struct MemberAttribute {
        QString procName;  // the procedure it follows; empty for a variable
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
        QString anchor;            // for a variable: the text of the line it follows
        QString text;              // the whole line
        qsizetype afterLine = -1;  // the line of code (0-based) it followed when read
        QByteArray bytes;          // its bytes as read when they are no text of the code page
    };

    QString path;       // the file, absolute
    QByteArray header;  // the bytes before the code (VERSION, BEGIN...END, Attribute), as read
    QString lineBreak = QStringLiteral("\r\n");
    bool endsWithBreak = true;  // whether the last line of code ends with a line break
    std::vector<MemberAttribute> memberAttributes;
    // Lines of code whose bytes are no text of the code page (read with '?' in place of such
    // bytes): their text, their bytes as read and their line (0-based), in the order of the
    // file, so that an unchanged one is written back as it was.
    struct UndecodedLine {
        QString text;
        QByteArray bytes;
        qsizetype line = -1;
    };
    std::vector<UndecodedLine> undecodedLines;
    // Where the value of the header's VB_Name attribute stands in `header` (bytes), -1 for
    // none, and the component's name when the file was read: a component renamed since
    // carries its new name there.
    qsizetype nameAt = -1;
    qsizetype nameLength = 0;
    QString name;
    // The entry of the project file that names this component: its line (0-based, -1 for
    // none), its key, and the file as the entry writes it.
    int projectLine = -1;
    QString projectKey;
    QString projectFileText;
    // The component's name when the project file's entry was last read or written: the entry
    // is written again only when the name changed since.
    QString projectName;
};

}  // namespace host
