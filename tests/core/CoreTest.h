#pragma once
// What the system's tests share: every test process keeps its "config.ini" in its own
// temporary folder (never beside the test program, which parallel test processes share),
// and QString prints as text in failure messages.
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace coretest {

// The folder of this test process's "config.ini".
QString ConfigFolder();
// The path of that "config.ini".
QString ConfigFile();
// Makes the language object anew from the current "config.ini" (the old one writes its
// language back first, as at the end of the library) and sets its language.
void UseLanguage(int32_t language);

}  // namespace coretest
