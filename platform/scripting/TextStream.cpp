/*
 * Reads and writes text files in two separate ways. A reading stream decodes the whole file in the
 * constructor, closes it and then walks m_text with m_pos, moving only through Advance so that
 * line and column stay in step. A writing stream keeps m_file open and encodes each text as it
 * comes. Public calls first pass a check that the stream is not closed and, for reads and writes,
 * that it has the right mode.
 */
#include "scripting/TextStream.h"

#include "vbrt/Error.h"
#include "win32/Acp.h"

namespace scripting {
namespace {

const QString kSource = QStringLiteral("Microsoft Scripting Runtime");

QByteArray Encode(const QString& text, bool unicode)
{
    if (!unicode)
        return win32::ToAnsi(text);
    // UTF-16 goes out low byte first whatever the machine's own order: "A" (0x0041) becomes 41 00.
    // A character outside the basic plane passes as its two surrogate units.
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        char16_t u = c.unicode();
        out.append(static_cast<char>(u & 0xFF));
        out.append(static_cast<char>(u >> 8));
    }
    return out;
}

QString Decode(const QByteArray& bytes, bool unicode)
{
    if (!unicode)
        return win32::FromAnsi(bytes);
    qsizetype start = 0;
    // A leading FF FE is skipped, so FF FE 41 00 decodes to "A"; without the mark, decoding starts
    // at the first byte.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        start = 2;
    QString out;
    out.reserve((bytes.size() - start) / 2);
    // Bytes are taken in pairs, and a single byte left at the end is dropped. The unsigned casts
    // keep a byte such as 0xE9 from being sign-extended into the high half.
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2)
        out.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return out;
}

}  // namespace

TextStream::TextStream(const QString& path, IOMode mode, bool unicode, bool truncate)
    : m_path(path), m_mode(mode), m_unicode(unicode), m_file(path)
{
    if (mode == ForReading) {
        if (!m_file.open(QIODevice::ReadOnly))
            vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
        m_text = Decode(m_file.readAll(), unicode);
        m_file.close();
        return;
    }
    // Must be measured before opening, which creates or empties the file. An empty file counts as
    // new, so it still gets its byte-order mark.
    bool existed = m_file.exists() && m_file.size() > 0;
    QIODevice::OpenMode om = QIODevice::WriteOnly;
    if (mode == ForAppending && !truncate)
        om |= QIODevice::Append;
    else
        om |= QIODevice::Truncate;
    if (!m_file.open(om))
        vb::RaiseRuntime(vb::rt::PermissionDenied, {}, kSource);
    // The mark belongs only at the start of a file: appending to a file that already has content
    // skips it, since it would land in the middle of the text.
    if (unicode && (!existed || !(om & QIODevice::Append)))
        m_file.write("\xFF\xFE", 2);
}

TextStream::~TextStream()
{
    if (m_file.isOpen())
        m_file.close();
}

void TextStream::CheckOpen() const
{
    // m_closed is tested rather than the file, because a reading stream's file is already closed
    // while the stream is still usable.
    if (m_closed)
        vb::RaiseRuntime(vb::rt::BadFileNameOrNumber, {}, kSource);
}

void TextStream::CheckReading() const
{
    CheckOpen();
    if (m_mode != ForReading)
        vb::RaiseRuntime(vb::rt::BadFileMode, {}, kSource);
}

void TextStream::CheckWriting() const
{
    CheckOpen();
    if (m_mode == ForReading)
        vb::RaiseRuntime(vb::rt::BadFileMode, {}, kSource);
}

bool TextStream::AtEndOfStream() const
{
    CheckReading();
    return m_pos >= m_text.size();
}

bool TextStream::AtEndOfLine() const
{
    CheckReading();
    return m_pos >= m_text.size() || m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n';
}

int32_t TextStream::Line() const
{
    CheckOpen();
    return m_line;
}

int32_t TextStream::Column() const
{
    CheckOpen();
    return m_column;
}

// Moves at most to the end of the text, so a larger count is harmless.
void TextStream::Advance(qsizetype count)
{
    for (qsizetype i = 0; i < count && m_pos < m_text.size(); ++i, ++m_pos) {
        QChar c = m_text[m_pos];
        if (c == u'\n' || (c == u'\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != u'\n'))) {
            ++m_line;
            m_column = 1;
        } else if (c != u'\r') {
            ++m_column;
        }
    }
}

QString TextStream::Read(int32_t characters)
{
    CheckReading();
    if (characters < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, kSource);
    if (m_pos >= m_text.size())
        vb::RaiseRuntime(vb::rt::InputPastEndOfFile, {}, kSource);
    // Fewer characters than asked for may remain: Read(10) with 3 left returns those 3, and the
    // position moves by what was returned.
    QString out = m_text.mid(m_pos, characters);
    Advance(out.size());
    return out;
}

QString TextStream::ReadLine()
{
    CheckReading();
    if (m_pos >= m_text.size())
        vb::RaiseRuntime(vb::rt::InputPastEndOfFile, {}, kSource);
    qsizetype end = m_pos;
    while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n')
        ++end;
    QString out = m_text.mid(m_pos, end - m_pos);
    // The line end is consumed but not returned. For "a\r\nb" at position 0, end is 1 and next is
    // 3, so the result is "a" and the next read starts at "b".
    qsizetype next = end;
    if (next < m_text.size()) {
        if (m_text[next] == u'\r' && next + 1 < m_text.size() && m_text[next + 1] == u'\n')
            next += 2;
        else
            next += 1;
    }
    Advance(next - m_pos);
    return out;
}

QString TextStream::ReadAll()
{
    CheckReading();
    if (m_pos >= m_text.size())
        vb::RaiseRuntime(vb::rt::InputPastEndOfFile, {}, kSource);
    QString out = m_text.mid(m_pos);
    Advance(out.size());
    return out;
}

void TextStream::Skip(int32_t characters)
{
    CheckReading();
    if (characters < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, kSource);
    // Skipping zero characters at the end is allowed; a positive count there raises.
    if (m_pos >= m_text.size() && characters > 0)
        vb::RaiseRuntime(vb::rt::InputPastEndOfFile, {}, kSource);
    Advance(characters);
}

void TextStream::SkipLine()
{
    ReadLine();
}

void TextStream::Write(const QString& text)
{
    CheckWriting();
    QByteArray bytes = Encode(text, m_unicode);
    // The comparison is in encoded bytes, as "ab" in UTF-16 is 4 bytes. A short write raises
    // before line and column change.
    if (m_file.write(bytes) != bytes.size())
        vb::RaiseRuntime(vb::rt::DeviceIOError, {}, kSource);
    for (QChar c : text) {
        // The LF alone starts the new line, so a CR LF split over two writes still counts once.
        if (c == u'\n') {
            ++m_line;
            m_column = 1;
        } else if (c != u'\r') {
            ++m_column;
        }
    }
}

void TextStream::WriteLine(const QString& text)
{
    Write(text + QStringLiteral("\r\n"));
}

void TextStream::WriteBlankLines(int32_t lines)
{
    CheckWriting();
    if (lines < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, kSource);
    QString text;
    for (int32_t i = 0; i < lines; ++i)
        text += QStringLiteral("\r\n");
    Write(text);
}

void TextStream::Close()
{
    CheckOpen();
    // A reading stream has no open file here and is only marked closed. A second Close raises in
    // CheckOpen.
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
    m_closed = true;
}

}  // namespace scripting
