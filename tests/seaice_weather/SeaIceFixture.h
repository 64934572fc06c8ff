#pragma once

// The program's map with its working layers on the engine tests' flat map of
// one pixel a degree, and copies of the sample sea-ice chart that the build
// writes with ogr2ogr (two CT81 polygons, three CT18 polygons).

#include "../mtglobe/GlobeFixture.h"
#include "AtlasLayer.h"
#include "mtGlobeForDistanceLayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline constexpr int kSampleCT81Polygons = 2;
inline constexpr int kSampleCT18Polygons = 3;

class SeaIceFixture : public GlobeFixture
{
protected:
    SeaIceFixture() { Map.Properties().ForDistanceLayer().SetActive(true); }

    TmtIceLine &IceLine() { return Map.Properties().ForDistanceLayer().IceLine(); }

    // The chart file of one class with its table and index, copied into the
    // test's folder; returns the path of the copied shapefile.
    QString CopyChartFile(const QString &AClass)
    {
        const QDir chart(QStringLiteral(SEAICE_CHART_DIR));
        const QString base = QStringLiteral("iceline") + AClass;
        for (const QString &name : chart.entryList({base + QStringLiteral(".*")}, QDir::Files)) {
            QFile::remove(Folder.filePath(name));
            EXPECT_TRUE(QFile::copy(chart.filePath(name), Folder.filePath(name))) << name.toStdString();
        }
        return ChartPath(AClass);
    }
    QString ChartPath(const QString &AClass) const
    {
        return Folder.filePath(QStringLiteral("iceline%1.shp").arg(AClass));
    }

    void PointAtChart()
    {
        IceLine().SetFilePathForCT81(ChartPath(QStringLiteral("CT81")));
        IceLine().SetFilePathForCT18(ChartPath(QStringLiteral("CT18")));
    }

    // How many objects of "IceLine" use the named presenter.
    int PolygonsOf(const QString &APresenterName)
    {
        const std::int32_t id = Map.GetPresenter(APresenterName)->PresenterID();
        TAtlasObjectSource &objects = Map.GetLayer(QStringLiteral("IceLine"))->Objects();
        int count = 0;
        for (std::int32_t index = 0; index < objects.Count(); ++index)
            count += objects.GetObject(index).PresenterID() == id;
        return count;
    }
    std::int32_t ObjectCount(const QString &ALayer)
    {
        const TAtlasObjectSource *objects = Map.GetLayer(ALayer)->ObjectsIfAny();
        return objects ? objects->Count() : 0;
    }

    QTemporaryDir Folder;
};
