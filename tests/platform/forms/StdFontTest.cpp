/*
 * Turns QFont objects into StdFont values and compares the result property by property over a
 * small table of fonts. A second case changes a converted font and checks that the QFont it came
 * from keeps its values.
 */
#include "forms/StdFont.h"

#include <gtest/gtest.h>

#include <QFont>

using vb::forms::StdFont;

TEST(StdFont, CopiesEveryPropertyOfTheFontAndTheCharacterSetOfItsFace)
{
    struct Case {
        const char* family;
        double points;
        QFont::Weight weight;
        bool italic, underline, strikeOut;
        int16_t charset;
    };
    // Two faces each come in both weights and with different flags, so the character set, 0 or
    // 134, is seen to follow the face and not the style.
    const Case cases[] = {
        {"DejaVu Sans", 9, QFont::Normal, false, false, false, 0},
        {"DejaVu Sans", 10.5, QFont::Bold, true, true, true, 0},
        {"WenQuanYi Micro Hei", 9, QFont::Normal, false, true, false, 134},
        {"WenQuanYi Micro Hei", 12, QFont::Bold, true, false, true, 134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        QFont q(QString::fromLatin1(c.family));
        // The floating-point setter keeps the half point of the 10.5 row.
        q.setPointSizeF(c.points);
        q.setWeight(c.weight);
        q.setItalic(c.italic);
        q.setUnderline(c.underline);
        q.setStrikeOut(c.strikeOut);
        const StdFont f = StdFont::FromFont(q);
        EXPECT_EQ(f.Name, QString::fromLatin1(c.family));
        EXPECT_DOUBLE_EQ(f.Size, c.points);
        EXPECT_EQ(f.Bold, c.weight == QFont::Bold);
        // Weight and Bold must agree: 700 goes with true, 400 with false.
        EXPECT_EQ(f.Weight, c.weight == QFont::Bold ? 700 : 400);
        EXPECT_EQ(f.Italic, c.italic);
        EXPECT_EQ(f.Underline, c.underline);
        EXPECT_EQ(f.Strikethrough, c.strikeOut);
        EXPECT_EQ(f.Charset, c.charset);
    }
}

TEST(StdFont, ACopyIsItsOwn)
{
    QFont q(QStringLiteral("DejaVu Sans"));
    q.setPointSize(9);
    StdFont f = StdFont::FromFont(q);
    f.Bold = true;
    f.Size = 20;
    EXPECT_FALSE(q.bold());
    EXPECT_EQ(q.pointSize(), 9);
}
