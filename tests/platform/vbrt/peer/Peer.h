#pragma once
// A second library for the runtime's tests: everything it answers is its own App state and
// string table, asked from its own code.
#include <QString>

#include <cstdint>

namespace peer {

QString Title();
void SetTitle(const QString& title);
QString Path();
QString EXEName();
int16_t Major();
int16_t Minor();
int16_t Revision();
QString LoadResString(int32_t id);
// The same asked by code of a static library linked into this one.
QString LoadResStringFromStaticPart(int32_t id);
QString TitleFromStaticPart();
// MsgBox with an omitted title, from this library.
int MsgBox(const QString& prompt);

}  // namespace peer
