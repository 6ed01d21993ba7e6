#include "vbrt/Conversions.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <string>

namespace vb {
namespace {

// Being noreturn, this lets CDate end on it without a return value, so RaiseRuntime must never
// come back.
[[noreturn]] void Mismatch()
{
    RaiseRuntime(rt::TypeMismatch);
}

// isSpace() also covers the no-break space, so ParseNumber trims that too.
bool IsBlank(QChar c)
{
    return c.isSpace();
}

// Returns -1 for anything but a hex digit. ParseRadix uses it for octal as well and stops at a
// digit not below its radix: "&O18" reads the 1, then fails on the 8 left over.
int HexDigit(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// &H / &O / & text from position i (just after the '&'); `negative` from a sign before it.
double ParseRadix(const QString& s, qsizetype i, bool negative, int hexBits)
{
    // Octal is the default, so "&17" and "&O17" both give 15.
    int radix = 8;
    if (i < s.size() && (s[i] == u'H' || s[i] == u'h')) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == u'O' || s[i] == u'o')) {
        ++i;
    }
    uint64_t value = 0;
    qsizetype digits = 0;
    while (i < s.size()) {
        int d = HexDigit(s[i]);
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
        // Checking after each digit keeps value below 2^32 before the next multiplication, so the
        // 64-bit integer cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull)
            RaiseRuntime(rt::Overflow);
        ++digits;
        ++i;
    }
    if (digits == 0)
        Mismatch();
    // A suffix overrides the caller's width: "&HFFFF" is -1 at 16 bits and 65535 at 32, while
    // "&HFFFF%" is -1 for both callers.
    int bits = hexBits;
    if (i < s.size() && s[i] == u'%') {
        bits = 16;
        ++i;
    } else if (i < s.size() && s[i] == u'&') {
        bits = 32;
        ++i;
    }
    if (i != s.size())
        Mismatch();
    uint64_t limit = bits == 16 ? 0xFFFFull : 0xFFFFFFFFull;
    if (value > limit)
        RaiseRuntime(rt::Overflow);
    // The top bit of the chosen width is the sign: at 16 bits &H8000 is 32768 - 65536 = -32768. A
    // minus in front applies after that, so "-&HFFFF" at 16 bits gives 1.
    int64_t signedValue = static_cast<int64_t>(value);
    if (bits == 16 && value >= 0x8000)
        signedValue -= 0x10000;
    else if (bits == 32 && value >= 0x80000000ull)
        signedValue -= 0x100000000ll;
    return static_cast<double>(negative ? -signedValue : signedValue);
}

// An empty token matches nothing. Otherwise, in a region without a group separator, ParseNumber
// would take the "E" of "1E5" for one and raise a mismatch.
bool MatchAt(const QString& s, qsizetype i, const QString& token)
{
    return !token.isEmpty() && QStringView(s).mid(i).startsWith(token);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The digits of a decimal number before and after its decimal point.
struct Mantissa {
    std::string whole, fraction;
};

// The digits from position i on, with the regional decimal point and group separators; i
// moves past them. No digit at all is a type mismatch.
Mantissa ParseMantissa(const QString& s, qsizetype& i)
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Where the regional group separator is a (no-break) space, any blank is taken for it.
    const bool groupIsSpace = group.size() == 1 && group[0].isSpace();
    Mantissa m;
    bool seenDecimal = false;
    while (i < s.size()) {
        QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            (seenDecimal ? m.fraction : m.whole) += static_cast<char>(c.unicode());
            ++i;
        } else if (!seenDecimal && MatchAt(s, i, decimal)) {
            seenDecimal = true;
            i += decimal.size();
        } else if (!seenDecimal && !m.whole.empty() && (MatchAt(s, i, group) || (groupIsSpace && c.isSpace()))) {
            i += MatchAt(s, i, group) ? group.size() : 1;
            if (i >= s.size() || !(s[i] >= u'0' && s[i] <= u'9'))
                Mismatch();
        } else {
            break;
        }
    }
    if (m.whole.empty() && m.fraction.empty())
        Mismatch();
    return m;
}

// An exponent (E or D, a sign, digits) at position i, if there is one; 0 otherwise.
long long ParseExponent(const QString& s, qsizetype& i)
{
    long long exponent = 0;
    if (i >= s.size() || !(s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd'))
        return exponent;
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        expNegative = s[i] == u'-';
        ++i;
    }
    qsizetype digits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        if (exponent < 1000000)
            exponent = exponent * 10 + (s[i].unicode() - u'0');
        ++digits;
        ++i;
    }
    if (digits == 0)
        Mismatch();
    return expNegative ? -exponent : exponent;
}

// The double nearest to the number; overflow is error 6, underflow gives zero.
double ToDouble(bool negative, const Mantissa& m, long long exponent)
{
    std::string digits = m.whole + m.fraction;
    std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return negative ? -0.0 : 0.0;

    std::string number = (negative ? "-" : "") + (m.whole.empty() ? std::string("0") : m.whole);
    if (!m.fraction.empty())
        number += "." + m.fraction;
    number += "e" + std::to_string(exponent);
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the first significant digit decides overflow or underflow.
        long long magnitude = static_cast<long long>(m.whole.size()) - static_cast<long long>(firstNonZero) + exponent;
        if (magnitude > 0)
            RaiseRuntime(rt::Overflow);
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != number.data() + number.size())
        Mismatch();
    if (!std::isfinite(value))
        RaiseRuntime(rt::Overflow);
    return value;
}

}  // namespace

namespace detail {

// An exact half is redone by rounding half the value and doubling, which yields an even number:
// 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
double RoundHalfEven(double value)
{
    double r = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    return r;
}

double ParseNumber(const QString& text, int hexBits)
{
    const QString s = TrimBlanks(text);
    if (s.isEmpty())
        Mismatch();
    qsizetype i = 0;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
    }
    if (i < s.size() && s[i] == u'&')
        return ParseRadix(s, i + 1, negative, hexBits);
    const Mantissa mantissa = ParseMantissa(s, i);
    const long long exponent = ParseExponent(s, i);
    if (i != s.size())
        Mismatch();
    return ToDouble(negative, mantissa, exponent);
}

}  // namespace detail

// The 16-bit width makes "&H8000" the smallest Integer; read at 32 bits it would be 32768, which
// an int16_t cannot hold.
int16_t CInt(const QString& text)
{
    return detail::ToIntegral<int16_t>(detail::ParseNumber(text, 16));
}

int16_t CInt(const QDateTime& date)
{
    return detail::ToIntegral<int16_t>(ToSerialDate(date));
}

int32_t CLng(const QString& text)
{
    return detail::ToIntegral<int32_t>(detail::ParseNumber(text, 32));
}

int32_t CLng(const QDateTime& date)
{
    return detail::ToIntegral<int32_t>(ToSerialDate(date));
}

double CDbl(const QString& text)
{
    return detail::ParseNumber(text, 32);
}

double CDbl(const QDateTime& date)
{
    return ToSerialDate(date);
}

// The English words count in any letter case, whatever the region. Other text must be a number:
// "2" is True, "0" is False, and an empty text raises a mismatch.
bool CBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return detail::ParseNumber(text, 32) != 0.0;
}

namespace {

// The general format drops trailing zeros and turns to an exponent once the digits run out: at 15
// digits 0.1 + 0.2 gives "0.3" and 1e15 gives "1E+15", before the regional separator goes in.
QString FormatFloating(double value, int significantDigits)
{
    if (std::isnan(value))
        return QStringLiteral("-1.#IND");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
    // Negative zero equals 0.0 and so loses its sign here; to_chars would write "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    // std::to_chars does not depend on the C library's locale, which Qt sets from the
    // environment; the regional separator comes from QLocale alone.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
    const QString decimal = QLocale().decimalPoint();
    if (decimal != QLatin1String("."))
        text.replace(u'.', decimal);
    return text;
}

}  // namespace

QString CStr(double value)
{
    return FormatFloating(value, 15);
}

// Seven digits hide what widening brings to light: 0.1f is about 0.1000000015 as a double, yet is
// written as 0.1.
QString CStr(float value)
{
    return FormatFloating(static_cast<double>(value), 7);
}

// ---- Dates ----

namespace {

constexpr qint64 MsPerDay = 86400000;

QDate ZeroDay()
{
    return QDate(1899, 12, 30);
}

// Shared by FromSerialDate and ReadDate, so numbers and texts are held to the same years.
bool InRange(const QDate& d)
{
    return d.year() >= 100 && d.year() <= 9999;
}

// Qt's regional formats made fit for a text that reads back: without the time zone (a "t"
// field and what only surrounds it), and with four year digits.
QString CleanFormat(const QString& format)
{
    struct Token {
        QString text;
        bool field;  // a run of one format letter
    };
    // Splitting into tokens first keeps quoted literals apart from fields, so a "t" inside quotes
    // survives and only a time zone field is dropped.
    QList<Token> tokens;
    for (qsizetype i = 0; i < format.size();) {
        QChar c = format[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < format.size()) {
                if (format[j] == u'\'') {
                    // A doubled quote inside a literal stands for a quote mark and does not end
                    // the literal.
                    if (j + 1 < format.size() && format[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            tokens.append({format.mid(i, j + 1 - i), false});
            i = j + 1;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            tokens.append({format.mid(i, j - i), true});
            i = j;
        } else {
            tokens.append({QString(c), false});
            ++i;
        }
    }
    QString out;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.field && t.text[0] == u't')
            continue;
        if (t.field && t.text == QLatin1String("yy")) {
            out += QStringLiteral("yyyy");
            continue;
        }
        out += t.text;
    }
    // Without its field "HH:mm:ss (t)" is left as "HH:mm:ss ()"; the empty brackets go here, and
    // simplified() takes the blank before them.
    out.replace(QStringLiteral("()"), QString());
    return out.simplified();
}

QString ShortDateFormat(const QLocale& locale)
{
    return CleanFormat(locale.dateFormat(QLocale::ShortFormat));
}

QString LongTimeFormat(const QLocale& locale)
{
    return CleanFormat(locale.timeFormat(QLocale::LongFormat));
}

// An invalid date counts as the zero date, so its serial number is 0.
QDateTime Valid(const QDateTime& date)
{
    return date.isValid() ? date : ZeroDate();
}

// A year typed with two digits: 00-29 are 2000-2029, 30-99 are 1930-1999.
QDate WindowYear(QDate d, bool twoDigitFormat)
{
    // A short year can arrive as itself or, from a "yy" field, as 1900 plus its digits. So "26"
    // read as 1926 moves to 2026, while 1926 read by a four-digit format stays.
    if (d.year() >= 0 && d.year() < 100)
        d = d.addYears(d.year() < 30 ? 2000 : 1900);
    else if (twoDigitFormat && d.year() >= 1900 && d.year() < 1930)
        d = d.addYears(100);
    return d;
}

// The same format with one-letter day, month, hour, minute and second fields, which Qt
// reads from one or two digits ("2.1.2003" for "dd.MM.yyyy").
QString Lenient(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        QChar c = format[i];
        qsizetype j = i;
        while (j < format.size() && format[j] == c)
            ++j;
        // Only runs of exactly two shrink. Longer ones such as "ddd" or "MMMM" ask for names, and
        // a year's length tells two digits from four.
        const bool shorten = j - i == 2 && QStringView(u"dMHhms").contains(c);
        out += shorten ? QString(c) : format.mid(i, j - i);
        i = j;
    }
    return out;
}

// The exact format goes in ahead of its lenient form, so it is tried first. Duplicates are left
// out because ReadDate combines each date format with each time format.
void AddWithLenient(QStringList& formats, const QString& format)
{
    for (const QString& f : {format, Lenient(format)})
        if (!formats.contains(f))
            formats << f;
}

// "yyyy" contains "yy" as well, so it has to be ruled out.
bool TwoDigitYear(const QString& format)
{
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

}  // namespace

QDateTime ZeroDate()
{
    return QDateTime(ZeroDay(), QTime(0, 0));
}

// The time of day is added to the size of the number, not to its value: 06:00 on 29 December 1899
// is -1.25, not -0.75.
double ToSerialDate(const QDateTime& date)
{
    const QDateTime d = Valid(date);
    const double days = static_cast<double>(ZeroDay().daysTo(d.date()));
    const double fraction = static_cast<double>(d.time().msecsSinceStartOfDay()) / MsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromSerialDate(double serial)
{
    // 1 January 100 and 31 December 9999 at 23:59:59.999.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0)
        RaiseRuntime(rt::Overflow);
    // Undoes ToSerialDate: -1.25 splits into day -1 and 0.25 * 86400000 = 21600000 ms, which is
    // 06:00 on 29 December 1899. It follows that 0.25 and -0.25 both mean 06:00 on the zero day.
    double whole = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - whole) * MsPerDay);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= MsPerDay) {  // rounded up to the next midnight
        ms -= MsPerDay;
        days += serial >= 0 ? 1 : -1;
    }
    QDate day = ZeroDay().addDays(days);
    // Tested again because rounding to milliseconds can carry past the upper limit:
    // 2958465.9999999995 becomes midnight of 1 January 10000 and raises Overflow.
    if (!InRange(day))
        RaiseRuntime(rt::Overflow);
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDateTime CDate(double serial)
{
    return FromSerialDate(serial);
}

namespace {

// Declared ahead of its definition because the check below reads its own probes back with it.
bool ReadDate(const QString& s, QDateTime& result);

// Whether Qt reads its own regional forms back (not so for a few regions whose digits or
// AM/PM texts its parser does not take); such regions get ISO 8601 forms instead, so that
// a stored date always comes back. Decided once per region.
bool RegionalFormsReadBack(const QLocale& locale)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString key =
        locale.name() + u'|' + locale.dateFormat(QLocale::ShortFormat) + u'|' + locale.timeFormat(QLocale::LongFormat);
    {
        QMutexLocker lock(&mutex);
        auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    bool ok = true;
    for (const QDateTime& probe :
         {QDateTime(QDate(2026, 12, 26), QTime(15, 4, 5)), QDateTime(QDate(2003, 1, 2), QTime(7, 8, 9))}) {
        const QString text = locale.toString(probe.date(), ShortDateFormat(locale)) + u' ' +
                             locale.toString(probe.time(), LongTimeFormat(locale));
        QDateTime back;
        if (!ReadDate(text, back) || back != probe)
            ok = false;
    }
    QMutexLocker lock(&mutex);
    known.insert(key, ok);
    return ok;
}

}  // namespace

QString CStr(const QDateTime& date)
{
    const QDateTime d = Valid(date);
    const QLocale locale;
    const bool regional = RegionalFormsReadBack(locale);
    const QString time =
        regional ? locale.toString(d.time(), LongTimeFormat(locale)) : d.time().toString(QStringLiteral("HH:mm:ss"));
    if (d.date() == ZeroDay())
        return time;
    const QString day =
        regional ? locale.toString(d.date(), ShortDateFormat(locale)) : d.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (d.time().msecsSinceStartOfDay() == 0)
        return day;
    return day + u' ' + time;
}

namespace {

// A 12-hour time's AM/PM mark is read here rather than by Qt, whose reading of some
// regional marks fails or reads past the text.
struct Meridiem {
    bool found = false;
    bool pm = false;
};

// Whether a format has an AM/PM field ("AP", "ap", "A" or "a" outside quotes).
bool HasMeridiemField(const QString& format)
{
    bool quoted = false;
    for (QChar c : format) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

// Turns "h:mm:ss AP" into "h:mm:ss". It skips the "P" together with the "A", and simplified()
// removes the blank left at the end.
QString WithoutMeridiemField(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && (c == u'a' || c == u'A')) {
            if (i + 1 < format.size() && (format[i + 1] == u'p' || format[i + 1] == u'P'))
                ++i;
            continue;
        }
        out += c;
    }
    return out.simplified();
}

// The text without its AM/PM mark (the region's or the English one, in any letter case,
// standing apart from letters), and which mark it was.
QString WithoutMeridiem(const QString& text, const QLocale& locale, Meridiem& meridiem)
{
    struct Mark {
        QString text;
        bool pm;
    };
    QList<Mark> marks{
        {locale.pmText(), true}, {locale.amText(), false}, {QStringLiteral("PM"), true}, {QStringLiteral("AM"), false}};
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.text.size() > b.text.size(); });
    for (const Mark& mark : marks) {
        if (mark.text.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(mark.text, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(mark.text, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + mark.text.size();
            if ((at > 0 && text[at - 1].isLetter()) || (after < text.size() && text[after].isLetter()))
                continue;
            meridiem = Meridiem{true, mark.pm};
            return (text.left(at) + u' ' + text.mid(after)).simplified();
        }
    }
    meridiem = Meridiem{};
    return text;
}

// The hour of a 12-hour time on the 24-hour clock; an invalid time when it is no 12-hour one.
QTime ApplyMeridiem(const QTime& time, const Meridiem& meridiem)
{
    // Hours outside 1 to 12 do not fit a mark, so "15:04 PM" is refused rather than read as 15:04.
    if (!time.isValid() || time.hour() < 1 || time.hour() > 12)
        return QTime();
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is hour 0, 12 PM is
    // hour 12 and 3 PM is hour 15.
    int hour = time.hour() % 12 + (meridiem.pm ? 12 : 0);
    return QTime(hour, time.minute(), time.second(), time.msec());
}

enum class Reading { DateAndTime, DateOnly, TimeOnly };

// Reads `text` in `format`; a format with an AM/PM field reads the text without its mark.
QDateTime ReadAs(const QLocale& locale, const QString& text, const QString& withoutMark, const Meridiem& meridiem,
                 const QString& format, Reading reading)
{
    QString input = text;
    QString fmt = format;
    const bool twelveHour = reading != Reading::DateOnly && HasMeridiemField(format);
    if (twelveHour) {
        // A 12-hour format without a mark in the text would leave the half of the day open, so it
        // does not match at all.
        if (!meridiem.found)
            return {};
        input = withoutMark;
        fmt = WithoutMeridiemField(format);
    }
    QDateTime dt;
    switch (reading) {
    case Reading::DateAndTime: dt = locale.toDateTime(input, fmt); break;
    case Reading::DateOnly:
        if (QDate day = locale.toDate(input, fmt); day.isValid())
            dt = QDateTime(day, QTime(0, 0));
        break;
    case Reading::TimeOnly:
        // (Qt takes an invalid time for midnight in a QDateTime.)
        if (QTime time = locale.toTime(input, fmt); time.isValid())
            dt = QDateTime(ZeroDay(), time);
        break;
    }
    // Only a 12-hour reading still needs its hour corrected; until then "3:04 PM" stands as 03:04.
    if (!dt.isValid() || !twelveHour)
        return dt;
    QTime time = ApplyMeridiem(dt.time(), meridiem);
    return time.isValid() ? QDateTime(dt.date(), time) : QDateTime();
}

bool ReadDate(const QString& s, QDateTime& result)
{
    const QLocale regional;
    const QLocale english = QLocale::c();
    const QString shortDate = ShortDateFormat(regional);
    const QString regionalShortDate = regional.dateFormat(QLocale::ShortFormat);

    QStringList dateFormats;
    for (const QString& f : {shortDate, regionalShortDate, QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d")})
        AddWithLenient(dateFormats, f);

    QStringList timeFormats;
    for (const QString& f :
         {LongTimeFormat(regional), CleanFormat(regional.timeFormat(QLocale::ShortFormat)), QStringLiteral("H:mm:ss"),
          QStringLiteral("H:mm"), QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")})
        AddWithLenient(timeFormats, f);

    auto accept = [&result](const QDateTime& dt, bool twoDigitYear) {
        if (!dt.isValid())
            return false;
        QDate day = WindowYear(dt.date(), twoDigitYear);
        if (!InRange(day))
            return false;
        result = QDateTime(day, dt.time());
        return true;
    };

    for (const QLocale& locale : {regional, english}) {
        Meridiem meridiem;
        const QString withoutMark = WithoutMeridiem(s, locale, meridiem);
        for (const QString& df : dateFormats)
            for (const QString& tf : timeFormats)
                for (const QString& joint : {QStringLiteral(" "), QStringLiteral("'T'")})
                    if (accept(ReadAs(locale, s, withoutMark, meridiem, df + joint + tf, Reading::DateAndTime),
                               TwoDigitYear(df)))
                        return true;
        for (const QString& df : dateFormats)
            if (accept(ReadAs(locale, s, withoutMark, meridiem, df, Reading::DateOnly), TwoDigitYear(df)))
                return true;
        for (const QString& tf : timeFormats) {
            QDateTime dt = ReadAs(locale, s, withoutMark, meridiem, tf, Reading::TimeOnly);
            if (dt.isValid()) {
                result = dt;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Only date and time forms are read here. A text holding a serial number is not passed on to
// ParseNumber, and an empty text raises a mismatch.
QDateTime CDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        Mismatch();
    // As written, then with runs of blanks made one plain blank (a regional AM/PM text may
    // hold a no-break space, which simplified() would change).
    QStringList inputs{trimmed};
    if (trimmed.simplified() != trimmed)
        inputs << trimmed.simplified();
    for (const QString& s : inputs) {
        QDateTime result;
        if (ReadDate(s, result))
            return result;
    }
    Mismatch();
}

}  // namespace vb
