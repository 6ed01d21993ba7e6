/*
 * Hands web and mail addresses to the desktop and keeps just enough state to behave like a browser
 * window. Navigate passes each address through CheckAddress before Open, the one way out, which
 * records it in BrowserSeam while the seam is active. A web page is remembered in m_location until
 * the object is visible, and m_shown keeps it from being opened twice.
 */
#include "browser/InternetExplorer.h"

#include "browser/BrowserSeam.h"

#include "vbrt/Error.h"

#include <QDesktopServices>

namespace browser {

namespace {

[[noreturn]] void Raise(int32_t number, const QString& description)
{
    throw vb::Error(number, QStringLiteral("InternetExplorer.Application"), description);
}

bool IsMail(const QUrl& url)
{
    return url.scheme() == QLatin1String("mailto");
}

}  // namespace

InternetExplorer::InternetExplorer()
{
    if (BrowserSeam::Unavailable())
        vb::RaiseRuntime(vb::rt::CantCreateObject);
}

QUrl InternetExplorer::CheckAddress(const QString& url)
{
    QString text = url.trimmed();
    QUrl parsed(text, QUrl::TolerantMode);
    QString scheme = parsed.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        Raise(hr::AccessDenied,
              QStringLiteral("Access is denied. Only web (http, https) and mail (mailto) addresses are opened: \"%1\"")
                  .arg(text));
    // A mail address has no host: in "mailto:a@b" the "a@b" is the path, so a bare "mailto:" fails
    // here.
    bool valid =
        parsed.isValid() && (scheme == QLatin1String("mailto") ? !parsed.path().isEmpty() : !parsed.host().isEmpty());
    if (!valid)
        Raise(hr::InvalidArg, QStringLiteral("The parameter is incorrect. \"%1\" is not a valid address").arg(text));
    return parsed;
}

void InternetExplorer::RequireConnected() const
{
    if (m_quit)
        Raise(hr::Disconnected, QStringLiteral("The object invoked has disconnected from its clients."));
}

void InternetExplorer::Open(const QUrl& url)
{
    if (BrowserSeam::Active()) {
        BrowserSeam::Record(url);
        return;
    }
    if (!QDesktopServices::openUrl(url))
        Raise(hr::Fail,
              QStringLiteral("Unspecified error. No program could open \"%1\"").arg(url.toString(QUrl::FullyEncoded)));
}

void InternetExplorer::Navigate(const QString& url)
{
    RequireConnected();
    QUrl address = CheckAddress(url);
    if (IsMail(address)) {
        Open(address);
        return;
    }
    // Stored before opening, so if Open throws, m_shown is still false and a later
    // setVisible(true) tries the page again.
    m_location = address;
    m_shown = false;
    if (m_visible) {
        Open(address);
        m_shown = true;
    }
}

bool InternetExplorer::Visible() const
{
    RequireConnected();
    return m_visible;
}

void InternetExplorer::setVisible(bool visible)
{
    RequireConnected();
    // Hiding and showing again opens nothing, since m_shown stays true until the next Navigate. If
    // Open throws, m_visible keeps its old value.
    if (visible && !m_shown && !m_location.isEmpty()) {
        Open(m_location);
        m_shown = true;
    }
    m_visible = visible;
}

QString InternetExplorer::LocationURL() const
{
    RequireConnected();
    return m_location.toString(QUrl::FullyEncoded);
}

void InternetExplorer::Quit()
{
    RequireConnected();
    m_quit = true;
    m_visible = false;
}

}  // namespace browser
