#include "host/ProjectFiles.h"

#include "host/HostCodeModule.h"
#include "host/HostError.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostVBProjects.h"
#include "host/ProcedureTable.h"
#include "win32/Acp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace host {
namespace {

[[noreturn]] void BadFormat(const QString& path, const QString& why)
{
    RaiseHostError(vb::rt::InvalidFileFormat, QStringLiteral("'%1': %2").arg(QDir::toNativeSeparators(path), why));
}

bool StartsWithWord(const QByteArray& line, const char* word)
{
    const QByteArray t = line.trimmed();
    const qsizetype n = qstrlen(word);
    if (t.size() < n || qstrnicmp(t.constData(), word, n) != 0)
        return false;
    // The word must end here, so "Begin" does not match a BeginProperty line; callers test for
    // both.
    return t.size() == n || t[n] == ' ' || t[n] == '\t';
}

// The type a form file declares: an MDI form, an Office user form or a plain form.
vbide::vbext_ComponentType FormType(const QByteArray& header)
{
    const QByteArray lower = header.toLower();
    if (lower.contains("begin vb.mdiform"))
        return vbide::vbext_ct_VBMDIForm;
    static const QRegularExpression userForm(QStringLiteral("^\\s*begin\\s+\\{"), QRegularExpression::MultilineOption);
    if (userForm.match(QString::fromLatin1(lower)).hasMatch())
        return vbide::vbext_ct_MSForm;
    return vbide::vbext_ct_VBForm;
}

QString Unquote(QString s)
{
    s = s.trimmed();
    // The length test keeps a lone quote mark, which is both first and last character, from being
    // cut as a pair.
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
        s = s.mid(1, s.size() - 2);
    return s;
}

// A project file's lines, split at its line break, as they are written back.
HostVBProject::ProjectFileText SplitProjectFile(const QString& text)
{
    HostVBProject::ProjectFileText fileText;
    fileText.lineBreak = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString body = text;
    fileText.endsWithBreak = body.endsWith(fileText.lineBreak);
    if (fileText.endsWithBreak)
        body.chop(fileText.lineBreak.size());
    fileText.lines = body.split(fileText.lineBreak);
    return fileText;
}

// One Name=Value line of a project file; `line` counts from 1.
struct ProjectEntry {
    QString key, value;
    int line;
};

std::vector<ProjectEntry> ProjectEntries(const QString& path, const QStringList& lines)
{
    std::vector<ProjectEntry> entries;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.trimmed().isEmpty() || l.trimmed().startsWith(u'['))
            continue;  // blank lines and the sections of the add-ins' own settings
        const qsizetype eq = l.indexOf(u'=');
        if (eq <= 0)
            BadFormat(path, QStringLiteral("line %1 is not a Name=Value entry: \"%2\"").arg(i + 1).arg(l));
        entries.push_back({l.left(eq).trimmed(), l.mid(eq + 1), i + 1});
    }
    return entries;
}

// The project file's keys that name a member of the project (lower case).
struct MemberKey {
    const char16_t* key;
    vbide::vbext_ComponentType type;
    bool named;  // Module= and Class= give "Name; file"
};

const MemberKey* MemberKeyOf(const QString& key)
{
    static const MemberKey keys[] = {
        {u"module", vbide::vbext_ct_StdModule, true},
        {u"class", vbide::vbext_ct_ClassModule, true},
        {u"form", vbide::vbext_ct_VBForm, false},
        {u"usercontrol", vbide::vbext_ct_UserControl, false},
        {u"propertypage", vbide::vbext_ct_PropPage, false},
        {u"userdocument", vbide::vbext_ct_DocObject, false},
        {u"designer", vbide::vbext_ct_ActiveXDesigner, false},
        {u"resfile32", vbide::vbext_ct_ResFile, false},
        {u"relateddoc", vbide::vbext_ct_RelatedDocument, false},
    };
    for (const MemberKey& k : keys)
        if (key == QStringView(k.key))
            return &k;
    return nullptr;
}

// The file a member's entry names, and for "Name; file" the name it gives.
QString MemberFile(const QString& path, const ProjectEntry& e, bool named, QString& name)
{
    QString file = e.value.trimmed();
    if (named) {
        const qsizetype semi = file.indexOf(u';');
        if (semi < 0)
            BadFormat(
                path,
                QStringLiteral("line %1: \"%2=%3\" lacks the \"Name; file\" form").arg(e.line).arg(e.key, e.value));
        name = file.left(semi).trimmed();
        file = file.mid(semi + 1).trimmed();
    }
    file = Unquote(file);
    if (file.isEmpty())
        BadFormat(path, QStringLiteral("line %1 names no file").arg(e.line));
    return file;
}

// A module file as read: its bytes and their line break.
struct ModuleBytes {
    const QString& path;
    const QByteArray& bytes;
    const QByteArray& br;

    // The line that starts at `from`, without its break; `next` is where the next one starts.
    QByteArray Line(qsizetype from, qsizetype& next) const
    {
        qsizetype e = bytes.indexOf(br, from);
        if (e < 0) {
            next = bytes.size();
            return bytes.mid(from);
        }
        next = e + br.size();
        return bytes.mid(from, e - from);
    }
};

// Skips a BEGIN block, with nested Begin/BeginProperty blocks, up to its End; `pos` and
// `lineNo` are at the block's first line and move past its last.
void SkipBlock(const ModuleBytes& file, qsizetype& pos, int& lineNo)
{
    const int beginLine = lineNo + 1;
    int depth = 0;
    while (pos < file.bytes.size()) {
        qsizetype next = 0;
        const QByteArray l = file.Line(pos, next).trimmed();
        pos = next;
        ++lineNo;
        if (StartsWithWord(l, "Begin") || StartsWithWord(l, "BeginProperty"))
            ++depth;
        else if (StartsWithWord(l, "End") || StartsWithWord(l, "EndProperty"))
            --depth;
        if (depth == 0)
            return;
    }
    BadFormat(file.path, QStringLiteral("the BEGIN block of line %1 has no END").arg(beginLine));
}

// An Attribute line of the header: takes the name from VB_Name, and where its value stands
// (`pos`: where the line starts). False for a procedure's attribute: the code has begun.
bool ReadHeaderAttribute(const QByteArray& line, qsizetype pos, ComponentFile& cf, QString& name)
{
    static const QRegularExpression vbName(QStringLiteral("^Attribute\\s+VB_Name\\s*=\\s*\"([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString l = win32::FromAnsi(line);
    const QString attrName = l.mid(9).trimmed().section(u'=', 0, 0).trimmed();
    if (attrName.contains(u'.'))
        return false;
    auto m = vbName.match(l.trimmed());
    if (m.hasMatch()) {
        name = m.captured(1);
        // The pattern's first quote is the line's first: the value's bytes follow it.
        const qsizetype open = line.indexOf('"');
        cf.nameAt = pos + open + 1;
        cf.nameLength = line.indexOf('"', open + 1) - open - 1;
    }
    return true;
}

// The header: raw lines from the top while they are header lines (the VERSION line, Object
// lines, BEGIN blocks, Attribute lines). Returns where the code begins.
qsizetype ReadHeader(const ModuleBytes& file, ComponentFile& cf, QString& name)
{
    qsizetype pos = 0;
    int lineNo = 0;
    bool first = true;
    while (pos < file.bytes.size()) {
        qsizetype next = 0;
        const QByteArray line = file.Line(pos, next);
        if (StartsWithWord(line, "BEGIN")) {
            first = false;
            SkipBlock(file, pos, lineNo);
            continue;
        }
        const bool headerLine = (first && StartsWithWord(line, "VERSION")) ||
                                (StartsWithWord(line, "Object") && line.contains('=')) ||
                                (StartsWithWord(line, "Attribute") && ReadHeaderAttribute(line, pos, cf, name));
        first = false;
        if (!headerLine)
            break;
        pos = next;
        ++lineNo;
    }
    return pos;
}

// The code's lines from `pos` on, decoded; line by line, so that a line whose bytes do not
// read back as they were keeps its bytes (in `undecoded`, empty for the others).
struct CodeLines {
    QStringList lines;
    std::vector<QByteArray> undecoded;
};

CodeLines ReadCodeLines(const ModuleBytes& file, qsizetype pos, ComponentFile& cf)
{
    CodeLines code;
    if (file.bytes.size() <= pos)
        return code;
    QByteArray bytes = file.bytes.mid(pos);
    cf.endsWithBreak = bytes.endsWith(file.br);
    if (cf.endsWithBreak)
        bytes.chop(file.br.size());
    for (qsizetype from = 0;;) {
        const qsizetype e = bytes.indexOf(file.br, from);
        const QByteArray raw = bytes.mid(from, e < 0 ? -1 : e - from);
        code.lines.push_back(win32::FromAnsi(raw));
        code.undecoded.push_back(win32::ToAnsi(code.lines.back()) != raw ? raw : QByteArray());
        if (e < 0)
            break;
        from = e + file.br.size();
    }
    return code;
}

// The code without the procedures' and variables' attribute lines, which go to
// cf.memberAttributes with the statement they follow.
QStringList TakeOutMemberAttributes(const CodeLines& code, ComponentFile& cf)
{
    const QStringList& lines = code.lines;
    QStringList kept;
    QString procName;
    vbide::vbext_ProcKind procKind = vbide::vbext_pk_Proc;
    static const QRegularExpression memberAttribute(QStringLiteral("^Attribute\\s+[^\\s=.]+\\.[^\\s=]+\\s*="),
                                                    QRegularExpression::CaseInsensitiveOption);
    auto keep = [&](int at) {
        if (!code.undecoded[static_cast<size_t>(at)].isEmpty())
            cf.undecodedLines.push_back({lines[at], code.undecoded[static_cast<size_t>(at)], kept.size()});
        kept.push_back(lines[at]);
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (!kept.isEmpty() && memberAttribute.match(l).hasMatch()) {
            const qsizetype afterLine = kept.size() - 1;
            const QByteArray& bytes = code.undecoded[static_cast<size_t>(i)];
            if (!procName.isEmpty())
                cf.memberAttributes.push_back({procName, procKind, QString(), l, afterLine, bytes});
            else
                cf.memberAttributes.push_back({QString(), vbide::vbext_pk_Proc, kept.back(), l, afterLine, bytes});
            continue;
        }
        keep(i);
        // A statement that declares a procedure, with the lines it continues into.
        QString statement = l;
        int j = i;
        while (ProcedureTable::Continues(lines[j]) && j + 1 < lines.size()) {
            statement.truncate(statement.lastIndexOf(u'_'));
            statement += lines[++j];
            keep(j);
        }
        i = j;
        QString n;
        vbide::vbext_ProcKind k;
        if (!ProcedureTable::IsBlankOrComment(statement) && ProcedureTable::ParseHeader(statement, n, k)) {
            procName = n;
            procKind = k;
        } else {
            procName.clear();
        }
    }
    return kept;
}

// The code's text in the code page. A line read from bytes that are no text gets those
// bytes back: where it still stands, or, moved by edits, where the first line of its text
// that stands elsewhere now is.
struct LineEncoder {
    const ComponentFile& cf;
    const std::vector<CodeLine>& lines;
    std::vector<bool> used;  // per undecoded line of cf

    bool InPlace(size_t u) const
    {
        const auto& l = cf.undecodedLines[u];
        return l.line < static_cast<qsizetype>(lines.size()) && lines[static_cast<size_t>(l.line)].text == l.text;
    }
    QByteArray operator()(size_t i)
    {
        const QString& text = lines[i].text;
        for (size_t u = 0; u < cf.undecodedLines.size(); ++u) {
            const auto& l = cf.undecodedLines[u];
            if (used[u] || l.text != text)
                continue;
            if (!InPlace(u) || l.line == static_cast<qsizetype>(i)) {
                used[u] = true;
                return l.bytes;
            }
        }
        return win32::ToAnsi(text);
    }
};

// A statement of the code: its first and last line, and the procedure it declares.
struct Statement {
    size_t first, last;
    bool header;
    QString name;
    vbide::vbext_ProcKind kind;
};

// The code's statements; which declare a procedure only when `parseHeaders`.
std::vector<Statement> StatementsOf(const std::vector<CodeLine>& lines, bool parseHeaders)
{
    std::vector<Statement> statements;
    for (size_t i = 0; i < lines.size(); ++i) {
        QString statement = lines[i].text;
        size_t j = i;
        while (ProcedureTable::Continues(lines[j].text) && j + 1 < lines.size()) {
            statement.truncate(statement.lastIndexOf(u'_'));
            statement += lines[++j].text;
        }
        Statement st{i, j, false, {}, vbide::vbext_pk_Proc};
        if (parseHeaders)
            st.header = !ProcedureTable::IsBlankOrComment(statement) &&
                        ProcedureTable::ParseHeader(statement, st.name, st.kind);
        statements.push_back(std::move(st));
        i = j;
    }
    return statements;
}

// Per statement, the member attributes written after it. Each attribute goes after the line
// it followed when read while that line still is what the attribute belongs to (a
// procedure's header, or for a variable the same text), else after the first statement it
// belongs to.
std::vector<std::vector<size_t>> PlaceMemberAttributes(const ComponentFile& cf, const std::vector<CodeLine>& lines,
                                                       const std::vector<Statement>& statements)
{
    auto belongs = [&](const ComponentFile::MemberAttribute& attr, const Statement& st) {
        return attr.procName.isEmpty()
                   ? (!st.header && attr.anchor == lines[st.last].text)
                   : (st.header && attr.kind == st.kind && attr.procName.compare(st.name, Qt::CaseInsensitive) == 0);
    };
    std::vector<std::vector<size_t>> after(statements.size());
    std::vector<bool> placed(cf.memberAttributes.size(), false);
    for (size_t s = 0; s < statements.size(); ++s) {
        for (size_t a = 0; a < cf.memberAttributes.size(); ++a) {
            const auto& attr = cf.memberAttributes[a];
            if (attr.afterLine == static_cast<qsizetype>(statements[s].last) && belongs(attr, statements[s])) {
                after[s].push_back(a);
                placed[a] = true;
            }
        }
    }
    for (size_t a = 0; a < cf.memberAttributes.size(); ++a) {
        for (size_t s = 0; s < statements.size() && !placed[a]; ++s) {
            if (belongs(cf.memberAttributes[a], statements[s])) {
                // In the order they were read among those already there.
                auto& list = after[s];
                list.insert(std::upper_bound(list.begin(), list.end(), a), a);
                placed[a] = true;
            }
        }
    }
    return after;
}

// The project file's lines as they are now: the entries of components no longer in the
// project go (`keep` false), renamed modules and a renamed project get their new names.
void UpdateProjectLines(HostVBProject& project, QStringList& lines, std::vector<bool>& keep)
{
    const auto& pf = project.ProjectFile();
    for (int i : pf->componentLines)
        if (i >= 0 && i < lines.size())
            keep[static_cast<size_t>(i)] = false;
    for (const auto& c : project.Components()->List()) {
        const auto& cf = c->File();
        if (!cf || cf->projectLine < 0 || cf->projectLine >= lines.size())
            continue;
        keep[static_cast<size_t>(cf->projectLine)] = true;
        const QString key = cf->projectKey.toLower();
        if (key != u"module" && key != u"class")
            continue;  // only these entries carry the name
        const QString& old = pf->lines[cf->projectLine];
        const QString current = old.left(old.indexOf(u'=') + 1) + c->Name() + u';' + cf->projectFileText;
        // The entry keeps its own spelling, and the name it gives, until the component is
        // renamed (the module file's own VB_Name may differ from it).
        if (cf->projectName != c->Name())
            lines[cf->projectLine] = current;
    }
    if (pf->nameLine >= 0 && pf->nameLine < lines.size()) {
        const QString& old = pf->lines[pf->nameLine];
        if (Unquote(old.mid(old.indexOf(u'=') + 1)) != project.Name())
            lines[pf->nameLine] = old.left(old.indexOf(u'=') + 1) + u'"' + project.Name() + u'"';
    }
}

// After the project file was written as `out`: the line numbers of the entries after a
// removed one move up, and each component's entry gives its current name.
void RenumberProjectLines(HostVBProject& project, const QStringList& out, const std::vector<bool>& keep)
{
    const qsizetype count = static_cast<qsizetype>(keep.size());
    auto updated = *project.ProjectFile();
    updated.lines = out;
    std::vector<int> moved(keep.size(), -1);
    for (int i = 0, j = 0; i < count; ++i)
        if (keep[static_cast<size_t>(i)])
            moved[static_cast<size_t>(i)] = j++;
    if (updated.nameLine >= 0)
        updated.nameLine = moved[static_cast<size_t>(updated.nameLine)];
    std::vector<int> kept;
    for (int i : updated.componentLines)
        if (i >= 0 && i < count && moved[static_cast<size_t>(i)] >= 0)
            kept.push_back(moved[static_cast<size_t>(i)]);
    updated.componentLines = kept;
    for (const auto& c : project.Components()->List()) {
        if (!c->File() || c->File()->projectLine < 0 || c->File()->projectLine >= count)
            continue;
        ComponentFile cf = *c->File();
        cf.projectLine = moved[static_cast<size_t>(cf.projectLine)];
        cf.projectName = c->Name();
        c->SetFile(std::move(cf));
    }
    project.SetProjectFileText(std::move(updated));
}

}  // namespace

QByteArray ProjectFiles::ReadFile(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        RaiseHostError(vb::rt::FileNotFound, QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path)));
    if (info.isDir())
        RaiseHostError(vb::rt::PathFileAccessError,
                       QStringLiteral("'%1' is a folder, not a file").arg(QDir::toNativeSeparators(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        RaiseHostError(vb::rt::PathFileAccessError,
                       QStringLiteral("'%1' cannot be read: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return f.readAll();
}

QString ProjectFiles::Resolve(const QString& baseDir, QString relative)
{
    // Project files spell folders with backslashes, which are not separators for Qt on every
    // platform.
    relative.replace(u'\\', u'/');
    QString path = QDir(baseDir).absoluteFilePath(relative);
    if (QFileInfo::exists(path))
        return QDir::cleanPath(path);
    // Windows names are not case-sensitive: look for the name in any case.
    QFileInfo info(path);
    // Only the file name is matched in any case; the folders must already be spelled as on disk.
    QDir dir(info.absolutePath());
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.absoluteFilePath(e));
    // With no match the path is still returned, so the caller's own existence check or ReadFile
    // can name it in the error.
    return QDir::cleanPath(path);
}

std::shared_ptr<HostVBProject> ProjectFiles::Load(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                                  const MemberErrorHandler& onMemberError)
{
    if (QFileInfo(path).isDir())
        return LoadFolder(vbe, path, onMemberError);
    return LoadVbp(vbe, path, onMemberError);
}

std::shared_ptr<HostVBProject> ProjectFiles::LoadVbp(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                                     const MemberErrorHandler& onMemberError)
{
    const QByteArray bytes = ReadFile(path);
    if (bytes.contains('\0'))
        BadFormat(path, QStringLiteral("a project file is text, this one holds binary data"));
    const QString baseDir = QFileInfo(path).absolutePath();
    auto project = HostVBProject::Create(vbe, vbe->Projects(), QFileInfo(path).completeBaseName());
    project->SetFileName(QFileInfo(path).absoluteFilePath());
    HostVBProject::ProjectFileText fileText = SplitProjectFile(win32::FromAnsi(bytes));
    const std::vector<ProjectEntry> entries = ProjectEntries(path, fileText.lines);
    bool sawType = false;
    for (const ProjectEntry& e : entries) {
        const QString key = e.key.toLower();
        if (key == u"type")
            sawType = true;
        if (key == u"name") {
            project->SetName(Unquote(e.value));
            fileText.nameLine = e.line - 1;
            continue;
        }
        const MemberKey* member = MemberKeyOf(key);
        if (!member)
            continue;
        QString name;
        const QString resolved = Resolve(baseDir, MemberFile(path, e, member->named, name));
        std::shared_ptr<HostVBComponent> component;
        try {
            component = LoadMember(project, path, resolved, member->type, name);
        } catch (const vb::Error& error) {
            if (!onMemberError || !onMemberError(error))
                throw;
            // Left out: its line is not one of the components' lines, so it stays as it is.
            continue;
        }
        ComponentFile cf = *component->File();
        cf.projectLine = e.line - 1;
        cf.projectKey = e.key;
        cf.projectFileText = member->named ? e.value.mid(e.value.indexOf(u';') + 1) : e.value;
        cf.projectName = component->Name();
        component->SetFile(std::move(cf));
        fileText.componentLines.push_back(e.line - 1);
    }
    project->SetProjectFileText(std::move(fileText));
    if (!sawType && entries.empty())
        BadFormat(path, QStringLiteral("the project file is empty"));
    return project;
}

std::shared_ptr<HostVBComponent> ProjectFiles::LoadMember(const std::shared_ptr<HostVBProject>& project,
                                                          const QString& projectPath, const QString& resolved,
                                                          vbide::vbext_ComponentType type, const QString& name)
{
    if (type != vbide::vbext_ct_ResFile && type != vbide::vbext_ct_RelatedDocument)
        return LoadComponent(project, resolved, type, name);
    // A resource file or a related document: no code, only the file.
    if (!QFileInfo::exists(resolved))
        RaiseHostError(vb::rt::FileNotFound,
                       QStringLiteral("'%1', named in '%2'")
                           .arg(QDir::toNativeSeparators(resolved), QDir::toNativeSeparators(projectPath)));
    auto component = project->AddComponent(QFileInfo(resolved).fileName(), type);
    ComponentFile cf;
    cf.path = resolved;
    component->SetFile(std::move(cf));
    return component;
}

std::shared_ptr<HostVBProject> ProjectFiles::LoadFolder(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                                        const MemberErrorHandler& onMemberError)
{
    QDir dir(path);
    // A folder that cannot be listed would open as an empty project, as if it held no module.
    if (!QFileInfo(path).isReadable() || !QFileInfo(path).isExecutable())
        RaiseHostError(vb::rt::PathFileAccessError,
                       QStringLiteral("the folder '%1' cannot be read").arg(QDir::toNativeSeparators(path)));
    auto project = HostVBProject::Create(vbe, vbe->Projects(), QFileInfo(dir.absolutePath()).fileName());
    project->SetFileName(dir.absolutePath());
    QStringList files = dir.entryList(QDir::Files);
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& f : files) {
        const QString ext = QFileInfo(f).suffix().toLower();
        vbide::vbext_ComponentType type;
        if (ext == u"bas")
            type = vbide::vbext_ct_StdModule;
        else if (ext == u"cls")
            type = vbide::vbext_ct_ClassModule;
        else if (ext == u"frm")
            type = vbide::vbext_ct_VBForm;
        else if (ext == u"ctl")
            type = vbide::vbext_ct_UserControl;
        else if (ext == u"pag")
            type = vbide::vbext_ct_PropPage;
        else if (ext == u"dob")
            type = vbide::vbext_ct_DocObject;
        else if (ext == u"dsr")
            type = vbide::vbext_ct_ActiveXDesigner;
        else
            continue;
        try {
            LoadComponent(project, dir.absoluteFilePath(f), type);
        } catch (const vb::Error& e) {
            if (!onMemberError || !onMemberError(e))
                throw;
        }
    }
    return project;
}

std::shared_ptr<HostVBComponent> ProjectFiles::LoadComponent(const std::shared_ptr<HostVBProject>& project,
                                                             const QString& path, vbide::vbext_ComponentType type,
                                                             const QString& nameFromProject)
{
    const QByteArray bytes = ReadFile(path);
    if (bytes.contains('\0'))
        BadFormat(path, QStringLiteral("a module file is text, this one holds binary data"));
    ComponentFile cf;
    cf.path = QFileInfo(path).absoluteFilePath();
    const QByteArray br = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    cf.lineBreak = QString::fromLatin1(br);

    const ModuleBytes file{path, bytes, br};
    QString name = nameFromProject;
    const qsizetype pos = ReadHeader(file, cf, name);
    cf.header = bytes.left(pos);
    if (type == vbide::vbext_ct_VBForm)
        type = FormType(cf.header);
    // A class exported from an Office document's own module (a workbook, a sheet) names the
    // document's class as its base.
    if (type == vbide::vbext_ct_ClassModule && cf.header.toLower().contains("attribute vb_base"))
        type = vbide::vbext_ct_Document;
    if (name.isEmpty())
        name = QFileInfo(path).completeBaseName();
    cf.name = name;

    const QStringList kept = TakeOutMemberAttributes(ReadCodeLines(file, pos, cf), cf);
    auto component = project->AddComponent(name, type);
    component->Module()->SetLines(kept);
    component->SetFile(std::move(cf));
    component->SetDirty(false);
    return component;
}

QByteArray ProjectFiles::FileBytes(HostVBComponent& component)
{
    const ComponentFile& cf = *component.File();
    QByteArray out = cf.header;
    // A renamed component carries its new name in the header; the rest of it stays as read.
    if (cf.nameAt >= 0 && cf.name != component.Name())
        out = out.left(cf.nameAt) + win32::ToAnsi(component.Name()) + out.mid(cf.nameAt + cf.nameLength);
    auto module = component.Module();
    const auto& lines = module->StoredLines();
    LineEncoder encode{cf, lines, std::vector<bool>(cf.undecodedLines.size(), false)};
    auto encodeAttribute = [](const ComponentFile::MemberAttribute& attr) {
        return attr.bytes.isEmpty() ? win32::ToAnsi(attr.text) : attr.bytes;
    };
    const QByteArray lineBreak = cf.lineBreak.toLatin1();
    const std::vector<Statement> statements = StatementsOf(lines, !cf.memberAttributes.empty());
    const std::vector<std::vector<size_t>> after = PlaceMemberAttributes(cf, lines, statements);
    QByteArray code;
    for (size_t s = 0; s < statements.size(); ++s) {
        for (size_t i = statements[s].first; i <= statements[s].last; ++i) {
            if (i)
                code += lineBreak;
            code += encode(i);
        }
        for (size_t a : after[s])
            code += lineBreak + encodeAttribute(cf.memberAttributes[a]);
    }
    if (!lines.empty() && cf.endsWithBreak)
        code += lineBreak;
    out += code;
    return out;
}

void ProjectFiles::SaveProjectFile(HostVBProject& project)
{
    const auto& pf = project.ProjectFile();
    if (!pf)
        return;
    QStringList lines = pf->lines;
    std::vector<bool> keep(static_cast<size_t>(lines.size()), true);
    UpdateProjectLines(project, lines, keep);
    QStringList out;
    for (int i = 0; i < lines.size(); ++i)
        if (keep[static_cast<size_t>(i)])
            out << lines[i];
    if (out == pf->lines)
        return;
    QString text = out.join(pf->lineBreak);
    if (pf->endsWithBreak)
        text += pf->lineBreak;
    WriteAtomically(project.FileName(), win32::ToAnsi(text));
    RenumberProjectLines(project, out, keep);
}

void ProjectFiles::SaveComponent(HostVBComponent& component)
{
    // Resource files and related documents have no code to write back, and a component without a
    // file has nowhere to go.
    if (!component.File() || !component.Module())
        return;
    WriteAtomically(component.File()->path, FileBytes(component));
}

void ProjectFiles::WriteAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        RaiseHostError(
            vb::rt::PathFileAccessError,
            QStringLiteral("'%1' cannot be written: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    // The bytes are buffered: a full disk shows only when they are flushed, and a commit after
    // a failed flush would put the cut file in the place of the old one.
    if (f.write(bytes) != bytes.size() || !f.flush() || !f.commit()) {
        const QString why = f.errorString();
        f.cancelWriting();
        RaiseHostError(vb::rt::PathFileAccessError,
                       QStringLiteral("'%1' could not be saved: %2").arg(QDir::toNativeSeparators(path), why));
    }
}

}  // namespace host
