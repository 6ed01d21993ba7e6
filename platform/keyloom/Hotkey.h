#pragma once
// A hotkey of the manager (see IHotkey): its command, its key, and the key it was added with.
// The key name the keeper stores it under is its method name.
#include "keyloom/IHotkey.h"

#include "com/IDispatchLike.h"

#include <QString>

#include <functional>
#include <memory>

namespace keyloom {

class Hotkey : public IHotkey {
public:
    Hotkey(const QString& description, com::IDispatchLike* object, std::weak_ptr<com::IDispatchLike> weakObject,
           bool weak, const QString& methodName, int32_t keyCode, int32_t shift, std::function<void()> changed);

    QString Description() const override { return m_description; }
    QString MethodName() const override { return m_methodName; }
    int32_t KeyCode() const override { return m_keyCode; }
    int32_t Shift() const override { return m_keyCode ? m_shift : 0; }
    void SetKey(int32_t keyCode, int32_t shift) override;
    QString KeyText() const override;
    QString DefaultKeyText() const override;
    QString KeyName() const override { return m_methodName; }

    bool Matches(int32_t keyCode, int32_t shift) const
    {
        return m_keyCode != 0 && m_keyCode == keyCode && m_shift == shift;
    }
    // Calls the method by name on the object; raises 91 when the object is gone.
    void Run();

private:
    QString m_description;
    com::IDispatchLike* m_object;
    std::weak_ptr<com::IDispatchLike> m_weakObject;
    bool m_weak;
    QString m_methodName;
    int32_t m_keyCode = 0;
    int32_t m_shift = 0;
    int32_t m_defaultKeyCode = 0;
    int32_t m_defaultShift = 0;
    std::function<void()> m_changed;
};

}  // namespace keyloom
