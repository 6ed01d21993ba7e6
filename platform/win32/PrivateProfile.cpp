#include "win32/PrivateProfile.h"

#include "win32/Acp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <cstring>
#include <mutex>
#include <vector>

namespace win32 {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray TrimBlanks(const QByteArray& b)
{
    qsizetype from = 0, to = b.size();
    while (from < to && IsBlank(b[from]))
        ++from;
    while (to > from && IsBlank(b[to - 1]))
        --to;
    return b.mid(from, to - from);
}

QByteArray TrimTrailingBlanks(const QByteArray& b)
{
    qsizetype to = b.size();
    while (to > 0 && IsBlank(b[to - 1]))
        --to;
    return b.left(to);
}

// Lead bytes of the double-byte code pages.
bool IsLeadByte(unsigned char b)
{
    switch (GetACP()) {
    case 932: return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xfe;
    default: return false;
    }
}

// The longest start of `b` that fits in `limit` bytes without splitting a character.
qsizetype FitBytes(const QByteArray& b, qsizetype limit)
{
    qsizetype i = 0;
    while (i < b.size()) {
        const qsizetype w = IsLeadByte(static_cast<unsigned char>(b[i])) && i + 1 < b.size() ? 2 : 1;
        if (i + w > limit)
            break;
        i += w;
    }
    return i;
}

// One line of the file, as read (without its line break) and as understood.
struct Line {
    enum Kind { Other, Section, Entry };
    QByteArray raw;
    Kind kind = Other;
    QString name;      // section or key name, blanks removed
    QByteArray key;    // an entry's key as written (before '=')
    QByteArray value;  // an entry's value as written (after '=')
};

Line Parse(const QByteArray& raw)
{
    Line l;
    l.raw = raw;
    qsizetype i = 0;
    while (i < raw.size() && IsBlank(raw[i]))
        ++i;
    if (i == raw.size())
        return l;
    if (raw[i] == '[') {
        // ']' can be the second byte of a double-byte character: look for it in Unicode.
        QString rest = FromAnsi(raw.mid(i + 1));
        const qsizetype close = rest.indexOf(u']');
        if (close >= 0)
            rest.truncate(close);
        l.kind = Line::Section;
        l.name = rest.trimmed();
        return l;
    }
    if (raw[i] == ';')
        return l;
    const qsizetype eq = raw.indexOf('=', i);
    if (eq < 0)
        return l;
    l.kind = Line::Entry;
    l.key = raw.left(eq);
    l.value = raw.mid(eq + 1);
    l.name = FromAnsi(l.key).trimmed();
    return l;
}

struct Profile {
    std::vector<Line> lines;
    QByteArray newline = "\r\n";
};

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString FilePath(const char* fileName)
{
    // Windows takes either slash; a backslash here is a folder separator too.
    QString name = FromAnsi(QByteArray(fileName));
    name.replace(u'\\', u'/');
    if (name.contains(u'/'))
        return name;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/trovex/") + name;
}

// Reads the file; a missing or unreadable file is an empty profile.
Profile Read(const QString& path)
{
    Profile p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    const QByteArray all = f.readAll();
    const qsizetype firstBreak = all.indexOf('\n');
    if (firstBreak >= 0 && (firstBreak == 0 || all[firstBreak - 1] != '\r'))
        p.newline = "\n";
    QList<QByteArray> raws = all.split('\n');
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast();  // the break after the last line
    for (QByteArray& r : raws) {
        if (r.endsWith('\r'))
            r.chop(1);
        p.lines.push_back(Parse(r));
    }
    return p;
}

bool Write(const QString& path, const Profile& p)
{
    QByteArray bytes;
    for (const Line& l : p.lines)
        bytes += l.raw + p.newline;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The bytes are buffered: a full disk shows only when they are flushed, and a commit after
    // a failed flush would put the cut file in the place of the old one.
    if (f.write(bytes) == bytes.size() && f.flush() && f.commit())
        return true;
    f.cancelWriting();
    return false;
}

// The index of the first section header with this name, or -1.
qsizetype FindSection(const Profile& p, const QString& section)
{
    for (size_t i = 0; i < p.lines.size(); ++i)
        if (p.lines[i].kind == Line::Section && Same(p.lines[i].name, section))
            return static_cast<qsizetype>(i);
    return -1;
}

// The end (exclusive) of the section whose header is at `header`.
qsizetype SectionEnd(const Profile& p, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < static_cast<qsizetype>(p.lines.size()) && p.lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype FindKey(const Profile& p, qsizetype header, const QString& key)
{
    const qsizetype end = SectionEnd(p, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (p.lines[i].kind == Line::Entry && Same(p.lines[i].name, key))
            return i;
    return -1;
}

// Copies a single text into the caller's buffer; answers the bytes copied.
DWORD CopyText(const QByteArray& text, char* buffer, DWORD size)
{
    const qsizetype n = FitBytes(text, static_cast<qsizetype>(size) - 1);
    std::memcpy(buffer, text.constData(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies a list of names, each with its NUL and one NUL at the end.
DWORD CopyList(const QList<QByteArray>& names, char* buffer, DWORD size)
{
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    DWORD used = 0;
    for (const QByteArray& name : names) {
        if (used + name.size() + 1 > size - 1) {
            // Does not fit: cut this name and end the list with two NULs.
            const qsizetype room = static_cast<qsizetype>(size) - 2 - used;
            const qsizetype n = FitBytes(name, room);
            std::memcpy(buffer + used, name.constData(), static_cast<size_t>(n));
            std::memset(buffer + used + n, 0, static_cast<size_t>(size - used - n));
            return size - 2;
        }
        std::memcpy(buffer + used, name.constData(), static_cast<size_t>(name.size()));
        used += static_cast<DWORD>(name.size());
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    if (used == 0)
        buffer[1] = '\0';
    return used;
}

std::mutex& WriteMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                               char* lpReturnedString, DWORD nSize, const char* lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    if (!lpFileName) {
        lpReturnedString[0] = '\0';
        return 0;
    }
    const Profile p = Read(FilePath(lpFileName));
    if (!lpAppName) {
        QList<QByteArray> names;
        QStringList seen;
        for (const Line& l : p.lines) {
            if (l.kind != Line::Section)
                continue;
            bool dup = false;
            for (const QString& s : seen)
                dup = dup || Same(s, l.name);
            if (dup)
                continue;
            seen.append(l.name);
            names.append(ToAnsi(l.name));
        }
        return CopyList(names, lpReturnedString, nSize);
    }
    const qsizetype header = FindSection(p, FromAnsi(QByteArray(lpAppName)).trimmed());
    if (!lpKeyName) {
        QList<QByteArray> names;
        if (header >= 0) {
            const qsizetype end = SectionEnd(p, header);
            for (qsizetype i = header + 1; i < end; ++i)
                if (p.lines[i].kind == Line::Entry)
                    names.append(TrimBlanks(p.lines[i].key));
        }
        return CopyList(names, lpReturnedString, nSize);
    }
    const qsizetype at = header < 0 ? -1 : FindKey(p, header, FromAnsi(QByteArray(lpKeyName)).trimmed());
    if (at < 0)
        return CopyText(TrimTrailingBlanks(QByteArray(lpDefault ? lpDefault : "")), lpReturnedString, nSize);
    QByteArray value = TrimBlanks(p.lines[at].value);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.mid(1, value.size() - 2);
    return CopyText(value, lpReturnedString, nSize);
}

BOOL WritePrivateProfileStringA(const char* lpAppName, const char* lpKeyName, const char* lpString,
                                const char* lpFileName)
{
    if (!lpAppName || !lpFileName)
        return 0;
    const QString path = FilePath(lpFileName);
    const QString section = FromAnsi(QByteArray(lpAppName)).trimmed();

    std::lock_guard guard(WriteMutex());
    // Other processes writing the same file wait for us, so that no change is lost between
    // our reading and our renaming.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!QFileInfo(path).absoluteDir().exists() || !lock.tryLock(10000))
        return 0;

    Profile p = Read(path);
    qsizetype header = FindSection(p, section);

    if (!lpKeyName) {
        if (header < 0)
            return 1;
        while (header >= 0) {
            const qsizetype end = SectionEnd(p, header);
            p.lines.erase(p.lines.begin() + header, p.lines.begin() + end);
            header = FindSection(p, section);
        }
        return Write(path, p) ? 1 : 0;
    }

    const QString key = FromAnsi(QByteArray(lpKeyName)).trimmed();
    const qsizetype at = header < 0 ? -1 : FindKey(p, header, key);
    if (!lpString) {
        if (at < 0)
            return 1;
        p.lines.erase(p.lines.begin() + at);
        return Write(path, p) ? 1 : 0;
    }

    if (at >= 0) {
        Line& l = p.lines[at];
        l.raw = l.key + '=' + QByteArray(lpString);
        l = Parse(l.raw);
    } else {
        const Line entry = Parse(QByteArray(lpKeyName) + '=' + QByteArray(lpString));
        if (header < 0) {
            p.lines.push_back(Parse(QByteArray("[") + lpAppName + ']'));
            p.lines.push_back(entry);
        } else {
            // After the section's last line that is not blank.
            qsizetype end = SectionEnd(p, header);
            while (end > header + 1 && TrimBlanks(p.lines[end - 1].raw).isEmpty())
                --end;
            p.lines.insert(p.lines.begin() + end, entry);
        }
    }
    return Write(path, p) ? 1 : 0;
}

}  // namespace win32
