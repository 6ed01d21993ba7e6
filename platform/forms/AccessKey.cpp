/*
 * Both functions scan a caption with the same rules for "&", so an index from one fits the text
 * from the other.
 */
#include "forms/AccessKey.h"

namespace vb::forms {

QString WithoutAccessKey(const QString& caption)
{
    QString r;
    r.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A single "&" is dropped, even at the very end where no letter follows.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                r += u'&';
                ++i;
            }
            continue;
        }
        r += caption[i];
    }
    return r;
}

qsizetype AccessKeyIndex(const QString& caption)
{
    qsizetype shown = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                ++i;
            } else {
                // For "A&&B&C" the shown text is "A&BC" and the result is 3, the place of C. The
                // first mark wins.
                if (i + 1 < caption.size())
                    return shown;
                continue;
            }
        }
        ++shown;
    }
    return -1;
}

}  // namespace vb::forms
