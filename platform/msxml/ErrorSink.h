#pragma once
// Collects what libxml2 and libxslt report while one operation runs, instead of letting
// them print to stderr. Installed for the lifetime of the object (everything runs on the UI
// thread); the first error keeps its position for parse-error reporting.
#include <QString>

#include <libxml/xmlerror.h>

namespace msxml {

class ErrorSink {
public:
    ErrorSink();
    ~ErrorSink();
    ErrorSink(const ErrorSink&) = delete;
    ErrorSink& operator=(const ErrorSink&) = delete;

    bool HasError() const { return m_hasFirst; }
    // The first error of level error or fatal.
    int Code() const { return m_code; }
    int Line() const { return m_line; }
    int Column() const { return m_column; }
    const QString& FirstMessage() const { return m_first; }
    // Every message, one per line.
    const QString& Messages() const { return m_all; }

    void Add(const QString& message);
    void AddStructured(const xmlError* e);

private:
    bool m_hasFirst = false;
    int m_code = 0;
    int m_line = 0;
    int m_column = 0;
    QString m_first;
    QString m_all;
};

}  // namespace msxml
