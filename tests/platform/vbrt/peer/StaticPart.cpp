/*
 * Forwards the string lookup and the title to the runtime, unchanged.
 */
#include "StaticPart.h"

#include "vbrt/App.h"
#include "vbrt/LoadResString.h"

namespace staticpart {

QString LoadResString(int32_t id)
{
    return vb::LoadResString(id);
}

QString Title()
{
    return vb::App().Title();
}

}  // namespace staticpart
