#pragma once
// Text of a response body: the charset named by the response's Content-Type decides how its
// bytes become characters, as the request object's ResponseText reads them.
#include <QByteArray>
#include <QString>

namespace winhttp {

// The charset parameter of a Content-Type value ("text/html; charset=GBK" gives "GBK"; a
// quoted value loses its quotes); empty when there is none.
QByteArray CharsetOf(const QByteArray& contentType);

// Decodes `bytes` in `charset`. Charset names follow the Windows names of code pages, so a
// page labelled gb2312 is read as code page 936 (GBK) and one labelled iso-8859-1 or
// us-ascii as code page 1252, the way the Windows browsers read them. With no charset, or
// one that is not known, a byte-order mark decides (UTF-8, UTF-16 LE or BE), else UTF-8.
// A byte-order mark that matches the charset is dropped; bytes that are not valid in the
// charset become U+FFFD.
QString DecodeText(const QByteArray& bytes, const QByteArray& charset);

}  // namespace winhttp
