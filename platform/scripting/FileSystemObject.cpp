/*
 * Splits and joins paths as plain text, and checks files and folders on disk before it opens,
 * creates or deletes them. The path functions never touch the disk and accept both separators; the
 * others turn backslashes into "/" through Local before asking Qt. The object keeps no state.
 * Operations that change or open something first check the name and its folder, then the target
 * itself, and raise a VB error at the first check that fails. Reading and writing are left to the
 * TextStream they return.
 */
#include "scripting/FileSystemObject.h"

#include "vbrt/Error.h"

#include <QDir>
#include <QFileInfo>

namespace scripting {
namespace {

const QString kSource = QStringLiteral("Microsoft Scripting Runtime");

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The path without separators at its end, except a root that is only separators.
QString StripTrailing(const QString& path)
{
    // "/a/b//" becomes "/a/b". The limit of 1 keeps the first character, so "/" stays "/" and "//"
    // becomes "/".
    qsizetype end = path.size();
    while (end > 1 && IsSeparator(path[end - 1]))
        --end;
    return path.left(end);
}

qsizetype LastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

// The local file name of a path: backslashes become the separator.
QString Local(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

void CheckFolderOf(const QString& fileName)
{
    QFileInfo fi(Local(fileName));
    if (fileName.isEmpty())
        vb::RaiseRuntime(vb::rt::BadFileNameOrNumber, {}, kSource);
    // Only the containing folder is checked, not the file. A bare name such as "b.txt" is looked
    // up in the current directory.
    if (!fi.absoluteDir().exists())
        vb::RaiseRuntime(vb::rt::PathNotFound, {}, kSource);
}

}  // namespace

QString FileSystemObject::BuildPath(const QString& path, const QString& name) const
{
    if (path.isEmpty())
        return name;
    bool pathEnds = IsSeparator(path.back());
    bool nameStarts = !name.isEmpty() && IsSeparator(name.front());
    // Both sides bring a separator, so the one of the name is dropped: "/a/" and "/b" give "/a/b".
    if (pathEnds && nameStarts)
        return path + name.mid(1);
    if (pathEnds || nameStarts)
        return path + name;
    return path + u'/' + name;
}

bool FileSystemObject::FileExists(const QString& fileSpec) const
{
    if (fileSpec.isEmpty())
        return false;
    QFileInfo fi(Local(fileSpec));
    // A folder of that name does not count as a file.
    return fi.exists() && !fi.isDir();
}

bool FileSystemObject::FolderExists(const QString& folderSpec) const
{
    if (folderSpec.isEmpty())
        return false;
    return QFileInfo(Local(folderSpec)).isDir();
}

QString FileSystemObject::GetFileName(const QString& path) const
{
    QString p = StripTrailing(path);
    if (p.size() == 1 && IsSeparator(p[0]))
        return {};
    // Without a separator LastSeparator gives -1, so the text is taken from 0: the whole name.
    return p.mid(LastSeparator(p) + 1);
}

QString FileSystemObject::GetBaseName(const QString& path) const
{
    QString name = GetFileName(path);
    // Only the last dot splits, and only within the file name, so dots in folder names don't
    // matter: "b.tar.gz" gives "b.tar". A name such as ".profile" has an empty base name and the
    // extension "profile".
    qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileSystemObject::GetExtensionName(const QString& path) const
{
    QString name = GetFileName(path);
    qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FileSystemObject::GetParentFolderName(const QString& path) const
{
    QString p = StripTrailing(path);
    qsizetype sep = LastSeparator(p);
    if (sep < 0 || (p.size() == 1 && sep == 0))
        return {};
    QString parent = p.left(sep);
    qsizetype end = parent.size();
    // Repeated separators before the name go too: "/a//b" is cut to "/a/" and then to "/a".
    while (end > 0 && IsSeparator(parent[end - 1]))
        --end;
    // Nothing but separators stood before the name, as in "/a". The root is returned with the
    // separator the caller wrote.
    if (end == 0)
        return p.left(1);  // the root
    return parent.left(end);
}

std::shared_ptr<TextStream> FileSystemObject::OpenTextFile(const QString& fileName, int32_t ioMode, bool create,
                                                           int32_t format) const
{
    if (ioMode != ForReading && ioMode != ForWriting && ioMode != ForAppending)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, kSource);
    if (format != TristateFalse && format != TristateTrue && format != TristateUseDefault)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, kSource);
    // Runs before the file is looked at, so a missing folder raises PathNotFound and not
    // FileNotFound.
    CheckFolderOf(fileName);
    QString local = Local(fileName);
    QFileInfo fi(local);
    if (fi.isDir())
        vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
    bool unicode = format == TristateTrue;
    if (!fi.exists()) {
        // This holds for every mode: writing to a missing file also needs `create`.
        if (!create)
            vb::RaiseRuntime(vb::rt::FileNotFound, {}, kSource);
        // A stream for reading opens the file read-only, which does not create it, so an empty
        // file is made first. It is closed at the end of this block, before the stream opens it.
        // The writing modes create the file themselves.
        if (ioMode == ForReading) {
            QFile f(local);
            if (!f.open(QIODevice::WriteOnly))
                vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
        }
    }
    // Only ForWriting empties an existing file. TristateUseDefault leaves `unicode` false, like
    // TristateFalse.
    return std::make_shared<TextStream>(local, static_cast<IOMode>(ioMode), unicode, ioMode == ForWriting);
}

std::shared_ptr<TextStream> FileSystemObject::CreateTextFile(const QString& fileName, bool overwrite,
                                                             bool unicode) const
{
    CheckFolderOf(fileName);
    QString local = Local(fileName);
    QFileInfo fi(local);
    if (fi.isDir())
        vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
    if (fi.exists() && !overwrite)
        vb::RaiseRuntime(vb::rt::FileAlreadyExists, {}, kSource);
    // The file is opened, and any old content dropped, before this returns.
    return std::make_shared<TextStream>(local, ForWriting, unicode, true);
}

void FileSystemObject::DeleteFile(const QString& fileSpec) const
{
    CheckFolderOf(fileSpec);
    QString local = Local(fileSpec);
    QFileInfo fi(local);
    // A folder is reported as a missing file, so this never removes one.
    if (!fi.exists() || fi.isDir())
        vb::RaiseRuntime(vb::rt::FileNotFound, {}, kSource);
    if (!QFile::remove(local))
        vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
}

void FileSystemObject::CreateFolder(const QString& folderSpec) const
{
    // Separators at the end must go first: for "/a/b/" the folder checked would be "/a/b" itself,
    // which does not exist yet, instead of "/a".
    CheckFolderOf(StripTrailing(folderSpec));
    QString local = Local(StripTrailing(folderSpec));
    // A file of that name blocks the folder just as an existing folder does.
    if (QFileInfo::exists(local))
        vb::RaiseRuntime(vb::rt::FileAlreadyExists, {}, kSource);
    // Makes one level only; the parent has been checked above.
    if (!QDir().mkdir(local))
        vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
}

}  // namespace scripting
