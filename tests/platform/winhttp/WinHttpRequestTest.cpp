/*
 * Drives WinHttpRequest against a local server and checks which events it raises, in which order,
 * and which error number a failed or misplaced call gives. Most tests take one path: give the
 * server a route, attach a Recorder, call Open and Send, run the message loop until the recorder
 * holds a closing event, then compare the event texts and read the response. The recorder has to
 * be connected before Send, and an asynchronous request is expected to raise nothing until the
 * loop runs. The last tests cover https, where trust comes from the process-wide default SSL
 * configuration, and the tables that turn network and SSL failures into WinHttp codes.
 */
#include "TestCertificate.h"
#include "TestHttpServer.h"

#include "winhttp/WinHttpError.h"
#include "winhttp/WinHttpRequest.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

#include <iconv.h>

using winhttp::HResultFromWinHttp;
using winhttp::WinHttpRequest;
namespace code = winhttp::code;

namespace {

// What a request raised, in order, as text.
struct Recorder {
    // An event is kept as one line of text, so a whole run compares with a single QStringList and
    // a mismatch prints the sequence.
    QStringList events;
    QByteArray data;
    // The handlers capture this recorder, so their connections live as long as it does. Tests
    // declare the recorder after its request, which destroys the recorder first.
    std::vector<vb::Connection> connections;

    explicit Recorder(WinHttpRequest& r)
    {
        connections.push_back(r.OnResponseStart.Connect(
            [this](int32_t status, QString type) { events << QStringLiteral("start %1 %2").arg(status).arg(type); }));
        connections.push_back(r.OnResponseDataAvailable.Connect([this](QByteArray d) {
            // Neighbouring chunks collapse into one "data" entry, because their number depends on
            // how the bytes arrive. A body delivered in three pieces still gives start, data,
            // finished, with the pieces joined in `data`.
            if (events.isEmpty() || events.back() != QLatin1String("data"))
                events << QStringLiteral("data");
            data += d;
        }));
        connections.push_back(r.OnResponseFinished.Connect([this] { events << QStringLiteral("finished"); }));
        connections.push_back(r.OnError.Connect(
            [this](int32_t number, QString text) { events << QStringLiteral("error %1 %2").arg(number).arg(text); }));
    }
    // Looks at the last event alone: false for an empty list and after "start" or "data". A
    // recorder used for a second request must have its events cleared first, or the old ending
    // would satisfy the next wait at once.
    bool Ended() const
    {
        return !events.isEmpty() && (events.back() == QLatin1String("finished") || events.back().startsWith("error"));
    }
};

// The number of the error that `call` raises (0 when none), with its description and source.
int32_t ErrorOf(const std::function<void()>& call, QString* description = nullptr, QString* source = nullptr)
{
    // CaughtError gives an error numbered 0 when nothing was thrown, so both out parameters are
    // written in either case. It catches vb::Error alone; another exception type passes through
    // and fails the test.
    const vb::Error e = testsupport::CaughtError(call);
    if (description)
        *description = e.Description();
    if (source)
        *source = e.Source();
    return e.Number();
}

// Gives the bytes of `text` in `charset`, for use as a response body. A charset name that iconv
// does not know, or a character it cannot convert, fails the test with the charset in the message.
QByteArray Encode(const QString& text, const char* charset)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    QByteArray in = text.toUtf8();
    // Four output bytes for one input byte, plus 16 to spare, is ample for the charsets used here.
    // "中" has 3 bytes in UTF-8, so 28 are reserved for the 2 it needs in GBK.
    QByteArray out(in.size() * 4 + 16, '\0');
    // iconv advances both pointers and lowers both counts as it converts, so it works on these
    // copies and leaves the arrays' own sizes alone.
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    EXPECT_NE(r, static_cast<size_t>(-1)) << charset;
    iconv_close(cd);
    // What iconv did not use is cut off: with 28 bytes reserved and 26 left over, 2 remain.
    // Without this the body would end in zero bytes.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// Builds the same text that Recorder stores for OnError, so an expected list can be written from a
// WinHttp code. The event carries the HRESULT, not the bare code, hence the conversion first.
QString Error(int32_t winHttpCode)
{
    int32_t number = HResultFromWinHttp(winHttpCode);
    return QStringLiteral("error %1 %2").arg(number).arg(winhttp::ErrorDescription(number));
}

// Google Test makes a new fixture for each test, so the server's request list and counters start
// empty and tests may compare them with exact numbers.
class WinHttpRequestTest : public ::testing::Test {
protected:
    TestHttpServer server;
};

}  // namespace

TEST_F(WinHttpRequestTest, AsynchronousGetReportsThroughTheMessageLoop)
{
    server.Route("/version.txt", 200, "OK", {"Content-Type: text/plain"}, "Trovex 4.13.0.130\r\n");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/version.txt")), true);
    request.Send();

    // Send has returned before anything arrived.
    EXPECT_TRUE(rec.events.isEmpty());
    QString description;
    // Nothing since Send has run the message loop, so the request is still waiting here. The
    // getters must raise Pending at once instead of blocking or returning an empty result.
    EXPECT_EQ(ErrorOf([&] { request.ResponseText(); }, &description), winhttp::hr::Pending);
    EXPECT_EQ(description, QStringLiteral("The data necessary to complete this operation is not yet available."));
    EXPECT_EQ(ErrorOf([&] { request.Status(); }), winhttp::hr::Pending);

    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain", "data", "finished"}));
    EXPECT_EQ(rec.data, QByteArray("Trovex 4.13.0.130\r\n"));
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.StatusText(), QStringLiteral("OK"));
    EXPECT_EQ(request.ResponseText(), QStringLiteral("Trovex 4.13.0.130\r\n"));
    EXPECT_EQ(request.ResponseBody(), QByteArray("Trovex 4.13.0.130\r\n"));

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, QByteArray("GET"));
    EXPECT_EQ(server.Requests()[0].path, QByteArray("/version.txt"));
    EXPECT_TRUE(server.Requests()[0].Header("User-Agent").contains("WinHttp"));
}

// A row pairs a Content-Type with raw bytes and the text they must decode to.
TEST_F(WinHttpRequestTest, ResponseTextIsDecodedByTheCharsetOfTheResponse)
{
    const QString gbkOnly = QStringLiteral("镕 4.13.0.131");  // not in GB2312 itself
    struct Case {
        QByteArray contentType;
        QByteArray body;
        QString text;
    };
    // The rows fix how the charset is chosen: gb2312 is read as the larger GBK, quotes and the
    // letter case of the parameter name do not matter, ISO-8859-1 is read as windows-1252 (byte
    // 0x80 gives €), and a missing or unknown charset means UTF-8. A leading byte order mark is
    // dropped from the text, and a stray 0xFF becomes U+FFFD without failing the read.
    const std::vector<Case> cases = {
        {"Content-Type: text/html; charset=GBK", Encode(QStringLiteral("中文版本 4.13.0.130"), "GBK"),
         QStringLiteral("中文版本 4.13.0.130")},
        {"Content-Type: text/html; charset=gb2312", Encode(gbkOnly, "GBK"), gbkOnly},
        {"Content-Type: text/plain; Charset=\"big5\"", Encode(QStringLiteral("繁體中文"), "BIG5"),
         QStringLiteral("繁體中文")},
        {"Content-Type: text/plain; charset=windows-1252", Encode(QStringLiteral("café €5"), "CP1252"),
         QStringLiteral("café €5")},
        {"Content-Type: text/plain; charset=ISO-8859-1", QByteArray("\x80 caf\xE9"), QStringLiteral("€ café")},
        {"Content-Type: text/plain", QStringLiteral("中文 café").toUtf8(), QStringLiteral("中文 café")},
        {"X-No-Type: 1", QByteArray("\xEF\xBB\xBF") + QStringLiteral("版本").toUtf8(), QStringLiteral("版本")},
        {"Content-Type: text/plain; charset=utf-16", Encode(QStringLiteral("\uFEFF中文"), "UTF-16LE"),
         QStringLiteral("中文")},
        {"Content-Type: text/plain; charset=no-such-charset", QStringLiteral("中文").toUtf8(), QStringLiteral("中文")},
        {"Content-Type: text/plain; charset=GBK", Encode(QStringLiteral("中"), "GBK") + "\xFF",
         QStringLiteral("中\uFFFD")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].contentType.constData());
        // The server keeps one answer for a path, so a row gets a path of its own: /page0, /page1
        // and so on.
        QByteArray path = "/page" + QByteArray::number(static_cast<int>(i));
        server.Route(path, 200, "OK", {cases[i].contentType}, cases[i].body);
        WinHttpRequest request;
        Recorder rec(request);
        request.Open(QStringLiteral("GET"), server.Url(QString::fromLatin1(path)), true);
        request.Send();
        ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
        ASSERT_EQ(rec.events.back(), QStringLiteral("finished"));
        EXPECT_EQ(request.ResponseText(), cases[i].text);
        // The body stays as it was sent: the byte order mark that ResponseText leaves out is still
        // present here.
        EXPECT_EQ(request.ResponseBody(), cases[i].body);
    }
}

TEST_F(WinHttpRequestTest, RedirectsAreFollowedToTheFinalAnswer)
{
    // The first Location is relative and the second absolute, so both forms must be resolved.
    server.Route("/old", 302, "Found", {"Location: /middle"}, "go away");
    server.Route("/middle", 301, "Moved Permanently", {"Location: " + server.Url(QStringLiteral("/new")).toLatin1()},
                 "");
    server.Route("/new", 200, "OK", {"Content-Type: text/plain; charset=utf-8"}, "moved here 4.13.0.129");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/old")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    // The answers in between raise nothing: neither status 302 nor the body "go away" shows up,
    // and the single start event belongs to the third answer.
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain; charset=utf-8", "data", "finished"}));
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.ResponseText(), QStringLiteral("moved here 4.13.0.129"));
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[2].path, QByteArray("/new"));
}

TEST_F(WinHttpRequestTest, EndlessRedirectsFail)
{
    server.Route("/loop", 302, "Found", {"Location: /loop"}, "");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/loop")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    // The request must stop following by itself, since the server would send it back to /loop for
    // ever. No start event comes before the error.
    EXPECT_EQ(rec.events, QStringList{Error(code::RedirectFailed)});
    // The failure stays with the object: reading the response later raises the same number that
    // OnError reported.
    EXPECT_EQ(ErrorOf([&] { request.ResponseText(); }), HResultFromWinHttp(code::RedirectFailed));
}

// An answer with an error status still takes the path of start, data and finished, and its page
// can be read. OnError is kept for requests that got no usable answer.
TEST_F(WinHttpRequestTest, HttpErrorStatusesAreAnswersNotFailures)
{
    struct Case {
        int status;
        QByteArray reason;
    };
    for (const Case& c : {Case{404, "Not Found"}, Case{500, "Internal Server Error"}, Case{403, "Forbidden"}}) {
        SCOPED_TRACE(c.status);
        QByteArray path = "/status" + QByteArray::number(c.status);
        server.Route(path, c.status, c.reason, {"Content-Type: text/html"}, "<p>error page 1.2.3.4</p>");
        WinHttpRequest request;
        Recorder rec(request);
        request.Open(QStringLiteral("GET"), server.Url(QString::fromLatin1(path)), true);
        request.Send();
        ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
        EXPECT_EQ(rec.events, (QStringList{QStringLiteral("start %1 text/html").arg(c.status), "data", "finished"}));
        EXPECT_EQ(request.Status(), c.status);
        EXPECT_EQ(request.StatusText(), QString::fromLatin1(c.reason));
        EXPECT_EQ(request.ResponseText(), QStringLiteral("<p>error page 1.2.3.4</p>"));
    }
}

TEST_F(WinHttpRequestTest, RefusedConnectionRaisesOnErrorWithTheWinHttpNumber)
{
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/version.txt").arg(ClosedPort()), true);
    request.Send();
    // Even a refusal on the local machine must be reported through the loop, not from inside Send,
    // so a caller can rely on Send returning first.
    EXPECT_TRUE(rec.events.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, QStringList{Error(code::CannotConnect)});
    // The check above takes its number from HResultFromWinHttp on both sides; this literal pins it
    // down. 12029 is 0x2EFD, the HRESULT is 0x80072EFD, and as a signed 32-bit number that is
    // -2147012867.
    EXPECT_EQ(rec.events[0], QStringLiteral("error -2147012867 A connection with the server could not be established"));
    QString source;
    EXPECT_EQ(ErrorOf([&] { request.Status(); }, nullptr, &source), HResultFromWinHttp(code::CannotConnect));
    EXPECT_EQ(source, QStringLiteral("WinHttp.WinHttpRequest"));
}

TEST_F(WinHttpRequestTest, ServerThatNeverAnswersTimesOut)
{
    server.Hold("/slow");
    WinHttpRequest request;
    Recorder rec(request);
    // The values are milliseconds for resolving, connecting, sending and receiving. With 200 for
    // receiving and 1000 for the others, the missing answer is what ends this request.
    request.SetTimeouts(1000, 1000, 1000, 200);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/slow")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, QStringList{Error(code::Timeout)});
    // The way back from HRESULT to code must give the documented number for a time-out.
    EXPECT_EQ(winhttp::WinHttpCode(HResultFromWinHttp(code::Timeout)), 12002);
}

TEST_F(WinHttpRequestTest, AbortCancelsWithoutAnyEvent)
{
    server.Hold("/slow");
    server.Route("/again", 200, "OK", {"Content-Type: text/plain"}, "again");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/slow")), true);
    request.Send();
    // Abort has to hit a request that has reached the server; called earlier, it might cancel one
    // that was not yet sent, and no disconnect would be seen.
    ASSERT_TRUE(WaitUntil([&] { return server.HeldCount() == 1; }));
    request.Abort();
    // The connection is closed at once: the server sees the client gone before it answers.
    ASSERT_TRUE(WaitUntil([&] { return server.ClientDisconnects() >= 1; }));
    EXPECT_EQ(server.HeldCount(), 0);
    {  // Another request through the same loop meanwhile.
        WinHttpRequest other;
        other.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/again")), true);
        other.Send();
        ASSERT_TRUE(other.WaitForResponse());
    }
    // The other request has run the loop through a full answer, and Drain handles what is still
    // posted. A late event of the aborted request would have reached the recorder by now.
    Drain();
    EXPECT_TRUE(rec.events.isEmpty()) << rec.events.join(QStringLiteral(" | ")).toStdString();
    // Abort puts the object back to its state before Open, so even Send is refused until Open is
    // called again.
    EXPECT_EQ(ErrorOf([&] { request.Status(); }), HResultFromWinHttp(code::CannotCallBeforeOpen));
    EXPECT_EQ(ErrorOf([&] { request.Send(); }), HResultFromWinHttp(code::CannotCallBeforeOpen));

    // The same object serves the next check.
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/again")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain", "data", "finished"}));
    EXPECT_EQ(request.ResponseText(), QStringLiteral("again"));
}

TEST_F(WinHttpRequestTest, OpenOnAWaitingRequestReplacesIt)
{
    server.Hold("/slow");
    server.Route("/fast", 200, "OK", {"Content-Type: text/plain"}, "fast 1.0.0.1");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/slow")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return server.HeldCount() == 1; }));
    // Open takes the place of Abort here: it drops the waiting request and its events, and the
    // object then belongs to the new address.
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/fast")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    // The held request is answered after its replacement has ended. If the object still listened
    // to it, extra events or the text "slow" would show below.
    server.Release(TestHttpServer::Response(200, "OK", {"Content-Type: text/plain"}, "slow"));
    Drain();
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain", "data", "finished"}));
    EXPECT_EQ(request.ResponseText(), QStringLiteral("fast 1.0.0.1"));
}

// Handlers run while the request is in the middle of raising an event. After a raise it must
// therefore expect to have been aborted, reopened or deleted, and may not go on with its old state
// unchecked.
TEST_F(WinHttpRequestTest, HandlersMayAbortRetryOrDestroyTheRequest)
{
    server.Route("/page", 200, "OK", {"Content-Type: text/plain"}, "body");

    {  // Abort from OnResponseStart: nothing more is raised, and the body is not there.
        WinHttpRequest request;
        Recorder rec(request);
        auto c = request.OnResponseStart.Connect([&](int32_t, QString) { request.Abort(); });
        request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")), true);
        request.Send();
        // Ended() would stay false here, as neither "finished" nor an error follows the abort, so
        // the wait is for the first event.
        ASSERT_TRUE(WaitUntil([&] { return !rec.events.isEmpty(); }));
        Drain();
        EXPECT_EQ(rec.events, QStringList{"start 200 text/plain"});
        EXPECT_NE(ErrorOf([&] { request.ResponseText(); }), 0);
    }
    {  // Destroyed by its own OnResponseFinished handler.
        // Held by pointer so that the handler can delete the object while it is still raising
        // OnResponseFinished. The Drain below then runs whatever was posted, and none of it may
        // touch the deleted object.
        auto request = std::make_unique<WinHttpRequest>();
        bool finished = false;
        auto c = request->OnResponseFinished.Connect([&] {
            finished = true;
            request.reset();
        });
        request->Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")), true);
        request->Send();
        ASSERT_TRUE(WaitUntil([&] { return finished; }));
        Drain();
        EXPECT_FALSE(request);
    }
    {  // A failed request retried from its OnError handler.
        WinHttpRequest request;
        Recorder rec(request);
        bool retried = false;
        auto c = request.OnError.Connect([&](int32_t, QString) {
            // One retry at most: if /page failed as well, the handler would otherwise send again
            // without end.
            if (retried)
                return;
            retried = true;
            request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")), true);
            request.Send();
        });
        request.Open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), true);
        request.Send();
        // Ended() is already true after the first error, so the events are counted: one error,
        // then start, data and finished make four.
        ASSERT_TRUE(WaitUntil([&] { return rec.events.size() >= 4; }));
        EXPECT_EQ(rec.events, (QStringList{Error(code::CannotConnect), "start 200 text/plain", "data", "finished"}));
        EXPECT_EQ(request.ResponseText(), QStringLiteral("body"));
    }
}

TEST_F(WinHttpRequestTest, ErrorOfAHandlerStaysWithTheHandler)
{
    server.Route("/page", 200, "OK", {"Content-Type: text/plain"}, "body");
    WinHttpRequest request;
    Recorder rec(request);
    // The error must not travel out of the handler into the request. The answer still runs to
    // "finished", and number 5 is left in vb::Err() for whoever looks.
    auto c = request.OnResponseStart.Connect([](int32_t, QString) { vb::Err().Raise(5); });
    // Err outlives this test's own objects, so it is cleared first; a 5 left from earlier would
    // make the check below pass without the handler.
    vb::Err().Clear();
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events.back(), QStringLiteral("finished"));
    EXPECT_EQ(vb::Err().Number, 5);
    EXPECT_EQ(request.ResponseText(), QStringLiteral("body"));
}

TEST_F(WinHttpRequestTest, SynchronousSendReturnsWithTheAnswerOrRaises)
{
    server.Route("/page", 200, "OK", {"Content-Type: text/plain"}, "sync body");
    WinHttpRequest request;
    Recorder rec(request);
    // Without the third argument Open makes the request synchronous.
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")));
    request.Send();
    // No wait is needed: the events were raised before Send returned, in the same order as for an
    // asynchronous request.
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain", "data", "finished"}));
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(request.ResponseText(), QStringLiteral("sync body"));

    rec.events.clear();
    request.Open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), false);
    EXPECT_EQ(ErrorOf([&] { request.Send(); }), HResultFromWinHttp(code::CannotConnect));
    EXPECT_TRUE(rec.events.isEmpty()) << "a synchronous failure is raised by Send, not by OnError";
}

TEST_F(WinHttpRequestTest, WaitForResponseRunsUntilTheRequestHasEnded)
{
    server.Route("/page", 200, "OK", {"Content-Type: text/plain"}, "waited");
    server.Hold("/slow");
    WinHttpRequest request;
    // Two numbers tell the stages apart: CannotCallBeforeOpen while there is no address,
    // CannotCallBeforeSend once there is one but nothing was sent.
    EXPECT_EQ(ErrorOf([&] { request.WaitForResponse(); }), HResultFromWinHttp(code::CannotCallBeforeOpen));
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/page")), true);
    EXPECT_EQ(ErrorOf([&] { request.WaitForResponse(); }), HResultFromWinHttp(code::CannotCallBeforeSend));
    request.Send();
    EXPECT_TRUE(request.WaitForResponse());
    EXPECT_EQ(request.ResponseText(), QStringLiteral("waited"));

    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/slow")), true);
    request.Send();
    // The time is in seconds, so this waits 50 ms. Running out of time returns false and leaves
    // the request going, which is why the response is still Pending afterwards.
    EXPECT_FALSE(request.WaitForResponse(0.05));
    EXPECT_EQ(ErrorOf([&] { request.ResponseText(); }), winhttp::hr::Pending);

    request.Open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), true);
    request.Send();
    // A failure during the wait is raised to the caller, so it cannot be mistaken for the false of
    // an elapsed time.
    EXPECT_EQ(ErrorOf([&] { request.WaitForResponse(); }), HResultFromWinHttp(code::CannotConnect));
}

TEST_F(WinHttpRequestTest, RequestHeadersBodyAndResponseHeaders)
{
    server.Route("/post", 201, "Created", {"Content-Type: text/plain", "X-Reply: yes", "X-Multi: a", "X-Multi: b"},
                 "stored");
    WinHttpRequest request;
    request.Open(QStringLiteral("POST"), server.Url(QStringLiteral("/post")), true);
    request.SetRequestHeader(QStringLiteral("X-Trovex"), QStringLiteral("first"));
    // Header names are compared without regard to case and a later value replaces the earlier one,
    // so the server must see "second".
    request.SetRequestHeader(QStringLiteral("x-trovex"), QStringLiteral("second"));
    // Text is sent as UTF-8. No Content-Type was set, so the request must add one that names this
    // charset.
    request.Send(QStringLiteral("版本 4.13"));
    ASSERT_TRUE(request.WaitForResponse());

    ASSERT_EQ(server.Requests().size(), 1u);
    const auto& got = server.Requests()[0];
    EXPECT_EQ(got.method, QByteArray("POST"));
    EXPECT_EQ(got.body, QStringLiteral("版本 4.13").toUtf8());
    EXPECT_EQ(got.Header("Content-Type"), QByteArray("text/plain; charset=UTF-8"));
    EXPECT_EQ(got.Header("X-Trovex"), QByteArray("second"));

    EXPECT_EQ(request.Status(), 201);
    EXPECT_EQ(request.GetResponseHeader(QStringLiteral("x-reply")), QStringLiteral("yes"));
    // Repeated headers come back as one value, joined by a comma and a space in the order
    // received.
    EXPECT_EQ(request.GetResponseHeader(QStringLiteral("X-Multi")), QStringLiteral("a, b"));
    // A missing header raises an error, which keeps it apart from a header with an empty value.
    EXPECT_EQ(ErrorOf([&] { request.GetResponseHeader(QStringLiteral("X-Absent")); }),
              HResultFromWinHttp(code::HeaderNotFound));
    QString all = request.GetAllResponseHeaders();
    EXPECT_TRUE(all.contains(QStringLiteral("X-Reply: yes\r\n"))) << all.toStdString();
    // The block closes with the line end of the last header followed by an empty line.
    EXPECT_TRUE(all.endsWith(QStringLiteral("\r\n\r\n")));
}

TEST_F(WinHttpRequestTest, CallsOutOfOrderOrWithBadArgumentsRaise)
{
    // Holding the address keeps a sent request in progress, so the rows that call again after Send
    // meet it in that state.
    server.Hold("/slow");
    const QString url = server.Url(QStringLiteral("/slow"));
    // The last statement of `call` is the one that must raise; those before it bring the request
    // to the stage the row needs.
    struct Case {
        const char* what;
        std::function<void(WinHttpRequest&)> call;
        int32_t error;
    };
    const int32_t invalidArg = winhttp::hr::InvalidArg;
    const std::vector<Case> cases = {
        {"Send before Open", [](WinHttpRequest& r) { r.Send(); }, HResultFromWinHttp(code::CannotCallBeforeOpen)},
        {"header before Open", [](WinHttpRequest& r) { r.SetRequestHeader("A", "b"); },
         HResultFromWinHttp(code::CannotCallBeforeOpen)},
        {"Status before Send",
         [&](WinHttpRequest& r) {
             r.Open("GET", url, true);
             r.Status();
         },
         HResultFromWinHttp(code::CannotCallBeforeSend)},
        {"header after Send",
         [&](WinHttpRequest& r) {
             r.Open("GET", url, true);
             r.Send();
             r.SetRequestHeader("A", "b");
         },
         HResultFromWinHttp(code::CannotCallAfterSend)},
        {"Send while in progress",
         [&](WinHttpRequest& r) {
             r.Open("GET", url, true);
             r.Send();
             r.Send();
         },
         HResultFromWinHttp(code::CannotCallAfterSend)},
        {"ftp address", [](WinHttpRequest& r) { r.Open("GET", "ftp://127.0.0.1/x", true); },
         HResultFromWinHttp(code::UnrecognizedScheme)},
        {"file address", [](WinHttpRequest& r) { r.Open("GET", "file:///etc/passwd", true); },
         HResultFromWinHttp(code::UnrecognizedScheme)},
        {"no address", [](WinHttpRequest& r) { r.Open("GET", "version.txt", true); },
         HResultFromWinHttp(code::UnrecognizedScheme)},
        {"no host", [](WinHttpRequest& r) { r.Open("GET", "http:///version.txt", true); },
         HResultFromWinHttp(code::InvalidUrl)},
        {"bad method", [&](WinHttpRequest& r) { r.Open("GET /x HTTP/1.0\r\n", url, true); }, invalidArg},
        {"header injection",
         [&](WinHttpRequest& r) {
             // CR LF inside a value would begin a header line of its own, here X-Injected. It is
             // refused when set, before anything is sent.
             r.Open("GET", url, true);
             r.SetRequestHeader("X-A", "a\r\nX-Injected: 1");
         },
         invalidArg},
        {"bad header name",
         [&](WinHttpRequest& r) {
             // A space or a colon cannot be part of a header name, since the colon ends the name
             // on the wire.
             r.Open("GET", url, true);
             r.SetRequestHeader("X A:", "a");
         },
         invalidArg},
        {"negative time-out", [](WinHttpRequest& r) { r.SetTimeouts(0, -5, 0, 0); }, invalidArg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new request for each row, so that the stage one row leaves behind cannot change the
        // error of the next.
        WinHttpRequest request;
        Recorder rec(request);
        QString description;
        EXPECT_EQ(ErrorOf([&] { c.call(request); }, &description), c.error);
        EXPECT_EQ(description, winhttp::ErrorDescription(c.error));
        // Both sides above come from ErrorDescription, so a text beginning with "Unknown" would
        // pass there; this asks for a real description.
        EXPECT_FALSE(description.startsWith(QLatin1String("Unknown")));
    }
    // None of them reached the server but the ones that sent.
    for (const auto& r : server.Requests())
        EXPECT_EQ(r.path, QByteArray("/slow"));
}

TEST(WinHttpTlsTest, UntrustedCertificateIsNeverAccepted)
{
    TestHttpServer server(true);
    server.Route("/version.txt", 200, "OK", {"Content-Type: text/plain"}, "4.13.0.130");
    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/version.txt")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, QStringList{Error(code::SecureInvalidCa)});
    // The handshake fails before any HTTP is sent, so the server has accepted no request, and
    // neither path nor headers went out.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(WinHttpTlsTest, TrustedServerAnswersButMayNotRedirectToPlainHttp)
{
    // Trust the test certificate, as a machine whose store holds its issuer would.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    // The default configuration is shared by the whole process, so a changed copy is installed and
    // the saved one kept. This must be done before the request connects.
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(QSslCertificate(QByteArray(TestCertificatePem), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(trusting);
    // A destructor restores the setting even when a failed ASSERT returns early. Otherwise later
    // tests in this process would trust the certificate, and the test above could no longer pass.
    // `saved` is declared earlier and so outlives this reference to it.
    struct Restore {
        const QSslConfiguration& saved;
        ~Restore() { QSslConfiguration::setDefaultConfiguration(saved); }
    } restore{saved};

    TestHttpServer plain;
    plain.Route("/page", 200, "OK", {"Content-Type: text/plain"}, "plain");
    TestHttpServer server(true);
    server.Route("/version.txt", 200, "OK", {"Content-Type: text/plain; charset=GBK"},
                 Encode(QStringLiteral("版本 4.13.0.130"), "GBK"));
    server.Route("/down", 302, "Found", {"Location: " + plain.Url(QStringLiteral("/page")).toLatin1()}, "");

    WinHttpRequest request;
    Recorder rec(request);
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/version.txt")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    EXPECT_EQ(rec.events, (QStringList{"start 200 text/plain; charset=GBK", "data", "finished"}));
    EXPECT_EQ(request.ResponseText(), QStringLiteral("版本 4.13.0.130"));

    rec.events.clear();
    request.Open(QStringLiteral("GET"), server.Url(QStringLiteral("/down")), true);
    request.Send();
    ASSERT_TRUE(WaitUntil([&] { return rec.Ended(); }));
    // Stepping down from https to http is refused with the same code as an endless redirect, and
    // with no start event for the 302.
    EXPECT_EQ(rec.events, QStringList{Error(code::RedirectFailed)});
    // The refusal comes before the plain address is asked, not after its answer.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(WinHttpErrorTest, NetworkFailuresMapToWinHttpCodes)
{
    using E = QNetworkReply::NetworkError;
    // Numbers are written out instead of using the code:: constants, so a wrong constant cannot
    // agree with itself. Errors that stand for an HTTP status, such as 404 or 500, give 0: the
    // server did answer.
    const std::pair<E, int32_t> cases[] = {
        {E::ConnectionRefusedError, 12029}, {E::HostNotFoundError, 12007},       {E::TimeoutError, 12002},
        {E::RemoteHostClosedError, 12030},  {E::SslHandshakeFailedError, 12175}, {E::TooManyRedirectsError, 12156},
        {E::ContentNotFoundError, 0},       {E::InternalServerError, 0},
    };
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(error));
        EXPECT_EQ(winhttp::WinHttpCodeFromReply(error), expected);
    }
    // With several SSL errors the order in the list does not decide: an expired date (12037) or a
    // self-signed certificate (12045) outranks the name mismatch listed before it. The mismatch
    // counts when alone (12038), and a revoked certificate gets the general 12175.
    const std::pair<QList<QSslError>, int32_t> tls[] = {
        {{QSslError(QSslError::HostNameMismatch), QSslError(QSslError::CertificateExpired)}, 12037},
        {{QSslError(QSslError::HostNameMismatch), QSslError(QSslError::SelfSignedCertificate)}, 12045},
        {{QSslError(QSslError::HostNameMismatch)}, 12038},
        {{QSslError(QSslError::CertificateRevoked)}, 12175},
    };
    for (const auto& [errors, expected] : tls)
        EXPECT_EQ(winhttp::WinHttpCodeFromSslErrors(errors), expected);
    // 12007 is 0x2EE7 and fills the low half of 0x80070000; the cast makes it the negative number
    // that VB code sees.
    EXPECT_EQ(HResultFromWinHttp(12007), static_cast<int32_t>(0x80072EE7u));
    EXPECT_EQ(winhttp::ErrorDescription(HResultFromWinHttp(12007)),
              QStringLiteral("The server name or address could not be resolved"));
}
