#pragma once
// The VB runtime's errors: the Err object, raised errors, runtime error numbers and the
// helpers that stand for "On Error" in the system's code.
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace vb {

// A raised error. Thrown by Err().Raise and by every runtime check of the stand-ins.
class Error : public std::exception {
public:
    Error(int32_t number, QString source, QString description, QString helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const { return m_number; }
    const QString& Source() const { return m_source; }
    const QString& Description() const { return m_description; }
    const QString& HelpFile() const { return m_helpFile; }
    int32_t HelpContext() const { return m_helpContext; }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
    QString m_helpFile;
    int32_t m_helpContext;
    std::string m_what;
};

// VB's runtime error numbers that the stand-ins raise.
namespace rt {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t OutOfStackSpace = 28;
constexpr int32_t SubOrFunctionNotDefined = 35;
constexpr int32_t InternalError = 51;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;
constexpr int32_t BadFileMode = 54;
constexpr int32_t DeviceIOError = 57;
constexpr int32_t FileAlreadyExists = 58;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t InvalidPatternString = 93;
constexpr int32_t InvalidUseOfNull = 94;
constexpr int32_t InvalidFileFormat = 321;
constexpr int32_t ResourceNotFound = 326;
constexpr int32_t ControlArrayElementMissing = 340;
constexpr int32_t ObjectAlreadyLoaded = 360;
constexpr int32_t InvalidPropertyValue = 380;
constexpr int32_t InvalidPropertyArrayIndex = 381;
constexpr int32_t PropertyReadOnly = 383;
constexpr int32_t FormAlreadyDisplayed = 400;
constexpr int32_t ObjectRequired = 424;
constexpr int32_t CantCreateObject = 429;
constexpr int32_t NoSuchMember = 438;
constexpr int32_t AutomationError = 440;
constexpr int32_t ArgumentNotOptional = 449;
constexpr int32_t WrongNumberOfArguments = 450;
constexpr int32_t DuplicateKey = 457;
constexpr int32_t FormatMismatch = 461;
constexpr int32_t CancelSelected = 32755;
constexpr int32_t IndexOutOfBounds = 35600;
constexpr int32_t ElementNotFound = 35601;
constexpr int32_t KeyNotUnique = 35602;
constexpr int32_t ReadOnlyWithImages = 35611;
}  // namespace rt

// The English description VB gives a runtime error number ("Overflow" for 6); numbers it
// does not know give "Application-defined or object-defined error".
QString RuntimeErrorText(int32_t number);

// Throws runtime error `number` with its VB description and the source "VBRuntime" unless
// one is given. `detail` replaces the "%" in texts that carry one (326: the resource id).
[[noreturn]] void RaiseRuntime(int32_t number, const QString& detail = {}, const QString& source = {});

// The Err object: the current error of this thread.
class ErrObject {
public:
    int32_t Number = 0;
    QString Source;
    QString Description;
    QString HelpFile;
    int32_t HelpContext = 0;
    int32_t LastDllError = 0;

    void Clear();
    // Err.Raise: an empty description takes the runtime text of the number.
    [[noreturn]] void Raise(int32_t number, const QString& source = {}, const QString& description = {},
                            const QString& helpFile = {}, int32_t helpContext = 0);
    // Makes `e` the current error, as an error handler sees it.
    void Set(const Error& e);
    // The current error as a raisable value.
    Error ToError() const;
};

ErrObject& Err();

// Runs `body`; any error it raises becomes the current error and is returned as caught.
// A std::exception becomes runtime error 51 with its text; nothing else escapes.
// Returns true when the body ended without error.
bool Try(const std::function<void()>& body);

// "On Error GoTo handler": runs `body`; on an error sets Err and calls `report` (typically
// ErrorManager.ShowErr). An error raised by `report` itself goes to the caller.
void CatchAll(const std::function<void()>& body, const std::function<void()>& report);

// "On Error Resume Next" over a sequence: every step runs, a failing step leaves its error
// in Err and the next one runs.
void IgnoreErrors(std::initializer_list<std::function<void()>> steps);

// The Nothing check: a reference that is Nothing raises 91.
template <class T>
T& Obj(const std::shared_ptr<T>& p)
{
    if (!p)
        RaiseRuntime(rt::ObjectNotSet);
    return *p;
}
template <class T>
T& Obj(T* p)
{
    if (!p)
        RaiseRuntime(rt::ObjectNotSet);
    return *p;
}

}  // namespace vb
