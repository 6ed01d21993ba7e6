#pragma once
// How a line of a result list must look, drawn straight with Qt, to compare the list's pixels
// with: the line's background, then its segments from 5 pixels in at the line's top, each on
// the background in its font (the list's font, normal or bold, -MulDiv(points, dpi, 72) pixels
// high) and its colour (the part before the code line in 0x404000 unless selected).
#include "forms/OwnerDrawComboList.h"
#include "forms/OwnerDrawListView.h"
#include "forms/StdFont.h"
#include "vbrt/Conversions.h"
#include "win32/Acp.h"
#include "win32/Gdi.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace paintertest {

// What a piece of a line is: the part before the code line, the code line around the match,
// the match, or a whole text whose code line is not in it.
enum class Kind { Prefix, Code, Match, Whole };

struct Segment {
    Kind kind;
    QString text;
};

class LineReference {
public:
    // The fonts are made from the list's font as it is now.
    explicit LineReference(vb::forms::OwnerDrawComboList& list) : m_list(list)
    {
        const vb::forms::StdFont f = vb::forms::StdFont::FromFont(list.Font());
        for (bool bold : {false, true}) {
            win32::LOGFONTA lf;
            lf.lfHeight = -win32::MulDiv(vb::CInt(f.Size), list.View()->viewport()->logicalDpiY(), 72);
            lf.lfWeight = bold ? win32::FW_BOLD : win32::FW_NORMAL;
            lf.lfCharSet = static_cast<win32::BYTE>(f.Charset);
            const QByteArray face = win32::ToAnsi(f.Name);
            std::memcpy(lf.lfFaceName, face.constData(), std::min<int>(face.size(), win32::LF_FACESIZE - 1));
            const win32::HFONT h = win32::CreateFontIndirectA(&lf);
            (bold ? m_bold : m_normal) = win32::FontFromHandle(h);
            win32::DeleteObject(h);
        }
    }

    // The width of the segments in the list's window.
    int Width(const std::vector<Segment>& segments) const
    {
        int w = 0;
        for (const Segment& s : segments)
            w += QFontMetrics(FontOf(s), m_list.View()->viewport()).horizontalAdvance(s.text);
        return w;
    }

    // Line `index` as it must look.
    QImage Expected(int index, bool selected, const std::vector<Segment>& segments) const
    {
        const QRect r = m_list.ItemRect(index);
        QImage image(r.size(), QImage::Format_RGB32);
        const QColor back =
            win32::ColorFromColorref(win32::GetSysColor(selected ? win32::COLOR_HIGHLIGHT : win32::COLOR_WINDOW));
        const QColor text = win32::ColorFromColorref(
            win32::GetSysColor(selected ? win32::COLOR_HIGHLIGHTTEXT : win32::COLOR_WINDOWTEXT));
        image.fill(back);
        QPainter p(&image);
        int x = 5;
        for (const Segment& s : segments) {
            const QFontMetrics fm(FontOf(s), m_list.View()->viewport());
            p.setFont(FontOf(s));
            p.fillRect(QRect(x, 0, fm.horizontalAdvance(s.text), fm.height()), back);
            p.setPen(s.kind == Kind::Prefix && !selected ? QColor(0, 64, 64) : text);
            p.drawText(QPoint(x, fm.ascent()), s.text);
            x += fm.horizontalAdvance(s.text);
        }
        return image;
    }

    // The list's pixels as it paints now.
    QImage Grab() const { return m_list.View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixels of line `index` in `actual` (a grab of the list) that differ from `expected`; -1
    // when the line is not wholly inside the grab.
    int Differences(const QImage& actual, int index, const QImage& expected) const
    {
        const QRect r = m_list.ItemRect(index);
        if (r.top() < 0 || r.top() + expected.height() > actual.height() || actual.width() <= r.left())
            return -1;
        int n = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = std::max(0, -r.left()); x < std::min(expected.width(), actual.width() - r.left()); ++x)
                n += actual.pixel(r.left() + x, r.top() + y) != expected.pixel(x, y);
        return n;
    }

private:
    const QFont& FontOf(const Segment& s) const { return s.kind == Kind::Match ? m_bold : m_normal; }

    vb::forms::OwnerDrawComboList& m_list;
    QFont m_normal;
    QFont m_bold;
};

}  // namespace paintertest
