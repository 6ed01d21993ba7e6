/*
 * Holds a command's current and default key and runs the command by calling a named method on an
 * object. The object is held either as a plain pointer or as a weak pointer, and m_weak tells Run
 * which of the two to use.
 */
#include "keyloom/Hotkey.h"

#include "com/CallByName.h"
#include "keyloom/KeyNames.h"
#include "vbrt/Error.h"

namespace keyloom {
namespace {

void CheckKey(int32_t keyCode, int32_t shift)
{
    if (keyCode < 0 || keyCode > 255 || shift < 0 || shift > 7)
        vb::RaiseRuntime(vb::rt::InvalidPropertyValue, {}, QStringLiteral("Keyloom"));
}

}  // namespace

Hotkey::Hotkey(const QString& description, com::IDispatchLike* object, std::weak_ptr<com::IDispatchLike> weakObject,
               bool weak, const QString& methodName, int32_t keyCode, int32_t shift, std::function<void()> changed)
    : m_description(description), m_object(object), m_weakObject(std::move(weakObject)), m_weak(weak),
      m_methodName(methodName), m_changed(std::move(changed))
{
    CheckKey(keyCode, shift);
    m_keyCode = m_defaultKeyCode = keyCode;
    m_shift = m_defaultShift = keyCode ? shift : 0;
}

void Hotkey::SetKey(int32_t keyCode, int32_t shift)
{
    CheckKey(keyCode, shift);
    // No key has no shift either, so SetKey(0, 2) on a hotkey without a key equals what is stored
    // and notifies nobody.
    if (keyCode == 0)
        shift = 0;
    if (keyCode == m_keyCode && shift == m_shift)
        return;
    m_keyCode = keyCode;
    m_shift = shift;
    if (m_changed)
        m_changed();
}

QString Hotkey::KeyText() const
{
    return keyloom::KeyText(m_keyCode, m_shift);
}

QString Hotkey::DefaultKeyText() const
{
    return keyloom::KeyText(m_defaultKeyCode, m_defaultShift);
}

void Hotkey::Run()
{
    if (m_weak) {
        // The lock keeps the object alive until the call returns.
        auto object = m_weakObject.lock();
        com::CallByName(object, m_methodName);
    } else {
        com::CallByName(m_object, m_methodName);
    }
}

}  // namespace keyloom
