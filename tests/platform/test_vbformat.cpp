/*
 * Fixes how numbers, dates and texts are converted under Visual Basic's rules with Brazilian
 * separators and names. Tables of cases go through Format, the C... conversions, Val and the
 * number writers, each table aimed at the places where these differ: the direction of rounding,
 * which sign is the decimal mark, and what happens to null, empty or unreadable input. The last
 * part compares day serials with a plain reference conversion over a wide range of values, for
 * both workbook date systems, and once under a time zone with summer time. That test changes the
 * process's time zone and restores it before it checks anything.
 */
#include "platform/VbFormat.h"
#include "platform/XlsNumberFormats.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <random>

using namespace faunora;

namespace {
// One call of Format with its expected text. Mask and result are UTF-16 literals, so accented
// letters do not depend on the encoding of narrow strings.
struct FormatCase {
    QVariant value;
    const char16_t* mask;
    const char16_t* expected;
};

// Runs each case and compares as UTF-8 standard strings, which the test library prints readably.
// The message spells out the call, because the failing line is the same for the whole table.
void checkFormats(const std::vector<FormatCase>& cases)
{
    for (const FormatCase& c : cases) {
        const QString mask = QString::fromUtf16(c.mask);
        EXPECT_EQ(Format(c.value, mask).toStdString(), QString::fromUtf16(c.expected).toStdString())
            << "Format(" << c.value.toString().toStdString() << ", \"" << mask.toStdString() << "\")";
    }
}

// Day, month, hour, minute and second all differ, so a mask letter read as the wrong part shows at
// once; the one-digit values show whether a zero is padded.
const QDateTime friday(QDate(2024, 3, 15), QTime(9, 5, 7));
} // namespace

TEST(VbFormat, NumberMasks)
{
    // Halves round away from zero and on the decimal digits as written: 2.675 is stored slightly
    // below that value, yet gives 2,68, and -2.5 gives -3. A result that rounds to zero loses its
    // sign. Digits fill the mask from the right, so 1234567 in 00000-000 becomes 01234-567. A #
    // prints nothing for a missing digit, but the decimal mark stays, as in "5,". Sections after a
    // semicolon serve negative numbers and zero.
    checkFormats({
        {1234.5, u"#,##0.00", u"1.234,50"},
        {3.14159, u"0.00", u"3,14"},
        {2.675, u"0.00", u"2,68"},
        {1.005, u"0.00", u"1,01"},
        {2.5, u"0", u"3"},
        {3.5, u"0", u"4"},
        {-2.5, u"0", u"-3"},
        {0.5, u"0", u"1"},
        {0.4, u"0", u"0"},
        {1234567.891, u"#,##0.00", u"1.234.567,89"},
        {999.995, u"#,##0.00", u"1.000,00"},
        {-1234.5, u"#,##0.00", u"-1.234,50"},
        {0, u"#,##0.00", u"0,00"},
        {-0.001, u"0.00", u"0,00"},
        {123456, u"#,##0", u"123.456"},
        {12, u"#,##0", u"12"},
        {7, u"000", u"007"},
        {1234, u"000", u"1234"},
        {5, u"00", u"05"},
        {14, u"00", u"14"},
        {12.5, u"0.0", u"12,5"},
        {0.256, u"0%", u"26%"},
        {0.5, u"0.00%", u"50,00%"},
        {150, u"R$ ###,##0.00", u"R$ 150,00"},
        {1234.5, u"R$ ###,##0.00", u"R$ 1.234,50"},
        {-5, u"R$ #,##0.00", u"-R$ 5,00"},
        {12345678, u"00000-000", u"12345-678"},
        {1234567, u"00000-000", u"01234-567"},
        {7891234567890.0, u"0   000000    000000", u"7   891234    567890"},
        {123, u"0000000000000", u"0000000000123"},
        {1.5, u"0000.00", u"0001,50"},
        {1.5, u"0.0#", u"1,5"},
        {1.567, u"0.0#", u"1,57"},
        {0.5, u"#.##", u",5"},
        {5, u"#.##", u"5,"},
        {12.5, u".00", u"12,50"},
        {-5, u"0;(0)", u"(5)"},
        {0, u"0;(0);\"zero\"", u"zero"},
        {3, u"0 \"un\"", u"3 un"},
        {100, u"Currency", u"R$ 100,00"},
        {-100, u"Currency", u"-R$ 100,00"},
        {1234.5, u"Standard", u"1.234,50"},
        {1e15, u"0", u"1000000000000000"},
        {42, u"0.00", u"42,00"},
        {qlonglong(9876543210), u"#,##0", u"9.876.543.210"},
    });
}

TEST(VbFormat, NumberMasksOnTexts)
{
    // A text that reads as a Brazilian number is formatted as one: "1.234,5" is 1234.5 and rounds
    // to 1235. A text that does not, such as "abc" or an already masked "12345-678", comes back
    // unchanged, and empty or null values give an empty text.
    checkFormats({
        {QString("12,5"), u"0.00", u"12,50"},
        {QString("1.234,5"), u"0", u"1235"},
        {QString(" 7 "), u"000", u"007"},
        {QString("abc"), u"0", u"abc"},
        {QString("12345-678"), u"00000-000", u"12345-678"},
        {QString(""), u"0.00", u""},
        {QVariant(), u"0", u""},
        {QVariant(QMetaType::fromType<double>()), u"0.00", u""},
    });
}

TEST(VbFormat, DateMasks)
{
    // Letter case does not matter, except that AM/PM is printed in the mask's own case. The pair
    // mm means the month unless it follows the hours: "hh:MM" gives 09:05 and "yyyy-mm" gives
    // 2024-03; nn is the minutes anywhere. Weekdays count from Sunday as 1, so Friday is 6. With
    // AM/PM the hours run to 12: 21:30 is 09:30 PM and 0:15 is 12:15 am. A plain number is taken
    // as a day serial, and a text that is no date is returned as it is.
    checkFormats({
        {friday, u"dd/mm/yyyy", u"15/03/2024"},
        {friday, u"dd/MM/yyyy", u"15/03/2024"},
        {friday, u"DD/MM/YYYY", u"15/03/2024"},
        {friday, u"yyyy-mm-dd", u"2024-03-15"},
        {friday, u"yyyy-MM-dd hh:mm:ss", u"2024-03-15 09:05:07"},
        {friday, u"yyyy-mm-dd hh:MM:ss", u"2024-03-15 09:05:07"},
        {friday, u"dd/mm/yyyy hh:MM:ss", u"15/03/2024 09:05:07"},
        {friday, u"HH:MM:SS", u"09:05:07"},
        {friday, u"hh:mm", u"09:05"},
        {friday, u"hh:nn", u"09:05"},
        {friday, u"Nn", u"05"},
        {friday, u"hh-mm", u"09-05"},
        {friday, u"dd/mm/yy", u"15/03/24"},
        {friday, u"yy-mm-dd", u"24-03-15"},
        {friday, u"mm/yyyy", u"03/2024"},
        {friday, u"yyyy-mm", u"2024-03"},
        {friday, u"yyyy-mmm", u"2024-mar"},
        {friday, u"yyyymmdd", u"20240315"},
        {friday, u"ddmmyyyy", u"15032024"},
        {friday, u"dd.MM.yyyy", u"15.03.2024"},
        {friday, u"yyyy/mm/dd", u"2024/03/15"},
        {friday, u"d/m/yyyy", u"15/3/2024"},
        {friday, u"h:n:s", u"9:5:7"},
        {friday, u"dddd", u"sexta-feira"},
        {friday, u"ddd", u"sex"},
        {friday, u"mmmm", u"março"},
        {friday, u"w q", u"6 1"},
        {friday, u"\"Dia\" dd", u"Dia 15"},
        {friday, u"Long Date", u"sexta-feira, 15 de março de 2024"},
        {QDateTime(QDate(2024, 3, 17), QTime(21, 30)), u"ddd dd hh:mm AM/PM", u"dom 17 09:30 PM"},
        {QDateTime(QDate(2024, 3, 16), QTime(0, 15)), u"dddd h:nn am/pm", u"sábado 12:15 am"},
        {QDate(2024, 3, 15), u"dd/mm/yyyy hh:mm", u"15/03/2024 00:00"},
        {QTime(14, 5, 9), u"hh:mm:ss", u"14:05:09"},
        {QString("15/03/2024"), u"yyyy-mm-dd", u"2024-03-15"},
        {QString("2024-03-15 10:20:30"), u"dd/mm/yyyy hh:mm:ss", u"15/03/2024 10:20:30"},
        {QString("abc"), u"dd/mm/yyyy", u"abc"},
        {45366.5, u"dd/mm/yyyy hh:mm", u"15/03/2024 12:00"},
    });
}

TEST(VbFormat, GeneralForm)
{
    // An empty mask gives the general form: 0.1 + 0.2, which is stored slightly above 0.3, prints
    // as 0,3, and a date without a time prints no hours, while a time prints its seconds even when
    // they are zero.
    checkFormats({
        {12.5, u"", u"12,5"},
        {-3, u"", u"-3"},
        {0.1 + 0.2, u"", u"0,3"},
        {QDate(2024, 3, 15), u"", u"15/03/2024"},
        {friday, u"", u"15/03/2024 09:05:07"},
        {QTime(9, 5), u"", u"09:05:00"},
        {QString("texto"), u"", u"texto"},
        {true, u"", u"Verdadeiro"},
    });
}

TEST(VbFormat, IntegerConversionsRoundHalfToEven)
{
    // Unlike Format, these round a half to the even neighbour: 2.5 gives 2 and 3.5 gives 4. True
    // is -1, as in Visual Basic, an empty variant is 0, and the dot in "1.000" separates
    // thousands. The range applies to the rounded value, so 32767.4 still fits.
    const struct {
        QVariant value;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {1.4, 1}, {1.6, 2},
        {QString("2,5"), 2}, {QString(" 12 "), 12}, {QString("1.000"), 1000}, {true, -1},
        {false, 0}, {QVariant(), 0}, {32767, 32767}, {32767.4, 32767}, {-32768, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(CLng(c.value), c.expected) << c.value.toString().toStdString();
    }
    EXPECT_EQ(CLng(100000), 100000);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The smallest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not give an int.
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
}

TEST(VbFormat, ConversionErrorsCarryVisualBasicMessages)
{
    // 32767.5 rounds to the even 32768, one past the largest value CInt can return, and -32768.6
    // rounds to -32769, one below the smallest.
    for (const QVariant& v : {QVariant(32767.5), QVariant(-32768.6), QVariant(40000), QVariant(QString("1e10"))}) {
        EXPECT_THROW(CInt(v), VbOverflow) << v.toString().toStdString();
    }
    EXPECT_THROW(CLng(2147483647.5), VbOverflow);
    EXPECT_THROW(CLng(1e300), VbOverflow);
    EXPECT_NO_THROW(CLng(40000));
    // An empty text is a type mismatch, although an empty variant converts to 0 in the test above.
    for (const char* text : {"abc", "", "12abc", "1,2,3"}) {
        EXPECT_THROW(CInt(QString(text)), VbTypeMismatch) << text;
        EXPECT_THROW(CDbl(QString(text)), VbTypeMismatch) << text;
    }
    // A null that carries a type is refused with its own error, while a variant without any type
    // counts as 0.
    EXPECT_THROW(CInt(QVariant(QMetaType::fromType<int>())), VbInvalidUseOfNull);
    const double infinite = std::numeric_limits<double>::infinity();
    // Values that are no finite number are reported as an overflow, so they never end up as text
    // in a report or an SQL statement.
    EXPECT_THROW(CInt(std::nan("")), VbOverflow);
    EXPECT_THROW(Format(infinite, "0.00"), VbOverflow);
    EXPECT_THROW(FormatNumberBR(std::nan(""), 2), VbOverflow);
    EXPECT_THROW(sqlNumber(-infinite, 2), VbOverflow);
    EXPECT_THROW(sqlNumber(infinite), VbOverflow);
    // The error is caught as a std::runtime_error to show that general handlers receive it, and
    // with the Visual Basic text.
    try {
        CInt(99999);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Overflow");
    }
}

TEST(VbFormat, CDblAndIsNumericReadBrazilianTexts)
{
    // The comma is the decimal mark and dots are dropped as thousands separators, so "12.5" reads
    // as 125, not as twelve and a half. Currency sign, &H prefix and exponent are accepted as
    // well.
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"1.234,56", 1234.56}, {"12,5", 12.5}, {"12.5", 125}, {" -3,5 ", -3.5}, {"+7", 7},
        {"R$ 1.000,00", 1000}, {"&HFF", 255}, {"1,5E3", 1500}, {",5", 0.5}, {"5,", 5}, {"0", 0},
    };
    for (const auto& n : numbers) {
        EXPECT_DOUBLE_EQ(CDbl(QString(n.text)), n.value) << n.text;
        // IsNumeric must agree with CDbl: whatever converts above has to be reported as a number
        // too.
        EXPECT_TRUE(IsNumeric(QString(n.text))) << n.text;
    }
    for (const char* text : {"", " ", "abc", "-", ",", "1,2,3", "12a", "1 2", "1e"})
        EXPECT_FALSE(IsNumeric(QString(text))) << text;
    EXPECT_TRUE(IsNumeric(5));
    EXPECT_TRUE(IsNumeric(2.5));
    // A date is not numeric, even though CDbl turns the same date into its serial, 45366.
    EXPECT_FALSE(IsNumeric(QDate(2024, 3, 15)));
    EXPECT_FALSE(IsNumeric(QVariant(QMetaType::fromType<int>())));
    EXPECT_DOUBLE_EQ(CDbl(QDate(2024, 3, 15)), 45366);
}

TEST(VbFormat, ValReadsTheLeadingNumber)
{
    // Val keeps to the dot as decimal mark and stops at the first character that cannot continue
    // the number: "12,5" gives 12 and "1.2.3" gives 1.2. Blanks between digits are skipped, so " 1
    // 2 3abc" is 123. Four hexadecimal digits are a signed 16-bit value, which makes &HFFFF -1,
    // while &H10000 is 65536. A text without a leading number gives 0 instead of an error.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 1 2 3abc", 123}, {"12,5", 12}, {"", 0}, {"12.5", 12.5}, {"1.2.3", 1.2}, {"-5", -5},
        {"  -  4 5", -45}, {"&HFF", 255}, {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15},
        {"1e3", 1000}, {"1d2", 100}, {"1e", 1}, {".5", 0.5}, {"abc", 0}, {"12abc", 12},
        {"\t7\n", 7}, {"0012", 12},
        // An exponent letter counts only after digits, in either case.
        {"1D2", 100}, {"1E-1", 0.1}, {"2d+1", 20}, {"D5", 0}, {"d1", 0}, {"e9", 0}, {"E1", 0}, {"-D5", 0},
        {".e5", 0}, {"+E2", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString(c.text)), c.value) << c.text;
    // The one input here that raises an error: the number is well formed but larger than a double
    // can hold.
    EXPECT_THROW(Val(QStringLiteral("1E400")), VbOverflow);
}

TEST(VbFormat, NumbersWrittenForPeopleAndForSql)
{
    EXPECT_EQ(FormatNumberBR(1234.5, 2), "1.234,50");
    EXPECT_EQ(FormatNumberBR(1234567, 0), "1.234.567");
    // Rounding goes away from zero here too, so -0.5 without decimals is -1, where CLng would give
    // 0.
    EXPECT_EQ(FormatNumberBR(-0.5, 0), "-1");
    EXPECT_EQ(FormatNumberBR(0.125, 2), "0,13");
    EXPECT_EQ(FormatNumberBR(1000, 3), "1.000,000");

    // For SQL the decimal mark is a dot and thousands are not separated. Without a count of
    // decimals the shortest tidy form is written; with one, the decimals are rounded and padded.
    EXPECT_EQ(sqlNumber(12.5), "12.5");
    EXPECT_EQ(sqlNumber(3), "3");
    EXPECT_EQ(sqlNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(sqlNumber(12.5, 2), "12.50");
    EXPECT_EQ(sqlNumber(-0.005, 2), "-0.01");
    EXPECT_EQ(sqlNumber(1234.5, 0), "1235");
    bool ok = false;
    EXPECT_EQ(sqlNumber(QString("12,5"), 2, &ok), "12.50");
    EXPECT_TRUE(ok);
    EXPECT_EQ(sqlNumber(QString("1.234,5"), 2), "1234.50");
    // An unreadable text still yields a well-formed number, 0.00. Only the flag tells it from a
    // real zero, so a caller that cares has to look at it.
    EXPECT_EQ(sqlNumber(QString("abc"), 2, &ok), "0.00");
    EXPECT_FALSE(ok);
    EXPECT_EQ(CStr(12.5), "12,5");
    EXPECT_EQ(CStr(-0.0), "0");
}

TEST(VbFormat, DateSerialsAndBrazilianDateTexts)
{
    // The whole part counts days from 30/12/1899 and the fraction is the part of the day, so noon
    // adds 0.5.
    EXPECT_DOUBLE_EQ(dateToSerial(QDateTime(QDate(2024, 3, 15), QTime(12, 0))), 45366.5);
    EXPECT_EQ(serialToDate(45366.5), QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    EXPECT_EQ(serialToDate(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Below zero the fraction still runs forward in the day: -1.5 is one day back, 29/12/1899, and
    // then half a day on, noon, not noon of the 28th.
    EXPECT_EQ(serialToDate(-1.5), QDateTime(QDate(1899, 12, 29), QTime(12, 0)));

    // Two-digit years split between the centuries: 24 is 2024, but 30 is 1930. A time alone falls
    // on day 0, 30/12/1899. An impossible day or hour makes the whole text invalid instead of
    // rolling over into the next month or day.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"15/03/2024", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
        {"5/3/24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"15/03/30", QDateTime(QDate(1930, 3, 15), QTime(0, 0))},
        {"15/03/2024 10:20", QDateTime(QDate(2024, 3, 15), QTime(10, 20))},
        {"2024-03-15 10:20:30", QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))},
        {"10:20:30", QDateTime(QDate(1899, 12, 30), QTime(10, 20, 30))},
        {"31/02/2024", QDateTime()},
        {"15/03/2024 25:00", QDateTime()},
        {"abc", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDateBR(c.text), c.expected) << c.text;
}

namespace {

// The conversion as it was first written: midnight of the day as a date and time, then the fraction's
// milliseconds added to it; reckoned in UTC, so that no time zone moves it. A serial too large for a
// count of days gave no day.
QDateTime asFirstWritten(double serial)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well. The bound keeps the later cast to a 64-bit integer in range.
    if (!(std::fabs(serial) < 9e18))
        return QDateTime();
    const double days = std::trunc(serial);
    // The fraction is taken without its sign, so -1.5 becomes day -1 plus 43200000 milliseconds. A
    // fraction just below a whole day can round to 86400000, and adding that carries over to the
    // next day.
    const qint64 msecs = qint64(std::llround(std::fabs(serial - days) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

// Serials over the whole calendar and past it: every few days with fractions that round to every
// kind of millisecond, a random spread, and the edges (the day 0, before it, the 1900 system's
// 29/02/1900 that never was, the last day a workbook holds, fractions a hair below a whole day).
QList<double> serialsToCompare()
{
    // The three smallest fractions lie around half a millisecond: 0.0000000058 of a day is 0.501
    // ms and rounds up to 1, while 0.0000000057 is 0.492 ms and rounds to 0.
    const double fractions[] = {0, 0.5, 0.25, 0.999, 1.0 / 3, 0.9999999999, 0.99999999999999, 0.00000000578,
                                0.0000000058, 0.0000000057, 0.123456789, 0.7071067811865};
    QList<double> serials;
    qsizetype f = 0;
    // The fraction is pushed away from zero on negative days, so that the whole part remains the
    // day meant. The fractions are used in turn, each day getting the next one.
    for (qint64 day = -800000; day <= 3100000; day += 61, ++f)
        serials << day + (day < 0 ? -1 : 1) * fractions[f % std::size(fractions)];
    // The seed is fixed, so a serial that fails comes up again in the next run.
    std::mt19937_64 draw(20240315);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i)
        serials << spread(draw);
    const double max = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
    // 2958465 is 31/12/9999, so the values around 2958466 test the upper limit; -693593 is
    // 1/1/0001, and the serial after it goes before year 1. The largest ones exceed any count of
    // days and should give no date.
    serials << 0.0 << -0.0 << 0.5 << -0.5 << -1.5 << 1 << -1 << 59 << 60 << 60.5 << 61 << 0.9999999999
            << -0.9999999999 << 1e-300 << -1e-300 << std::numeric_limits<double>::denorm_min() << 2958465.99999999
            << 2958465.999999999 << 2958466 << -693593 << -693594.5 << 1e9 << -1e9 << 1e11 << -1e11 << 7.8e11
            << -7.8e11 << 999999999999.5 << 1e12 << -1e12 << 1e15 << 9.3e18 << 1e300 << -1e300 << max << -max << inf
            << -inf << std::nan("");
    return serials;
}

} // namespace

// A serial's day and time are calendar arithmetic: the same as the conversion through a date and
// time gave, for every serial, and what a store's workbook reader makes of a number cell in either
// date system, of each kind.
TEST(VbFormatSerials, DayAndTimeAreTheSameAsThroughADateAndTime)
{
    for (const double serial : serialsToCompare()) {
        const QDateTime expected = asFirstWritten(serial);
        const QDateTime moment = serialToDate(serial);
        const SerialDay day = serialDay(serial);
        // Validity is compared first, for each serial. Date and time are compared only where the
        // reference has a day, so serialDay is not checked for the others.
        ASSERT_EQ(moment.isValid(), expected.isValid()) << serial;
        if (expected.isValid()) {
            ASSERT_EQ(moment.date(), expected.date()) << serial;
            ASSERT_EQ(moment.time(), expected.time()) << serial;
            ASSERT_EQ(day.date, expected.date()) << serial;
            ASSERT_EQ(day.time, expected.time()) << serial;
        }
    }
    // The 1904 system counts from 1/1/1904, which is serial 1462 in the other system; adding it
    // lets one reference serve both.
    constexpr double k1904 = 1462, kDaysEnd = 2958466;
    for (const double serial : serialsToCompare()) {
        for (const bool dates1904 : {false, true}) {
            const double days = dates1904 ? serial + k1904 : serial;
            const QDateTime expected = asFirstWritten(days);
            // The range is tested after the shift, so -0.5 is no day in the 1900 system but is
            // 1461.5, a valid one, in the 1904 system. NaN fails both comparisons and counts as no
            // day.
            const bool aDay = days >= 0 && days < kDaysEnd;
            for (const CellDateKind kind : {CellDateKind::None, CellDateKind::Date, CellDateKind::DateTime, CellDateKind::Time}) {
                const QVariant value = numberCellValue(serial, kind, dates1904);
                // The plain number is the expected value unless the kind asks for a date or time
                // and the serial lies in range.
                QVariant wanted = serial;
                if (aDay && kind == CellDateKind::Date)
                    wanted = expected.date();
                else if (aDay && kind == CellDateKind::DateTime)
                    wanted = QDateTime(expected.date(), expected.time());
                else if (aDay && kind == CellDateKind::Time)
                    wanted = expected.time();
                // A value left as a number must be the cell's own serial, without the 1462 days
                // added.
                if (kind == CellDateKind::None || !aDay) // NaN is no number equal to itself
                    ASSERT_TRUE(value.typeId() == QMetaType::Double
                                && (value.toDouble() == serial || (std::isnan(serial) && std::isnan(value.toDouble()))))
                        << serial;
                else
                    ASSERT_EQ(value, wanted) << serial << " " << int(kind) << " " << dates1904;
            }
        }
    }
}

// A machine whose zone moved its clocks (Brazil kept summer time until 2019) reads a serial as the
// day and hour it names: 4/11/2018 began at 01:00 in São Paulo, yet noon of that day is noon.
TEST(VbFormatSerials, NoTimeZoneMovesADay)
{
    const QByteArray zone = qgetenv("TZ");
    // Reading an unset variable gives the same empty text as an empty one, so whether it existed
    // is kept apart in order to restore it exactly.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library keeps the zone it has read, so it must be told to read TZ again after each
    // change.
    tzset();
    // 43408 is 4/11/2018, a day without a midnight in this zone. Counting twelve hours on from its
    // first moment would end at 13:00 instead of 12:00.
    const QDateTime noon = serialToDate(43408.5);
    const QDateTime noonCell = numberCellValue(43408.5, CellDateKind::DateTime, false).toDateTime();
    // The fraction .75 is 18:00; a cell of kind Date drops it and keeps only the day.
    const QVariant day = numberCellValue(43408.75, CellDateKind::Date, false);
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    // The zone is back in place before the first check, so a failing check cannot leave later
    // tests running in São Paulo's time.
    tzset();
    for (const QDateTime& moment : {noon, noonCell}) {
        EXPECT_TRUE(moment.isValid());
        EXPECT_EQ(moment.date(), QDate(2018, 11, 4));
        EXPECT_EQ(moment.time(), QTime(12, 0));
    }
    EXPECT_EQ(day, QVariant(QDate(2018, 11, 4)));
}
