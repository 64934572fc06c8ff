#pragma once

// What the route-file suites share: a calculated table of three ports and two
// legs, the option object ready to save, a folder for the files of a test and
// a record of the documents handed to the desktop.

#include "PorttableServiceSupport.h"
#include "WidgetTestSupport.h"
#include "mtNetworkOptions.h"

#include <QTemporaryDir>

class RoutefilesTest : public PorttableServiceTest
{
protected:
    RoutefilesTest();

    QString FilePath(const QString &AName) const { return FFolder.filePath(AName); }
    // Rotterdam, Hamburg, Felixstowe with two legs; the first leg passes the
    // Kiel Canal routing point as its second way point. Speed 13.5, rhumb
    // line with veer points every 200 miles, Suez blocked, Kiel allowed.
    std::unique_ptr<TvyDistanceService> RouteTable();
    static QString Deciphered(const QString &APath);
    static QString Utf8File(const QString &APath);
    // The text of a "WPData" block: Base64 of the records enciphered under
    // the way-point key, with the bare line feeds some producers write.
    static QString WPDataText(const QByteArray &ARecords);
    static QByteArray WayPointRecord(std::int32_t AID, double ALongitude, double ALatitude);
    // A plain route file with the given Body.
    static QString PlainRoute(const QString &ABody);

    TmtNetworkOptions FNetworkOptions;
    QTemporaryDir FFolder;
    OpenedUrls FOpened{QStringLiteral("file")};
};
