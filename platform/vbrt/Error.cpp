/*
 * Turns failures into thrown Error values and, where they are caught, into the Err state of the
 * thread. RaiseRuntime and ErrObject::Raise only throw; neither writes to Err. Try is the point
 * where an exception ends and its values are stored through ErrObject::Set, and CatchAll and
 * IgnoreErrors are built on it. A success clears nothing, so a caller that needs a clean Err must
 * call Clear first.
 */
#include "vbrt/Error.h"

namespace vb {

// The description parameter has been moved from by the time m_what is built, so the text is read
// from m_description; this relies on m_what being declared after it. The number is filled in
// before the description, so a "%1" inside a description stays as written. Number 6 with
// "Overflow" gives "Error 6: Overflow".
Error::Error(int32_t number, QString source, QString description, QString helpFile, int32_t helpContext)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_helpFile(std::move(helpFile)), m_helpContext(helpContext),
      m_what(QStringLiteral("Error %1: %2").arg(number).arg(m_description).toStdString())
{
}

// A "%" in a text is a placeholder that only RaiseRuntime fills, so a new text must not use that
// character for anything else.
QString RuntimeErrorText(int32_t number)
{
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 28: return QStringLiteral("Out of stack space");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 321: return QStringLiteral("Invalid file format");
    case 326: return QStringLiteral("Resource with identifier '%' not found");
    case 340: return QStringLiteral("Control array element '%' doesn't exist");
    case 380: return QStringLiteral("Invalid property value");
    case 381: return QStringLiteral("Invalid property array index");
    case 400: return QStringLiteral("Form already displayed; can't show modally");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 449: return QStringLiteral("Argument not optional");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 32755: return QStringLiteral("Cancel was selected.");
    case 35601: return QStringLiteral("Element not found");
    case 35602: return QStringLiteral("Key is not unique in collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void RaiseRuntime(int32_t number, const QString& detail, const QString& source)
{
    // The placeholder is looked for before the detail goes in, so a "%" in the detail does no
    // harm. 326 with "101" gives "Resource with identifier '101' not found"; 53 with "a.txt" gives
    // "File not found: a.txt".
    QString text = RuntimeErrorText(number);
    if (text.contains(u'%'))
        text.replace(u'%', detail);
    else if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    throw Error(number, source.isEmpty() ? QStringLiteral("VBRuntime") : source, text);
}

void ErrObject::Clear()
{
    Number = 0;
    Source.clear();
    Description.clear();
    HelpFile.clear();
    HelpContext = 0;
    LastDllError = 0;
}

void ErrObject::Raise(int32_t number, const QString& source, const QString& description, const QString& helpFile,
                      int32_t helpContext)
{
    // Unlike in RaiseRuntime, an empty source stays empty.
    throw Error(number, source, description.isEmpty() ? RuntimeErrorText(number) : description, helpFile, helpContext);
}

// LastDllError keeps its value, since an Error does not carry one.
void ErrObject::Set(const Error& e)
{
    Number = e.Number();
    Source = e.Source();
    Description = e.Description();
    HelpFile = e.HelpFile();
    HelpContext = e.HelpContext();
}

Error ErrObject::ToError() const
{
    return Error(Number, Source, Description, HelpFile, HelpContext);
}

ErrObject& Err()
{
    // Being thread-local, the reference must not be used after its thread ends.
    thread_local ErrObject err;
    return err;
}

bool Try(const std::function<void()>& body)
{
    // Error derives from std::exception, so its handler has to come first; otherwise its number
    // would become 51. An empty body throws std::bad_function_call and is caught here too.
    try {
        body();
        return true;
    } catch (const Error& e) {
        Err().Set(e);
    } catch (const std::exception& e) {
        Err().Set(Error(rt::InternalError, QStringLiteral("VBRuntime"),
                        RuntimeErrorText(rt::InternalError) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Err().Set(Error(rt::InternalError, QStringLiteral("VBRuntime"), RuntimeErrorText(rt::InternalError)));
    }
    return false;
}

void CatchAll(const std::function<void()>& body, const std::function<void()>& report)
{
    // The report runs after Try has returned, so it can read Err, and its own exceptions are not
    // caught here.
    if (!Try(body) && report)
        report();
}

void IgnoreErrors(std::initializer_list<std::function<void()>> steps)
{
    // If one step fails with 53 and a later one with 70, Err ends with 70; steps that succeed
    // afterwards leave it there.
    for (const auto& step : steps)
        Try(step);
}

}  // namespace vb
