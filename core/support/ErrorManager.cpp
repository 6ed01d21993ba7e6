/*
 * Turns the current error, held in vb::Err, into a message for the user or raises it anew. ShowErr
 * displays what GetErrStr composes, and ShowingErrors runs a handler's body so that an error
 * leaving it ends in ShowErr.
 */
#include "core/support/ErrorManager.h"

#include "core/settings/LanguageManager.h"
#include "core/support/SystemErrors.h"
#include "resources/StringIds.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"

void ErrorManager::ShowErr()
{
    const int32_t n = vb::Err().Number;
    if (n == 0 || n == SystemErrors::ErrUserCancel || n == vb::rt::CancelSelected)
        return;
    vb::MsgBox(GetErrStr(), vb::vbOKOnly);
}

QString ErrorManager::GetErrStr()
{
    // The error is read first: looking up the texts may not change what is shown.
    const vb::ErrObject err = vb::Err();
    const auto& language = gobjLanguage();
    return language->GetString(strings::ErrorLabel) + QString::number(err.Number) + QStringLiteral("\r\n") +
           language->GetString(strings::ErrorDescriptionLabel) + err.Description + QStringLiteral("\r\n") +
           language->GetString(strings::ErrorSourceLabel) + err.Source;
}

void ErrorManager::Raise(int32_t e, const QString& msg, const QVariantList& args)
{
    QString description = msg;
    // Argument i replaces %i wherever it occurs: with x and y, "%0 in %1" becomes "x in y".
    for (qsizetype i = 0; i < args.size(); ++i)
        description.replace(QLatin1Char('%') + QString::number(i), Globals::ArgText(args[i]), Qt::CaseSensitive);
    vb::Err().Raise(e, QString::fromLatin1(SystemErrors::ErrSource), description);
}

void ErrorManager::RaiseAgain()
{
    const vb::ErrObject& err = vb::Err();
    // With number 0 the call returns, so unlike Raise this method is not marked noreturn.
    if (err.Number != 0)
        vb::Err().Raise(err.Number, err.Source, err.Description, err.HelpFile, err.HelpContext);
}

void ShowingErrors(const std::function<void()>& body)
{
    // The reporter is looked up only after an error was caught.
    vb::CatchAll(body, [] { vb::Obj(gobjErrorManager).ShowErr(); });
}
