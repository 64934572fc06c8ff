#include "vyNumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString FormatGrouped(double AValue, int ADecimals)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A value that rounds to zero has no sign: "-0.00" would read as a debt.
    const double scale = std::pow(10.0, ADecimals);
    const double rounded = std::round(AValue * scale) / scale;
    return english.toString(rounded == 0.0 ? 0.0 : rounded, 'f', ADecimals);
}

bool ParseEditorNumber(const QString &AText, double &AValue)
{
    QString text = AText.trimmed();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty())
        return false;
    // "," followed by groups of three digits, before any ".", separates thousands.
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (grouped.match(text).hasMatch())
        text.remove(QLatin1Char(','));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression plain(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plain.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    AValue = value;
    return true;
}
