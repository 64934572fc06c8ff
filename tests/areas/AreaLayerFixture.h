/*
 * Gives an area test a fresh globe, a temporary folder and the helpers that lead from polygons to
 * map contents. A test builds records with Area, Square or Squares, lets Written turn them into a
 * file, hands the path to an overlay of Globe and reads the layers back by name. Debug messages
 * are collected from construction to destruction in a static list, because a Qt message handler is
 * a plain function with no object to write to.
 */
#pragma once

// A map control with area files of a test's own: polygons written as the
// installation writes them, the objects and labels the overlays put on the
// map read back, and the debugger texts the overlays write caught.

#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasPresenter.h"
#include "InstallationTestSupport.h"
#include "mtAreaFile.h"
#include "mtGlobe.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class AreaLayerFixture : public ::testing::Test
{
public:
    static TmtAreaRecord Area(qint32 AClassNo, std::vector<TGeoPoint> APoints)
    {
        TmtAreaRecord record;
        record.ClassNo = AClassNo;
        record.Title = QStringLiteral("Area");
        record.Polygon = std::move(APoints);
        return record;
    }
    // A small square, one degree a side, at the given south-west corner.
    static TmtAreaRecord Square(qint32 AClassNo, double ALongitude = 10.0, double ALatitude = 10.0)
    {
        return Area(AClassNo,
                    {TGeoPoint::Create(ALongitude, ALatitude), TGeoPoint::Create(ALongitude + 1, ALatitude),
                     TGeoPoint::Create(ALongitude + 1, ALatitude + 1), TGeoPoint::Create(ALongitude, ALatitude + 1)});
    }
    static std::vector<TmtAreaRecord> Squares(std::initializer_list<qint32> AClassNos)
    {
        std::vector<TmtAreaRecord> records;
        double longitude = 0.0;
        // The step is added before the use, so the squares start at longitudes 2, 4, 6 and so on,
        // with a gap of one degree between neighbours.
        for (const qint32 classNo : AClassNos)
            records.push_back(Square(classNo, longitude += 2.0));
        return records;
    }

protected:
    AreaLayerFixture()
    {
        // The list outlives a test, so it is emptied before the handler goes in; otherwise the
        // messages of an earlier test could satisfy a later check.
        Caught().clear();
        FPrevious = qInstallMessageHandler(&Catch);
    }
    ~AreaLayerFixture() override { qInstallMessageHandler(FPrevious); }

    QString Written(const QString &AName, const std::vector<TmtAreaRecord> &ARecords) const
    {
        const QString path = FFolder.filePath(AName);
        areafile::WriteFile(path, ARecords);
        return path;
    }

    TAtlasLayer &Layer(const QString &AName) const
    {
        TAtlasLayer *layer = Globe.GetLayer(AName);
        if (!layer)
            throw std::runtime_error("no layer " + AName.toStdString());
        return *layer;
    }
    std::int32_t ObjectCount(const QString &ALayer) const
    {
        // A layer may have no object store yet; that counts as zero objects, while a missing layer
        // still throws in Layer.
        const TAtlasObjectSource *objects = Layer(ALayer).ObjectsIfAny();
        return objects ? objects->Count() : 0;
    }
    TGeoDataObject &Object(const QString &ALayer, std::int32_t AIndex) const
    {
        // The cast to a reference throws std::bad_cast for an object of another kind, so the test
        // fails there.
        return dynamic_cast<TGeoDataObject &>(Layer(ALayer).Objects().GetObject(AIndex));
    }
    QStringList Titles(const QString &ALayer) const
    {
        QStringList titles;
        for (std::int32_t i = 0; i < ObjectCount(ALayer); ++i)
            titles << Object(ALayer, i).Title();
        return titles;
    }
    QStringList PresenterNames(const QString &ALayer) const
    {
        QStringList names;
        const TAtlasPresenterStore &presenters = Layer(ALayer).Presenters();
        for (std::int32_t i = 0; i < presenters.Count(); ++i)
            names << presenters.GetPresenter(i).Name();
        return names;
    }
    QStringList LayerNames() const
    {
        QStringList names;
        for (std::int32_t i = 0; i < Globe.Layers().Count(); ++i)
            names << Globe.Layers().GetLayer(i).Name();
        return names;
    }
    static QStringList &Caught()
    {
        static QStringList texts;
        return texts;
    }

    TmtGlobe Globe;
    QTemporaryDir FFolder;

private:
    static void Catch(QtMsgType AType, const QMessageLogContext &, const QString &AText)
    {
        // Messages of other types are dropped and not passed on to the previous handler.
        if (AType == QtDebugMsg)
            Caught() << AText;
    }

    QtMessageHandler FPrevious = nullptr;
};
