#pragma once
// VB's CallByName: calls a public member of an object by its name, late-bound.
//   Nothing raises 91; a name the object does not have raises 438; what the member raises
//   reaches the caller.
#include "com/IDispatchLike.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace com {

QVariant CallByName(IDispatchLike* object, const QString& procName, CallType callType = VbMethod,
                    const QVariantList& args = {});
QVariant CallByName(const std::shared_ptr<IDispatchLike>& object, const QString& procName, CallType callType = VbMethod,
                    const QVariantList& args = {});

}  // namespace com
