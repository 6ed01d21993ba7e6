#pragma once
// A TextStream of the FileSystemObject: a text file opened for reading, writing or appending,
// in the ANSI code page or in UTF-16 ("Unicode", little-endian with a byte-order mark).
//
// Reading: the whole file is read at opening; Read, ReadLine, ReadAll, Skip, SkipLine walk
// through it. ReadLine ends a line at CR LF, LF or CR. Reading at the end raises 62 "Input
// past end of file" (ReadAll of an empty file too, as VB's does).
// Writing: Write, WriteLine (ends with CR LF), WriteBlankLines go to the file at once.
// A read on a stream for writing, or a write on a stream for reading, raises 54 "Bad file
// mode"; any use after Close raises 52.
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace scripting {

enum IOMode : int32_t {
    ForReading = 1,
    ForWriting = 2,
    ForAppending = 8,
};

enum Tristate : int32_t {
    TristateUseDefault = -2,
    TristateTrue = -1,
    TristateFalse = 0,
};

class TextStream {
public:
    // Opens `path` (already checked by the FileSystemObject). `unicode` chooses UTF-16.
    // Raises 70 when the file cannot be opened.
    TextStream(const QString& path, IOMode mode, bool unicode, bool truncate);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    bool AtEndOfStream() const;
    bool AtEndOfLine() const;
    int32_t Line() const;
    int32_t Column() const;

    QString Read(int32_t characters);
    QString ReadLine();
    QString ReadAll();
    void Skip(int32_t characters);
    void SkipLine();

    void Write(const QString& text);
    void WriteLine(const QString& text = {});
    void WriteBlankLines(int32_t lines);

    void Close();

private:
    void CheckOpen() const;
    void CheckReading() const;
    void CheckWriting() const;
    void Advance(qsizetype count);

    QString m_path;
    IOMode m_mode;
    bool m_unicode;
    bool m_closed = false;
    QFile m_file;
    QString m_text;       // reading: the whole file
    qsizetype m_pos = 0;  // reading: position in m_text
    int32_t m_line = 1;
    int32_t m_column = 1;
};

}  // namespace scripting
