// The ANSI code page: byte widths under 936 and 1252, conversions both ways, what has no
// character in the code page.
#include "win32/Acp.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace win32;

namespace {

class AcpTest : public ::testing::Test {
protected:
    void TearDown() override { SetACPForTesting(0); }
};

struct WidthCase {
    unsigned cp;
    char16_t ch;
    int width;
};

}  // namespace

TEST_F(AcpTest, ByteWidthsOfOneUnit)
{
    const std::vector<WidthCase> cases = {
        {936, u'a', 1},  {936, u' ', 1},  {936, u'\t', 1}, {936, u'中', 2},  {936, u'，', 2},
        {936, u'ａ', 2}, {936, u'€', 1},  {936, u'é', 2},  {936, u'א', 1},   {936, 0xD83D, 1},
        {1252, u'a', 1}, {1252, u'é', 1}, {1252, u'€', 1}, {1252, u'中', 1}, {1252, 0x81, 1},
    };
    for (const WidthCase& c : cases) {
        SetACPForTesting(c.cp);
        EXPECT_EQ(AnsiByteWidth(QChar(c.ch)), c.width)
            << "U+" << std::hex << unsigned(c.ch) << " in " << std::dec << c.cp;
    }
}

TEST_F(AcpTest, LengthIsTheSizeOfTheConversion)
{
    const QStringList texts = {
        QStringLiteral("plain ascii"),
        QStringLiteral("中文和English混合，全角！"),
        QStringLiteral("café €5 – “quoted”"),
        QStringLiteral("emoji 😀 pair"),
        QString(QChar(0xD800)) + "lone" + QChar(0xDC00),
        QStringLiteral("עברית"),
        QString(QChar(0x81)) + QChar(0x9D),
    };
    for (unsigned cp : {936u, 1252u}) {
        SetACPForTesting(cp);
        for (const QString& t : texts)
            EXPECT_EQ(AnsiLength(t), ToAnsi(t).size()) << t.toStdString() << " in " << cp;
    }
}

TEST_F(AcpTest, TextsRoundTrip)
{
    SetACPForTesting(936);
    EXPECT_EQ(ToAnsi(QStringLiteral("中文")), QByteArray("\xd6\xd0\xce\xc4"));
    for (const QString& t : {QStringLiteral("中文ab，。"), QStringLiteral("Language Setting"), QStringLiteral("€ 乚")})
        EXPECT_EQ(FromAnsi(ToAnsi(t)), t) << t.toStdString();

    SetACPForTesting(1252);
    EXPECT_EQ(ToAnsi(QStringLiteral("é€")), QByteArray("\xe9\x80"));
    EXPECT_EQ(FromAnsi(QByteArray("\x93q\x94")), QStringLiteral("“q”"));
    // Every byte of 1252 is a character and comes back as itself, the five unassigned
    // ones as the C1 controls of the same number.
    for (int b = 1; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        const QString u = FromAnsi(one);
        ASSERT_EQ(u.size(), 1) << b;
        if (b != '?') {
            EXPECT_NE(u, "?") << b;
        }
        EXPECT_EQ(ToAnsi(u), one) << b;
    }
    EXPECT_EQ(FromAnsi(QByteArray("\x81")), QString(QChar(0x81)));
}

TEST_F(AcpTest, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    SetACPForTesting(1252);
    EXPECT_EQ(ToAnsi(QStringLiteral("a中b")), QByteArray("a?b"));
    EXPECT_EQ(ToAnsi(QStringLiteral("😀")), QByteArray("??"));

    SetACPForTesting(936);
    EXPECT_EQ(ToAnsi(QStringLiteral("xא")), QByteArray("x?"));
    EXPECT_EQ(ToAnsi(QStringLiteral("😀")), QByteArray("??"));
    EXPECT_EQ(ToAnsi(QString(QChar(0xDC00))), QByteArray("?"));
    // Bytes that are no character: a lead byte at the end, a lead byte before a byte that
    // cannot follow it, a byte that leads nothing.
    EXPECT_EQ(FromAnsi(QByteArray("ab\xd6")), QStringLiteral("ab?"));
    EXPECT_EQ(FromAnsi(QByteArray("\xd6 x")), QStringLiteral("? x"));
    EXPECT_EQ(FromAnsi(QByteArray("\xff"
                                  "a")),
              QStringLiteral("?a"));
    // One bad byte does not swallow the good character after it.
    EXPECT_EQ(FromAnsi(QByteArray("\xff\xd6\xd0")), QStringLiteral("?中"));
}

TEST_F(AcpTest, TheOverrideChoosesTheCodePage)
{
    SetACPForTesting(936);
    EXPECT_EQ(GetACP(), 936u);
    SetACPForTesting(1252);
    EXPECT_EQ(GetACP(), 1252u);
    bool ok = false;
    const unsigned fromEnv = qEnvironmentVariable("TROVEX_ACP").toUInt(&ok);
    SetACPForTesting(0);
    if (ok && fromEnv)
        EXPECT_EQ(GetACP(), fromEnv);
    else
        EXPECT_NE(GetACP(), 0u);
}
