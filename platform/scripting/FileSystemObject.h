#pragma once
// Scripting.FileSystemObject: path texts, file and folder existence, text files.
//
// Paths are this system's paths: "/" separates folders. A backslash is read as a separator
// too, as the Windows object reads "/", so that a path written the Windows way still splits
// where its writer meant; BuildPath inserts "/".
//
//   BuildPath("/a", "b") = "/a/b" (one separator, added only when neither side has one)
//   GetFileName("/a/b.txt") = "b.txt"; of "/a/b/" = "b"; of "/" = ""
//   GetBaseName("/a/b.txt") = "b"; GetExtensionName("/a/b.tar.gz") = "gz"; of "/a/b" = ""
//   GetParentFolderName("/a/b.txt") = "/a"; of "/a" = "/"; of "b.txt" = ""
//
// Text files: OpenTextFile(name, mode, create, format) and CreateTextFile(name, overwrite,
// unicode) give a TextStream in the ANSI code page (format TristateFalse or
// TristateUseDefault) or in UTF-16 (TristateTrue). Errors: 53 "File not found" (reading or
// appending a missing file without create, DeleteFile of a missing file), 76 "Path not
// found" (the folder does not exist), 58 "File already exists" (CreateTextFile without
// overwrite, CreateFolder of an existing folder), 70 "Permission denied" (cannot open),
// 5 (an unknown mode or format).
#include "scripting/TextStream.h"

#include <QString>

#include <memory>

namespace scripting {

class FileSystemObject {
public:
    QString BuildPath(const QString& path, const QString& name) const;
    bool FileExists(const QString& fileSpec) const;
    bool FolderExists(const QString& folderSpec) const;
    QString GetFileName(const QString& path) const;
    QString GetBaseName(const QString& path) const;
    QString GetExtensionName(const QString& path) const;
    QString GetParentFolderName(const QString& path) const;

    std::shared_ptr<TextStream> OpenTextFile(const QString& fileName, int32_t ioMode = ForReading, bool create = false,
                                             int32_t format = TristateFalse) const;
    std::shared_ptr<TextStream> CreateTextFile(const QString& fileName, bool overwrite = true,
                                               bool unicode = false) const;
    void DeleteFile(const QString& fileSpec) const;
    void CreateFolder(const QString& folderSpec) const;
};

}  // namespace scripting
