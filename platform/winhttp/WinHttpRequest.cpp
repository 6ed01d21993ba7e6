#include "winhttp/WinHttpRequest.h"

#include "winhttp/Charset.h"
#include "winhttp/WinHttpError.h"

#include "vbrt/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QDebug>

#include <algorithm>

namespace winhttp {

namespace {

// Going past this ends the reply with TooManyRedirectsError, which is reported as 12156.
constexpr int MaxRedirects = 10;
const QByteArray DefaultUserAgent = "Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)";

// An HTTP token (RFC 9110): the characters a method or a header name may hold.
bool IsToken(const QString& s)
{
    if (s.isEmpty())
        return false;
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    for (QChar c : s) {
        // Refuses control characters, spaces and anything outside ASCII, so the later toLatin1
        // calls on methods and header names lose nothing.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || separators.contains(c))
            return false;
    }
    return true;
}

bool IsRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// The flag behind m_alive is shared: code that may outlive the object during an event holds a copy
// and looks there before it reads a member.
WinHttpRequest::WinHttpRequest() : m_timer(std::make_unique<QTimer>()), m_alive(std::make_shared<bool>(true))
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { OnTimeout(); });
}

WinHttpRequest::~WinHttpRequest()
{
    *m_alive = false;
    Drop();
}

// The old request is dropped and the state reset before the arguments are checked, so an Open that
// raises leaves the object unopened. Timeouts set earlier are kept.
void WinHttpRequest::Open(const QString& method, const QString& url, bool async)
{
    Drop();
    ++m_generation;
    m_state = State::Created;
    m_requestHeaders.clear();
    if (!IsToken(method))
        RaiseHResult(hr::InvalidArg);
    QUrl parsed(url.trimmed());
    QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        RaiseWinHttp(code::UnrecognizedScheme);
    if (!parsed.isValid() || parsed.host().isEmpty())
        RaiseWinHttp(code::InvalidUrl);
    m_method = method;
    m_url = parsed;
    m_async = async;
    m_state = State::Opened;
}

void WinHttpRequest::SetRequestHeader(const QString& header, const QString& value)
{
    if (m_state == State::Created)
        RaiseWinHttp(code::CannotCallBeforeOpen);
    if (m_state != State::Opened)
        RaiseWinHttp(code::CannotCallAfterSend);
    if (!IsToken(header) || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) ||
        value.contains(QChar(0)))
        RaiseHResult(hr::InvalidArg);
    QByteArray name = header.toLatin1();
    QByteArray v = value.trimmed().toUtf8();
    for (auto& h : m_requestHeaders) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = v;
            return;
        }
    }
    m_requestHeaders.append({name, v});
}

void WinHttpRequest::SetTimeouts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout,
                                 int32_t receiveTimeout)
{
    const int32_t values[4] = {resolveTimeout, connectTimeout, sendTimeout, receiveTimeout};
    // All four are checked before one is stored, so a bad value leaves the earlier timeouts as
    // they were.
    for (int32_t v : values) {
        if (v < -1)
            RaiseHResult(hr::InvalidArg);
    }
    // Both -1 and 0 mean no limit. Arm picks an entry by the number of its phase, so this order
    // has to follow the Phase enum.
    for (int i = 0; i < 4; ++i)
        m_timeouts[i] = values[i] == -1 ? 0 : values[i];
}

void WinHttpRequest::Send()
{
    Start({}, false);
}

void WinHttpRequest::Send(const QString& body)
{
    Start(body.toUtf8(), true);
}

void WinHttpRequest::Send(const QByteArray& body)
{
    Start(body, false);
}

void WinHttpRequest::Start(const QByteArray& body, bool textBody)
{
    if (m_state == State::Created)
        RaiseWinHttp(code::CannotCallBeforeOpen);
    if (InProgress())
        RaiseWinHttp(code::CannotCallAfterSend);
    Drop();
    ++m_generation;
    m_status = 0;
    m_statusText.clear();
    m_responseHeaders.clear();
    m_body.clear();
    m_failure = 0;
    m_sslFailure = 0;

    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    QNetworkReply* reply = SendRequest(NetworkRequest(body, textBody), body);
    if (!reply)
        RaiseWinHttp(code::InternalError);
    m_reply = reply;
    m_state = State::Sent;
    WatchReply(*reply);
    Arm(Phase::Resolve);

    if (!m_async) {
        std::shared_ptr<bool> alive = m_alive;
        Wait(-1);
        if (*alive && m_state == State::Failed)
            RaiseWinHttp(m_failure);
    }
}

QNetworkRequest WinHttpRequest::NetworkRequest(const QByteArray& body, bool textBody) const
{
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // HTTP/1.1 as the Windows component speaks it (HTTP/2 would drop the reason phrase that
    // StatusText reports).
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, DefaultUserAgent);
    bool hasContentType = false;
    for (const auto& h : m_requestHeaders) {
        request.setRawHeader(h.first, h.second);
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            hasContentType = true;
    }
    if (!hasContentType && !body.isEmpty())
        request.setRawHeader("Content-Type", textBody ? QByteArray("text/plain; charset=UTF-8")
                                                      : QByteArray("application/octet-stream"));
    return request;
}

QNetworkReply* WinHttpRequest::SendRequest(const QNetworkRequest& request, const QByteArray& body)
{
    QByteArray verb = m_method.toLatin1();
    if (verb == "GET" && body.isEmpty())
        return m_manager->get(request);
    if (verb == "HEAD" && body.isEmpty())
        return m_manager->head(request);
    if (verb == "POST")
        return m_manager->post(request, body);
    if (verb == "PUT")
        return m_manager->put(request, body);
    if (verb == "DELETE" && body.isEmpty())
        return m_manager->deleteResource(request);
    return m_manager->sendCustomRequest(request, verb, body);
}

void WinHttpRequest::WatchReply(QNetworkReply& reply)
{
    m_connections.append(QObject::connect(&reply, &QNetworkReply::metaDataChanged, [this] { OnHeaders(); }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::readyRead, [this] { OnData(); }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::finished, [this] { OnFinished(); }));
    m_connections.append(
        QObject::connect(&reply, &QNetworkReply::socketStartedConnecting, [this] { Arm(Phase::Connect); }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::uploadProgress, [this](qint64 sent, qint64) {
        if (sent > 0 && m_state == State::Sent)
            Arm(Phase::Send);
    }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::requestSent, [this] {
        if (m_state == State::Sent)
            Arm(Phase::Receive);
    }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::sslErrors, [this](const QList<QSslError>& errors) {
        m_sslFailure = WinHttpCodeFromSslErrors(errors);
    }));
    m_connections.append(QObject::connect(&reply, &QNetworkReply::redirected, [this](const QUrl&) {
        if (m_state == State::Sent)
            Arm(Phase::Resolve);
    }));
}

// One timer serves all phases: arming a phase replaces the limit of the one before, and a phase
// without a limit stops the timer.
void WinHttpRequest::Arm(Phase phase)
{
    int32_t ms = m_timeouts[static_cast<int>(phase)];
    if (ms > 0)
        m_timer->start(ms);
    else
        m_timer->stop();
}

// A negative timeout waits without limit. False means the time ran out, or the request was aborted
// or the object destroyed; running out of time does not stop the request.
bool WinHttpRequest::WaitForResponse(double timeoutSeconds)
{
    if (m_state == State::Created)
        RaiseWinHttp(code::CannotCallBeforeOpen);
    if (m_state == State::Opened)
        RaiseWinHttp(code::CannotCallBeforeSend);
    std::shared_ptr<bool> alive = m_alive;
    Wait(timeoutSeconds);
    if (!*alive)
        return false;
    if (m_state == State::Failed)
        RaiseWinHttp(m_failure);
    return m_state == State::Done;
}

void WinHttpRequest::Wait(double timeoutSeconds)
{
    std::shared_ptr<bool> alive = m_alive;
    QDeadlineTimer deadline = timeoutSeconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                 : QDeadlineTimer(static_cast<qint64>(timeoutSeconds * 1000.0));
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!m_async)
        flags |= QEventLoop::ExcludeUserInputEvents;
    // A timer that wakes the loop when the time is up (started again while it is not: a
    // timer may fire a little early).
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    while (*alive && InProgress() && !deadline.hasExpired()) {
        if (!deadline.isForever())
            wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        loop.processEvents(flags);
    }
}

// Raises no event. The state goes back to Created, so Open is needed before the next Send.
void WinHttpRequest::Abort()
{
    if (m_state == State::Created)
        return;
    Drop();
    ++m_generation;
    m_state = State::Created;
}

// The order matters: abort() emits finished at once, so the signals are cut first or OnFinished
// would run in the middle of this. The reply is deleted later because one of its own signals may
// be what led here.
void WinHttpRequest::Drop()
{
    m_timer->stop();
    for (auto& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}

template <class Fn>
bool WinHttpRequest::RaiseSafely(Fn&& raise)
{
    std::shared_ptr<bool> alive = m_alive;
    uint64_t generation = m_generation;
    try {
        raise();
    } catch (const vb::Error& e) {
        vb::Err().Set(e);
        qWarning().noquote() << "An event handler of the HTTP request failed:" << e.Number() << e.Description();
    } catch (const std::exception& e) {
        vb::Err().Set(vb::Error(vb::rt::InternalError, ErrorSource(), QString::fromLocal8Bit(e.what())));
        qWarning().noquote() << "An event handler of the HTTP request failed:" << e.what();
    }
    return *alive && generation == m_generation;
}

bool WinHttpRequest::IsFollowedRedirect() const
{
    int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect status without a Location cannot be followed, so it counts as the final response.
    // Callers check m_reply first.
    return IsRedirectStatus(status) && m_reply->hasRawHeader("Location");
}

// Takes the status and headers of the final response and raises OnResponseStart; false
// when the request was replaced or the object is gone.
bool WinHttpRequest::TakeHeaders()
{
    // The headers were taken already; this keeps OnResponseStart to once per request, although
    // three signal handlers call here.
    if (m_state != State::Sent)
        return true;
    QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    m_status = status.toInt();
    m_statusText = QString::fromLatin1(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    m_responseHeaders.clear();
    for (const auto& h : m_reply->rawHeaderPairs())
        m_responseHeaders.append({h.first, h.second});
    // Changed before the event, so that a handler can already read Status and the headers.
    m_state = State::Receiving;
    Arm(Phase::Receive);
    QString contentType = QString::fromLatin1(m_reply->rawHeader("Content-Type"));
    int32_t s = m_status;
    return RaiseSafely([&] { OnResponseStart(s, contentType); });
}

bool WinHttpRequest::TakeData()
{
    QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return true;
    m_body.append(data);
    // Restarted for each piece of data, so the receive timeout limits the gap between pieces, not
    // the whole download.
    Arm(Phase::Receive);
    return RaiseSafely([&] { OnResponseDataAvailable(data); });
}

void WinHttpRequest::OnHeaders()
{
    if (!m_reply || IsFollowedRedirect())
        return;
    TakeHeaders();
}

void WinHttpRequest::OnData()
{
    if (!m_reply)
        return;
    if (m_state == State::Sent && IsFollowedRedirect()) {
        m_reply->readAll();  // the body of a redirect that is being followed
        return;
    }
    // Data may be signalled before the headers were taken, so this makes sure OnResponseStart
    // comes first.
    if (!TakeHeaders())
        return;
    if (m_state == State::Receiving)
        TakeData();
}

void WinHttpRequest::OnFinished()
{
    if (!m_reply)
        return;
    m_timer->stop();
    QNetworkReply::NetworkError error = m_reply->error();
    bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    int32_t failure = WinHttpCodeFromReply(error);
    if (error == QNetworkReply::SslHandshakeFailedError && m_sslFailure != 0)
        failure = m_sslFailure;
    // Qt reported an error that stands for an HTTP status, yet no status came. A real 404 has one,
    // so it passes on and ends as Done with Status 404.
    if (error != QNetworkReply::NoError && failure == 0 && !answered)
        failure = code::InvalidServerResponse;
    if (failure != 0) {
        Fail(failure);
        return;
    }
    if (!TakeHeaders())
        return;
    if (m_state != State::Receiving) {
        Fail(code::InvalidServerResponse);
        return;
    }
    // Picks up bytes that no readyRead delivered. An empty rest raises no event and returns true.
    if (!TakeData())
        return;
    // The reply is released and the state set before the event, so a handler can read the body or
    // start the next request. Drop also stops the timer that TakeData may have started.
    Drop();
    m_state = State::Done;
    RaiseSafely([&] { OnResponseFinished(); });
}

void WinHttpRequest::OnTimeout()
{
    if (InProgress())
        Fail(code::Timeout);
}

void WinHttpRequest::Fail(int32_t winHttpCode)
{
    Drop();
    m_state = State::Failed;
    m_failure = winHttpCode;
    // Throwing here would unwind through the event loop. Wait sees that the request is over, and
    // the code that called it raises m_failure.
    if (!m_async)
        return;  // Send raises it
    int32_t number = HResultFromWinHttp(winHttpCode);
    QString description = ErrorDescription(number);
    RaiseSafely([&] { OnError(number, description); });
}

void WinHttpRequest::RequireAnswer() const
{
    switch (m_state) {
    case State::Created: RaiseWinHttp(code::CannotCallBeforeOpen);
    case State::Opened: RaiseWinHttp(code::CannotCallBeforeSend);
    case State::Sent: RaiseHResult(hr::Pending);
    case State::Failed: RaiseWinHttp(m_failure);
    case State::Receiving:
    case State::Done: return;
    }
}

void WinHttpRequest::RequireBody() const
{
    RequireAnswer();
    // Only Receiving gets this far without being Done: the body is still incomplete.
    if (m_state != State::Done)
        RaiseHResult(hr::Pending);
}

int32_t WinHttpRequest::Status() const
{
    RequireAnswer();
    return m_status;
}

QString WinHttpRequest::StatusText() const
{
    RequireAnswer();
    return m_statusText;
}

QString WinHttpRequest::GetResponseHeader(const QString& header) const
{
    RequireAnswer();
    QByteArray name = header.trimmed().toLatin1();
    QByteArray value;
    // Tells a header with an empty value from one that is absent, which raises 12150. Repeated
    // headers are joined, so values a and b give "a, b".
    bool found = false;
    for (const auto& h : m_responseHeaders) {
        if (h.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            value += ", ";
        value += h.second;
        found = true;
    }
    if (!found)
        RaiseWinHttp(code::HeaderNotFound);
    return QString::fromUtf8(value);
}

QString WinHttpRequest::GetAllResponseHeaders() const
{
    RequireAnswer();
    QString all;
    for (const auto& h : m_responseHeaders)
        all +=
            QString::fromLatin1(h.first) + QStringLiteral(": ") + QString::fromUtf8(h.second) + QStringLiteral("\r\n");
    return all + QStringLiteral("\r\n");
}

QString WinHttpRequest::ResponseText() const
{
    RequireBody();
    QByteArray contentType;
    for (const auto& h : m_responseHeaders) {
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            contentType = h.second;
            break;
        }
    }
    // Decoded anew on each call. "text/html; charset=gb2312" gives the label gb2312, read as
    // CP936; without a Content-Type the label is empty and the byte-order mark decides.
    return DecodeText(m_body, CharsetOf(contentType));
}

QByteArray WinHttpRequest::ResponseBody() const
{
    RequireBody();
    return m_body;
}

}  // namespace winhttp
