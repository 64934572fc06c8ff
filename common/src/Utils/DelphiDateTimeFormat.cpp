/*
 * Writes a date-time by walking a pattern in groups, each a run of one repeated character. Quoted
 * text is copied outright; for other groups the character becomes an upper-case token, and a
 * switch writes the matching field or copies the group. The pattern is checked only as it is read,
 * so an unsupported specifier throws after part of the text is built, and that part is lost.
 */
#include "DelphiDateTimeFormat.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace delphi {

namespace {

// ADigits is a minimum width: 7 with 2 digits gives "07", while 12 with 1 digit stays "12".
QString Number(int AValue, int ADigits)
{
    return QStringLiteral("%1").arg(AValue, ADigits, 10, QLatin1Char('0'));
}

[[noreturn]] void Unsupported(const QString &ASpecifier, const QString &AFormat)
{
    throw std::invalid_argument(QStringLiteral("unsupported date-time format specifier \"%1\" in \"%2\"")
                                    .arg(ASpecifier, AFormat)
                                    .toStdString());
}

bool StartsAmPm(const QString &AFormat, qsizetype AAt)
{
    const QStringView rest = QStringView(AFormat).mid(AAt);
    for (const auto marker : {QLatin1StringView("am/pm"), QLatin1StringView("a/p"), QLatin1StringView("ampm")})
        if (rest.startsWith(marker, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString FormatDateTime(const QString &AFormat, TDateTime AValue)
{
    const QDateTime moment = ToQDateTimeUtc(AValue);
    const QDate date = moment.date();
    const QTime time = moment.time();

    QString result;
    // An "m" right after an hour means minutes; only letters move this on,
    // so "hh:mm" is hours and minutes while "yyyy/mm" is year and month.
    char lastLetter = ' ';
    qsizetype at = 0;
    while (at < AFormat.size()) {
        const QChar starter = AFormat.at(at);
        if (starter == QLatin1Char('\'') || starter == QLatin1Char('"')) {
            // A quote that is never closed takes the rest of the pattern. Quoted text leaves
            // lastLetter alone, so in "hh'h'mm" the "mm" still means minutes.
            const qsizetype close = AFormat.indexOf(starter, at + 1);
            const qsizetype end = close < 0 ? AFormat.size() : close;
            result += AFormat.mid(at + 1, end - at - 1);
            at = close < 0 ? end : end + 1;
            continue;
        }

        qsizetype count = 1;
        // Compares the exact character, so "yyyy" is one group of four but "yyYY" is two groups,
        // each a two-digit year.
        while (at + count < AFormat.size() && AFormat.at(at + count) == starter)
            ++count;
        const QString group = AFormat.mid(at, count);

        const char16_t upper = starter.toUpper().unicode();
        char token = upper < 128 ? static_cast<char>(upper) : '\0';
        if (token >= 'A' && token <= 'Z') {
            // The token becomes N before it is stored, so a second "mm" after "hh:mm" is the month
            // again.
            if (token == 'M' && lastLetter == 'H')
                token = 'N';
            lastLetter = token;
        }

        switch (token) {
        case 'Y':
            result += count <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
            break;
        case 'M':
            if (count > 2)
                Unsupported(group, AFormat);
            result += Number(date.month(), static_cast<int>(count));
            break;
        case 'D':
            if (count > 2)
                Unsupported(group, AFormat);
            result += Number(date.day(), static_cast<int>(count));
            break;
        case 'H':
            result += Number(time.hour(), count > 1 ? 2 : 1);
            break;
        case 'N':
            result += Number(time.minute(), count > 1 ? 2 : 1);
            break;
        case 'S':
            result += Number(time.second(), count > 1 ? 2 : 1);
            break;
        case 'Z':
            // Seven milliseconds give "7" for "z" and "007" for "zzz"; longer runs add no more
            // zeros.
            result += Number(time.msec(), static_cast<int>(std::min<qsizetype>(count, 3)));
            break;
        case 'A':
            if (StartsAmPm(AFormat, at))
                Unsupported(QStringLiteral("am/pm"), AFormat);
            result += group;
            break;
        case 'C':
        case 'T':
        case 'E':
        case 'G':
            // Throws, so control does not fall into the default case.
            Unsupported(group, AFormat);
        default:
            // "/" and ":" stand for the separators, which are "/" and ":" here.
            result += group;
            break;
        }
        at += count;
    }
    return result;
}

} // namespace delphi
