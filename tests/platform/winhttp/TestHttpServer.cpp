#include "TestHttpServer.h"

#include "TestCertificate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QThread>

// Names match without regard to case and the first match wins; an absent header gives an empty
// array, just like a header with an empty value.
QByteArray TestHttpServer::Request::Header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

TestHttpServer::TestHttpServer(bool tls) : m_tls(tls)
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(QByteArray(TestCertificatePem), QSsl::Pem));
        config.setPrivateKey(QSslKey(QByteArray(TestPrivateKeyPem), QSsl::Rsa, QSsl::Pem));
        server->setSslConfiguration(config);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free port, which Port() then reads back, so several servers
    // can run side by side.
    m_server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] { Accept(); });
}

TestHttpServer::~TestHttpServer()
{
    m_closing = true;
    for (auto& [socket, buffer] : m_buffers) {
        // The signals are cut before abort(), because the disconnected handler would erase the
        // very m_buffers entry this loop stands on.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

quint16 TestHttpServer::Port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::Url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(Port()).arg(path);
}

QByteArray TestHttpServer::Response(int status, const QByteArray& reason, const QList<QByteArray>& headers,
                                    const QByteArray& body)
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const QByteArray& h : headers)
        r += h + "\r\n";
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return r;
}

void TestHttpServer::Route(const QByteArray& path, int status, const QByteArray& reason,
                           const QList<QByteArray>& headers, const QByteArray& body)
{
    m_routes[path] = Response(status, reason, headers, body);
}

void TestHttpServer::RouteRaw(const QByteArray& path, const QByteArray& response)
{
    m_routes[path] = response;
}

void TestHttpServer::Hold(const QByteArray& path)
{
    m_holds.push_back(path);
}

void TestHttpServer::Release(const QByteArray& response)
{
    // m_held is emptied before the loop, since closing a socket can run the disconnected handler,
    // which erases from m_held and would upset an iteration over it.
    for (QTcpSocket* socket : std::exchange(m_held, {})) {
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(response);
            socket->disconnectFromHost();
        }
    }
}

void TestHttpServer::Accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Creates the empty buffer at once, so the destructor also finds connections that have
        // sent nothing yet.
        m_buffers[socket];
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            if (m_closing)
                return;
            // Runs whichever side closed, so connections ended by the server after an answer are
            // counted too.
            ++m_clientDisconnects;
            m_buffers.erase(socket);
            std::erase(m_held, socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::Read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i].trimmed();
        qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        QByteArray name = line.left(colon).trimmed();
        QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    m_requests.push_back(request);

    QByteArray path = request.path;
    if (std::find(m_holds.begin(), m_holds.end(), path) != m_holds.end()) {
        m_held.push_back(socket);
        return;
    }
    auto it = m_routes.find(path);
    QByteArray response =
        it != m_routes.end() ? it->second : Response(404, "Not Found", {"Content-Type: text/plain"}, "no route");
    socket->write(response);
    socket->disconnectFromHost();
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because serverPort() gives 0 once the server no longer listens.
    quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool WaitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer guard(20000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void Drain()
{
    // Handling one event can post another, hence several rounds; the fixed count keeps this from
    // running forever.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
