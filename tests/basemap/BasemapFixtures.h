#pragma once

// Small base-map shapefiles written by the tests: numbered squares along the
// equator, each titled in the table's first field, so that a test can pick a
// record by its number and see where it went.

#include "ShapefileFixtures.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Records 1..ACount: a one-degree square at longitude (n - 1) * AStep,
// latitude 0, titled "Land n"; coordinates multiplied by AScale as a file
// that the reader divides again would store them.
inline void WriteSquares(const QString &AShapeFile, int ACount, double AStep = 1.5, double AScale = 1.0)
{
    TShpFixture shapes;
    TDbfFixture table({{"NAME", 'C', 12}});
    for (int n = 1; n <= ACount; ++n) {
        const double west = (n - 1) * AStep * AScale;
        const double east = west + AScale;
        shapes.AddParts(5, {{{west, 0}, {west, AScale}, {east, AScale}, {east, 0}, {west, 0}}});
        table.AddRow({QStringLiteral("Land %1").arg(n).toLatin1()});
    }
    WriteBytes(AShapeFile, shapes.Bytes());
    QString table_name = AShapeFile;
    table_name.replace(QStringLiteral(".shp"), QStringLiteral(".dbf"));
    WriteBytes(table_name, table.Bytes());
}

// A folder of its own for the files of one test.
class TBaseMapFolder
{
public:
    QString File(const QString &AName) const { return FDir.filePath(AName); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};
