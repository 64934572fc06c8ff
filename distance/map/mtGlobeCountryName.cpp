/*
 * Turns a tab-separated text table into map labels. Switching the names on reads the whole table,
 * checks it row by row and hands the rows to the shared label code; switching them off only clears
 * the layers. One bad row rejects the whole table, so a partly read list is never shown.
 */
#include "mtGlobeCountryName.h"

#include "AtlasSysUtils.h"
#include "mtGlobe.h"
#include "mtSystemInfo.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace {

// The level count given here is also the upper bound that ParseRow accepts.
const TmtNameLabelLayers CountryLayers{QStringLiteral("CountryNameText"), 10, 12, fsBold | fsItalic, 0x00008D};

// Fills ARow as it goes, so after a false result its contents must not be used. "3, France, 46.5,
// 2.5" with tabs between the fields passes; level 11 or latitude 91 fails.
bool ParseRow(const QString &ALine, TmtNameLabel &ARow)
{
    const QStringList fields = ALine.split(QLatin1Char('\t'));
    if (fields.size() != 4 || fields[1].trimmed().isEmpty())
        return false;
    bool levelOk = false, latitudeOk = false, longitudeOk = false;
    ARow.Level = fields[0].toInt(&levelOk);
    ARow.Name = fields[1];
    ARow.Latitude = fields[2].toDouble(&latitudeOk);
    ARow.Longitude = fields[3].toDouble(&longitudeOk);
    // A NaN coordinate fails these comparisons too, so it cannot reach the map.
    return levelOk && latitudeOk && longitudeOk && ARow.Level >= 1 && ARow.Level <= CountryLayers.Levels
           && std::abs(ARow.Latitude) <= 90.0 && std::abs(ARow.Longitude) <= 180.0;
}

} // namespace

TmtGlobeCountryName::TmtGlobeCountryName(TmtGlobe &AOwner)
    : FGlobeModel(AOwner), FTableFile(TmtSystemInfo::GetExePath() + QStringLiteral("layers/CountryNames.txt"))
{}

std::vector<TmtNameLabel> TmtGlobeCountryName::ReadTable(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EAtlasException(
            QStringLiteral("Cannot read the country names %1: %2").arg(AFileName, file.errorString()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    std::vector<TmtNameLabel> rows;
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine();
        // Empty lines are skipped but still counted, so the number in the message matches the line
        // in an editor. A line of blanks is not empty and counts as a fault.
        if (text.isEmpty())
            continue;
        TmtNameLabel row;
        if (!ParseRow(text, row))
            throw EAtlasException(
                QStringLiteral("%1 line %2: expected level, name, latitude and longitude").arg(AFileName).arg(line));
        rows.push_back(row);
    }
    return rows;
}

void TmtGlobeCountryName::SetVisible(bool AValue)
{
    FVisible = AValue;
    // The table is read afresh each time, so a file set with SetTableFile takes effect at the next
    // switch-on. Reading finishes before ShowNameLabels starts, so a failure leaves the labels on
    // the map as they were.
    if (AValue)
        ShowNameLabels(FGlobeModel, CountryLayers, ReadTable(FTableFile));
    else
        ClearNameLabels(FGlobeModel, CountryLayers);
}
