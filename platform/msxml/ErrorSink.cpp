/*
 * Routes the messages of libxml2 and libxslt into the sink that is alive. The handlers are
 * library-wide settings, and the destructor puts back the defaults, not the handlers found before,
 * so two sinks must not overlap.
 */
#include "msxml/ErrorSink.h"

#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>

namespace msxml {

namespace {

void OnGeneric(void* ctx, const char* msg, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, msg);
    // Longer messages are cut to 2047 bytes plus the terminator.
    vsnprintf(buffer, sizeof buffer, msg, args);
    va_end(args);
    static_cast<ErrorSink*>(ctx)->Add(QString::fromUtf8(buffer));
}

void OnStructured(void* ctx, xmlErrorPtr error)
{
    static_cast<ErrorSink*>(ctx)->AddStructured(error);
}

}  // namespace

ErrorSink::ErrorSink()
{
    xmlSetGenericErrorFunc(this, OnGeneric);
    xmlSetStructuredErrorFunc(this, OnStructured);
    xsltSetGenericErrorFunc(this, OnGeneric);
}

ErrorSink::~ErrorSink()
{
    xsltSetGenericErrorFunc(nullptr, nullptr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlSetGenericErrorFunc(nullptr, nullptr);
}

void ErrorSink::Add(const QString& message)
{
    // Generic messages arrive in pieces; lines are put together as they come.
    m_all += message;
    // The pieces "error: " and "no template\n" give the first message "error: no template". Code
    // and position stay 0 on this path.
    if (!m_hasFirst && message.trimmed().size() > 0) {
        m_first += message;
        if (message.endsWith(u'\n')) {
            m_first = m_first.trimmed();
            m_hasFirst = true;
        }
    }
}

void ErrorSink::AddStructured(const xmlError* e)
{
    if (!e)
        return;
    QString text = QString::fromUtf8(e->message ? e->message : "unknown error").trimmed();
    // Warnings are recorded but never become the first error.
    if (e->level < XML_ERR_ERROR) {
        m_all += text + u'\n';
        return;
    }
    m_all += text + u'\n';
    if (!m_hasFirst) {
        m_hasFirst = true;
        m_first = text;
        m_code = e->code;
        m_line = e->line;
        // For parser errors libxml2 keeps the column in int2.
        m_column = e->int2;
    }
}

}  // namespace msxml
