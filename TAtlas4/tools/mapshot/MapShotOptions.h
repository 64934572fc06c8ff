#pragma once

// The command line of mapshot, parsed into what the renderer needs.

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct TMapShotOptions
{
    QString Projection = QStringLiteral("flat");
    QSize Size{800, 400};
    std::optional<double> CenterLongitude;
    std::optional<double> CenterLatitude;
    // Nautical miles above the map; none fits the whole map.
    std::optional<double> Altitude;
    QString Out;
    QString Locate;
    // Map files drawn as layers, bottom first.
    QStringList Layers;
    bool Night = true;
    QDateTime Time = QDateTime::currentDateTimeUtc();
};

// Fills AOptions from the arguments (without the program name); on a bad
// argument returns false with the reason in AError.
bool ParseMapShotOptions(const QStringList &AArguments, TMapShotOptions &AOptions, QString &AError);
QString MapShotUsage();
