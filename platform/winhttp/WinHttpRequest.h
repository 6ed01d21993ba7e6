#pragma once
// The HTTP request object of the Windows HTTP services (its 5.1 automation object), over Qt
// Network: Open a method and an address, optionally set request headers and time-outs,
// Send, then read Status, StatusText, the response headers and ResponseText.
//
// Asynchronous use (Open with async true): Send returns at once; the events come later from
// the message loop, in this order: OnResponseStart (status, Content-Type) when the headers
// of the final response are in, OnResponseDataAvailable (bytes) for every part of the body,
// then OnResponseFinished; or OnError (number, description) when the request fails, at any
// point after Send. WaitForResponse runs the message loop until the request has ended.
// Synchronous use (async false, the default): Send runs the message loop without user input
// until the request has ended; the events are raised inside it, except OnError: the failure
// is raised by Send itself.
//
// Redirects are followed (at most 10 in a row, never from https to http). Every HTTP status
// (404 and 500 included) is an answer, not a failure: only a request that got no answer
// fails, with the HRESULT form of WinHTTP's code (WinHttpError.h): 12029 when nothing
// accepts the connection, 12007 when the name is not resolved, 12002 after a time-out,
// 12030 when the connection broke, 12156 when a redirect is refused, 12045, 12037 or 12038
// when the server's certificate is not trusted, out of date or for another host (it is
// never accepted then). An error raised by an event handler goes no further than the
// request object: it is left in vb::Err() and written to the log, and the request goes on.
//
// Abort cancels the request: no event follows, and the object must be opened again. Open on
// a request in progress cancels it the same way. An event handler may Abort, Open, Send or
// destroy the object.
//
// ResponseText and ResponseBody are there once the whole response is in; Status, StatusText
// and the headers once OnResponseStart has been raised. Asked earlier they raise
// E_PENDING (0x8000000A, "The data necessary to complete this operation is not yet
// available."); asked before Send they raise 12102, before Open 12100; after a failure they
// raise the failure's error.
#include "vbrt/Event.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

namespace winhttp {

class WinHttpRequest {
public:
    WinHttpRequest();
    ~WinHttpRequest();
    WinHttpRequest(const WinHttpRequest&) = delete;
    WinHttpRequest& operator=(const WinHttpRequest&) = delete;

    // Prepares a request. The method is an HTTP token ("GET", "POST", ...; E_INVALIDARG
    // otherwise); the address must be an http or https address (12006 for another scheme,
    // 12005 for one that is not a valid address). Request headers set before are dropped;
    // the time-outs stay.
    void Open(const QString& method, const QString& url, bool async = false);
    // Adds a request header, replacing one of the same name. A name that is not an HTTP
    // token, or a value holding a line break, raises E_INVALIDARG. 12100 before Open, 12101
    // once sent.
    void SetRequestHeader(const QString& header, const QString& value);
    // Time-outs in milliseconds for resolving the name, connecting, sending the request and
    // waiting for each part of the answer; 0 or -1 means no limit. The defaults are 0, 60000,
    // 30000 and 30000. Other negative values raise E_INVALIDARG.
    void SetTimeouts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout);

    // Sends the opened request: without a body, with a text body (sent in UTF-8, as
    // "text/plain; charset=UTF-8" unless a Content-Type was set) or with bytes. 12100 before
    // Open (or after Abort); 12101 while the request is still in progress. Sending again
    // after an answer or a failure repeats the request.
    void Send();
    void Send(const QString& body);
    void Send(const QByteArray& body);
    // Runs the message loop until the request has ended or `timeoutSeconds` have passed
    // (negative: no limit). True when the response is complete; a failed request raises
    // its error. 12102 before Send.
    bool WaitForResponse(double timeoutSeconds = -1);
    // Cancels the request in progress, without any event. Nothing happens when none is.
    void Abort();

    int32_t Status() const;
    QString StatusText() const;
    // The value of a response header, by its name in any case; several headers of one
    // name give their values joined by ", ". 12150 for a header that is not there.
    QString GetResponseHeader(const QString& header) const;
    // Every response header as "Name: value" followed by CR LF, then one more CR LF.
    QString GetAllResponseHeaders() const;
    // The body as text, decoded by the charset of its Content-Type (Charset.h).
    QString ResponseText() const;
    QByteArray ResponseBody() const;

    vb::Event<int32_t, QString> OnResponseStart;    // Status, ContentType
    vb::Event<QByteArray> OnResponseDataAvailable;  // Data
    vb::Event<> OnResponseFinished;
    vb::Event<int32_t, QString> OnError;  // ErrorNumber, ErrorDescription

private:
    enum class State {
        Created,    // never opened, or aborted
        Opened,     // opened, not sent
        Sent,       // sent, no answer yet
        Receiving,  // the headers are in, the body is arriving
        Done,       // the whole response is in
        Failed,     // the request failed
    };
    enum class Phase { Resolve, Connect, Send, Receive };

    void Start(const QByteArray& body, bool textBody);
    // The steps of Start: the request with its headers, sent with the method, and the
    // reply's signals that drive the transfer.
    QNetworkRequest NetworkRequest(const QByteArray& body, bool textBody) const;
    QNetworkReply* SendRequest(const QNetworkRequest& request, const QByteArray& body);
    void WatchReply(QNetworkReply& reply);
    void Wait(double timeoutSeconds);
    bool InProgress() const { return m_state == State::Sent || m_state == State::Receiving; }
    void Drop();  // forgets the transfer in progress, with no event
    void Arm(Phase phase);

    // Handlers of the transfer; false from a step means the object is gone or the request
    // was replaced, and nothing more may be touched.
    void OnHeaders();
    void OnData();
    void OnFinished();
    void OnTimeout();
    bool TakeHeaders();
    bool TakeData();
    void Fail(int32_t winHttpCode);
    bool IsFollowedRedirect() const;
    template <class Fn>
    bool RaiseSafely(Fn&& raise);

    void RequireAnswer() const;
    void RequireBody() const;

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<QTimer> m_timer;
    QNetworkReply* m_reply = nullptr;
    QList<QMetaObject::Connection> m_connections;

    State m_state = State::Created;
    QString m_method;
    QUrl m_url;
    bool m_async = false;
    QList<QPair<QByteArray, QByteArray>> m_requestHeaders;
    int32_t m_timeouts[4] = {0, 60000, 30000, 30000};

    int32_t m_status = 0;
    QString m_statusText;
    QList<QPair<QByteArray, QByteArray>> m_responseHeaders;
    QByteArray m_body;
    int32_t m_failure = 0;     // the WinHTTP code of the failure
    int32_t m_sslFailure = 0;  // the WinHTTP code of the certificate errors, if any

    // Counts every new transfer, Abort and Open; handlers of an older one stop.
    uint64_t m_generation = 0;
    // Lets a handler see that an event handler destroyed the object.
    std::shared_ptr<bool> m_alive;
};

}  // namespace winhttp
