#include "winhttp/WinHttpError.h"

#include "vbrt/Error.h"

namespace winhttp {

QString ErrorSource()
{
    return QStringLiteral("WinHttp.WinHttpRequest");
}

QString ErrorDescription(int32_t number)
{
    switch (number) {
    case hr::Pending: return QStringLiteral("The data necessary to complete this operation is not yet available.");
    case hr::InvalidArg: return QStringLiteral("The parameter is incorrect.");
    default: break;
    }
    switch (WinHttpCode(number)) {
    case code::OutOfHandles: return QStringLiteral("No more handles could be generated at this time");
    case code::Timeout: return QStringLiteral("The operation timed out");
    case code::InternalError:
        return QStringLiteral("An internal error occurred in the Microsoft Windows HTTP Services");
    case code::InvalidUrl: return QStringLiteral("The URL is invalid");
    case code::UnrecognizedScheme: return QStringLiteral("The URL does not use a recognized protocol");
    case code::NameNotResolved: return QStringLiteral("The server name or address could not be resolved");
    case code::OperationCancelled: return QStringLiteral("The operation was canceled");
    case code::IncorrectHandleState:
        return QStringLiteral("The handle is in the wrong state for the requested operation");
    case code::SecureCertDateInvalid: return QStringLiteral("The date in the certificate is invalid or has expired");
    case code::SecureCertCnInvalid:
        return QStringLiteral("The host name in the certificate is invalid or does not match");
    case code::SecureInvalidCa: return QStringLiteral("The certificate authority is invalid or incorrect");
    case code::CannotConnect: return QStringLiteral("A connection with the server could not be established");
    case code::ConnectionError: return QStringLiteral("The connection with the server was terminated abnormally");
    case code::CannotCallBeforeOpen:
        return QStringLiteral("The requested operation cannot be carried out before the Open method is called");
    case code::CannotCallAfterSend:
        return QStringLiteral("The requested operation cannot be carried out after the Send method has been called");
    case code::CannotCallBeforeSend:
        return QStringLiteral("The requested operation cannot be carried out before the Send method is called");
    case code::HeaderNotFound: return QStringLiteral("The requested header could not be located");
    case code::InvalidServerResponse: return QStringLiteral("The server returned an invalid or unrecognized response");
    case code::RedirectFailed:
        return QStringLiteral(
            "The redirection failed because either the scheme changed or all attempts "
            "made to redirect failed (default is 5 attempts)");
    case code::SecureFailure: return QStringLiteral("A security error occurred");
    default: return QStringLiteral("Unknown error %1").arg(number);
    }
}

int32_t WinHttpCodeFromReply(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::NoError: return 0;
    case E::ConnectionRefusedError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::ProxyConnectionRefusedError: return code::CannotConnect;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
    case E::UnknownNetworkError:
    case E::UnknownProxyError: return code::ConnectionError;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError: return code::NameNotResolved;
    case E::TimeoutError:
    case E::ProxyTimeoutError: return code::Timeout;
    case E::OperationCanceledError: return code::OperationCancelled;
    case E::SslHandshakeFailedError: return code::SecureFailure;
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError: return code::RedirectFailed;
    case E::ProtocolUnknownError: return code::UnrecognizedScheme;
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure: return code::InvalidServerResponse;
    // The content and server errors stand for HTTP statuses (401, 403, 404, 409, 410, 500,
    // 501, 503, ...): the request itself succeeded.
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
    case E::ContentNotFoundError:
    case E::AuthenticationRequiredError:
    case E::ContentReSendError:
    case E::ContentConflictError:
    case E::ContentGoneError:
    case E::UnknownContentError:
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ServiceUnavailableError:
    case E::UnknownServerError:
    case E::ProxyAuthenticationRequiredError: return 0;
    }
    return code::InternalError;
}

int32_t WinHttpCodeFromSslErrors(const QList<QSslError>& errors)
{
    bool ca = false, date = false, host = false;
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
        case QSslError::InvalidCaCertificate:
        case QSslError::PathLengthExceeded:
        case QSslError::InvalidPurpose:
        case QSslError::AuthorityIssuerSerialNumberMismatch:
        case QSslError::SubjectIssuerMismatch: ca = true; break;
        case QSslError::CertificateNotYetValid:
        case QSslError::CertificateExpired: date = true; break;
        case QSslError::HostNameMismatch: host = true; break;
        default: break;
        }
    }
    if (errors.isEmpty())
        return 0;
    if (ca)
        return code::SecureInvalidCa;
    if (date)
        return code::SecureCertDateInvalid;
    if (host)
        return code::SecureCertCnInvalid;
    return code::SecureFailure;
}

void RaiseWinHttp(int32_t winHttpCode)
{
    // The HRESULT is both thrown and used for the text lookup, as ErrorDescription strips it
    // again: 12002 becomes 0x80072EE2 and still reads "The operation timed out".
    int32_t number = HResultFromWinHttp(winHttpCode);
    throw vb::Error(number, ErrorSource(), ErrorDescription(number));
}

// The number is thrown unchanged, so a plain WinHTTP code has to go through RaiseWinHttp to get
// its HRESULT form.
void RaiseHResult(int32_t hresult)
{
    throw vb::Error(hresult, ErrorSource(), ErrorDescription(hresult));
}

}  // namespace winhttp
