#include "com/CallByName.h"

#include "vbrt/Error.h"

namespace com {

QVariant CallByName(IDispatchLike* object, const QString& procName, CallType callType, const QVariantList& args)
{
    return vb::Obj(object).Invoke(procName, callType, args);
}

QVariant CallByName(const std::shared_ptr<IDispatchLike>& object, const QString& procName, CallType callType,
                    const QVariantList& args)
{
    // Keeps the object alive while the member runs, even if the member lets go of it.
    std::shared_ptr<IDispatchLike> keep = object;
    return vb::Obj(keep).Invoke(procName, callType, args);
}

}  // namespace com
