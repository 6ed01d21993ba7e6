#pragma once
// What a component keeps of the file it was loaded from, so that saving writes the file
// back as it was with only its code changed.
#include "core/support/vbide/VBIDEConstants.h"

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
        QString anchor;    // for a variable: the text of the line it follows
        QString text;      // the whole line
    };

    QString path;                // the file, absolute
    QByteArray header;           // the bytes before the code (VERSION, BEGIN...END, Attribute), as read
    QString lineBreak = QStringLiteral("\r\n");
    bool endsWithBreak = true;   // whether the last line of code ends with a line break
    std::vector<MemberAttribute> memberAttributes;
    // The entry of the project file that names this component: its line (0-based, -1 for
    // none), its key, and the file as the entry writes it.
    int projectLine = -1;
    QString projectKey;
    QString projectFileText;
};

}  // namespace host
