#pragma once
// The system's ANSI code page, as the "A" functions and the host's columns see it.
// TROVEX_ACP (936, 1252, ...) chooses it; otherwise it follows the locale.
#include <QByteArray>
#include <QString>

namespace win32 {

unsigned GetACP();
// For tests: switch the code page of this process (0 goes back to the environment's).
void SetACPForTesting(unsigned codePage);

QByteArray ToAnsi(const QString& text);  // unmappable characters become '?'
QString FromAnsi(const QByteArray& bytes);
// Bytes that one UTF-16 unit takes in the ANSI code page (1 or 2; a surrogate half counts
// as the character it belongs to would, split over its two units so the pair sums right).
int AnsiByteWidth(QChar c);
// Bytes that text takes in the ANSI code page.
int AnsiLength(const QString& text);

}  // namespace win32
