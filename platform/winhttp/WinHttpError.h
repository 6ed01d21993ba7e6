#pragma once
// The error codes of the HTTP request object, with their Windows values and texts.
//
// The request object reports a failure as the HRESULT form of the WinHTTP code
// (0x80070000 | code, a negative number): that is the number a VB program sees in Err.Number
// and in the OnError event, for example -2147012867 (0x80072EFD) for 12029, "A connection
// with the server could not be established". WinHttpCode() gives the plain code back.
#include <QList>
#include <QNetworkReply>
#include <QSslError>
#include <QString>

#include <cstdint>

namespace winhttp {

// WinHTTP's own codes (the Win32 error numbers of the HTTP services).
namespace code {
constexpr int32_t OutOfHandles = 12001;
constexpr int32_t Timeout = 12002;
constexpr int32_t InternalError = 12004;
constexpr int32_t InvalidUrl = 12005;
constexpr int32_t UnrecognizedScheme = 12006;
constexpr int32_t NameNotResolved = 12007;
constexpr int32_t OperationCancelled = 12017;
constexpr int32_t IncorrectHandleState = 12019;
constexpr int32_t SecureCertDateInvalid = 12037;
constexpr int32_t SecureCertCnInvalid = 12038;
constexpr int32_t SecureInvalidCa = 12045;
constexpr int32_t CannotConnect = 12029;
constexpr int32_t ConnectionError = 12030;
constexpr int32_t CannotCallBeforeOpen = 12100;
constexpr int32_t CannotCallAfterSend = 12101;
constexpr int32_t CannotCallBeforeSend = 12102;
constexpr int32_t HeaderNotFound = 12150;
constexpr int32_t InvalidServerResponse = 12152;
constexpr int32_t RedirectFailed = 12156;
constexpr int32_t SecureFailure = 12175;
}  // namespace code

// Status codes of COM that the request object raises besides the WinHTTP ones.
namespace hr {
constexpr int32_t Pending = static_cast<int32_t>(0x8000000Au);     // E_PENDING
constexpr int32_t InvalidArg = static_cast<int32_t>(0x80070057u);  // E_INVALIDARG
}  // namespace hr

// The HRESULT form of a WinHTTP code: 12029 gives 0x80072EFD.
constexpr int32_t HResultFromWinHttp(int32_t winHttpCode)
{
    return static_cast<int32_t>(0x80070000u | static_cast<uint32_t>(winHttpCode & 0xFFFF));
}
// The WinHTTP code inside an HRESULT of that form; any other number comes back as it is.
constexpr int32_t WinHttpCode(int32_t number)
{
    uint32_t u = static_cast<uint32_t>(number);
    return (u & 0xFFFF0000u) == 0x80070000u ? static_cast<int32_t>(u & 0xFFFFu) : number;
}

// The Windows text of a WinHTTP code or of an HRESULT the request object raises
// ("The operation timed out" for 12002 and for its HRESULT).
QString ErrorDescription(int32_t number);

// The WinHTTP code that stands for a failed transfer of Qt's network layer
// (ConnectionRefusedError gives 12029, HostNotFoundError 12007, TimeoutError 12002).
// Errors that only describe an HTTP status (404, 500, ...) are not failures of the request
// and have no code here; they give 0.
int32_t WinHttpCodeFromReply(QNetworkReply::NetworkError error);

// The WinHTTP code for the certificate errors of a TLS handshake: an untrusted issuer gives
// 12045, an expired or not yet valid certificate 12037, a certificate for another host
// 12038, in that order of precedence; anything else 12175. 0 when the list is empty.
int32_t WinHttpCodeFromSslErrors(const QList<QSslError>& errors);

// Raises the HRESULT form of a WinHTTP code, with its text, from the request object.
[[noreturn]] void RaiseWinHttp(int32_t winHttpCode);
// Raises a COM status code (hr::Pending, hr::InvalidArg) with its text.
[[noreturn]] void RaiseHResult(int32_t hresult);

// The source of every error the request object raises.
QString ErrorSource();

}  // namespace winhttp
