#pragma once
// Captions with access keys: "&" marks the letter after it as the access key, "&&" stands for
// one "&".
#include <QString>

namespace vb::forms {

// The caption as shown: the marks gone, "&&" one "&".
QString WithoutAccessKey(const QString& caption);
// Where the access key's letter stands in WithoutAccessKey(caption), or -1 when it has none.
qsizetype AccessKeyIndex(const QString& caption);

}  // namespace vb::forms
