#pragma once
// The browser automation object ("InternetExplorer.Application"): Navigate to an address,
// then make the window Visible. On this platform the page opens in the user's own browser,
// and a mail address in the user's mail program (QDesktopServices).
//
// As with the browser it stands for, a web page navigated to while the object is not
// visible is shown when Visible becomes True (a page navigated to while visible opens at
// once); a "mailto:" address is handed to the mail program at once, visible or not, and
// leaves no page to show.
//
// Only web addresses (http and https, with a host) and mail addresses (mailto) are opened.
// Anything else (a file, a script, a program or command line) raises E_ACCESSDENIED and
// opens nothing, so that an address that came from outside never becomes a command; a web
// address that is not valid raises E_INVALIDARG. When the desktop has no program for the
// address, E_FAIL is raised. After Quit every call raises 0x80010108, the object having
// left its window.
#include <QString>
#include <QUrl>

#include <cstdint>

namespace browser {

namespace hr {
constexpr int32_t Fail = static_cast<int32_t>(0x80004005u);          // E_FAIL
constexpr int32_t AccessDenied = static_cast<int32_t>(0x80070005u);  // E_ACCESSDENIED
constexpr int32_t InvalidArg = static_cast<int32_t>(0x80070057u);    // E_INVALIDARG
constexpr int32_t Disconnected = static_cast<int32_t>(0x80010108u);  // RPC_E_DISCONNECTED
}  // namespace hr

class InternetExplorer {
public:
    // Creating the object raises 429 ("ActiveX component can't create object") when no
    // browser is available (only the test seam makes it so).
    InternetExplorer();
    InternetExplorer(const InternetExplorer&) = delete;
    InternetExplorer& operator=(const InternetExplorer&) = delete;

    void Navigate(const QString& url);
    bool Visible() const;
    void setVisible(bool visible);
    // The web page navigated to last (empty before the first one).
    QString LocationURL() const;
    // Closes the browser: a page not shown yet is dropped.
    void Quit();

    // The address as it would be opened, or the error of a refused one.
    static QUrl CheckAddress(const QString& url);

private:
    void Open(const QUrl& url);
    void RequireConnected() const;

    QUrl m_location;
    bool m_shown = false;  // the page at m_location has been opened
    bool m_visible = false;
    bool m_quit = false;
};

}  // namespace browser
