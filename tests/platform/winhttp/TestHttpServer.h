#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the request object's tests: it answers the
// routes a test gives it, records every request, and can hold a request without answering.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TestHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray Header(const QByteArray& name) const;
    };

    // With `tls`, the server speaks https with a self-signed certificate (TestCertificate.h).
    explicit TestHttpServer(bool tls = false);
    ~TestHttpServer();

    quint16 Port() const;
    QString Url(const QString& path) const;

    // Answers `path` with a status, headers ("Name: value" lines) and a body.
    void Route(const QByteArray& path, int status, const QByteArray& reason, const QList<QByteArray>& headers,
               const QByteArray& body);
    // Answers `path` with these bytes, as they stand.
    void RouteRaw(const QByteArray& path, const QByteArray& response);
    // Takes requests for `path` and answers nothing until Release.
    void Hold(const QByteArray& path);
    // Answers every held request with `response` (raw bytes).
    void Release(const QByteArray& response);
    int HeldCount() const { return static_cast<int>(m_held.size()); }

    const std::vector<Request>& Requests() const { return m_requests; }
    // Connections the client closed.
    int ClientDisconnects() const { return m_clientDisconnects; }

    static QByteArray Response(int status, const QByteArray& reason, const QList<QByteArray>& headers,
                               const QByteArray& body);

private:
    void Accept();
    void Read(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    std::map<QByteArray, QByteArray> m_routes;
    std::vector<QByteArray> m_holds;
    std::vector<QTcpSocket*> m_held;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::vector<Request> m_requests;
    int m_clientDisconnects = 0;
    bool m_closing = false;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 ClosedPort();

// Runs the message loop until `done` holds; false if it still does not after a long guard
// time (so that a broken request fails the test instead of hanging it).
bool WaitUntil(const std::function<bool()>& done);
// Runs the message loop until every event already posted has been handled.
void Drain();
