/*
 * Passes each call on to the runtime from code inside this library, so that the runtime answers
 * with this library's App state and string table. Two of the functions go through the static
 * library linked in here, whose calls must get the same answers.
 */
#include "Peer.h"

#include "StaticPart.h"

#include "vbrt/App.h"
#include "vbrt/LoadResString.h"
#include "vbrt/MsgBox.h"

// No VB_APP_VERSION here: the library keeps the default version.

namespace peer {

QString Title()
{
    return vb::App().Title();
}
void SetTitle(const QString& title)
{
    vb::App().SetTitle(title);
}
QString Path()
{
    return vb::App().Path();
}
QString EXEName()
{
    return vb::App().EXEName();
}
int16_t Major()
{
    return vb::App().Major();
}
int16_t Minor()
{
    return vb::App().Minor();
}
int16_t Revision()
{
    return vb::App().Revision();
}
QString LoadResString(int32_t id)
{
    return vb::LoadResString(id);
}
QString LoadResStringFromStaticPart(int32_t id)
{
    return staticpart::LoadResString(id);
}
QString TitleFromStaticPart()
{
    return staticpart::Title();
}
int MsgBox(const QString& prompt)
{
    return vb::MsgBox(prompt);
}

}  // namespace peer
