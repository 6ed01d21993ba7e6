#pragma once
// The INI file class as the type library publishes it: IniFile with its members reachable by
// name, so that other programs can create it through the deliverable's class factory.
#include "core/settings/IniFile.h"

#include "com/IDispatchLike.h"

class IniFileClass : public com::IDispatchLike, public IniFile {
public:
    IniFileClass();
};
