#pragma once

// A view map control in a window, showing the whole world flat at two pixels
// a degree, with the working layers on; the mouse reaches it through QTest.

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenter.h"
#include "AtlasProjection.h"
#include "krGlobe.h"
#include "mtGlobeCursors.h"
#include "mtGlobeForDistanceLayer.h"
#include "mtGlobeForDistancePointImage.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace mousetest {

inline QImage Picture(int ASize, Qt::GlobalColor AColor)
{
    QImage picture(ASize, ASize, QImage::Format_ARGB32);
    picture.fill(AColor);
    return picture;
}

inline _PTD_PORT Port(qint32 AID, qint32 AWPID, const char *AName, double ALon, double ALat)
{
    _PTD_PORT port;
    std::memset(&port, 0, sizeof port);
    port.ID = AID;
    port.WPID = AWPID;
    std::strncpy(port.Name, AName, sizeof port.Name);
    port.Priority = 1;
    port.Longitude = ALon;
    port.Latitude = ALat;
    return port;
}

class MouseMapFixture : public ::testing::Test
{
protected:
    MouseMapFixture() : FGlobe(new TkrGlobe(&FHost))
    {
        FHost.resize(720, 360);
        FGlobe->setGeometry(0, 0, 720, 360);
        FHost.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FHost));
        FGlobe->GlobeCanvas().SizeBMP(720, 360, FGlobe->GlobeCanvas().ScreenPixelsPerInch());
        FGlobe->Projection().SetProjectionClass(QStringLiteral("TCartesianPrj"));
        FGlobe->Projection().SetCenterXY(QPoint(360, 180));
        FGlobe->Projection().SetScaleFactor(0.0L);
        // Pictures large enough that a release a few pixels off still
        // lies on the object.
        TmtGlobeForDistancePointImage &images = FGlobe->Properties().ForDistanceLayer().PointImages();
        images.SetPort(Picture(16, Qt::blue));
        images.SetSECAPort(Picture(16, Qt::green));
        images.SetSelectedPort(Picture(16, Qt::red));
        images.SetWaypoint(Picture(12, Qt::white));
        images.SetRoutingPoint(Picture(12, Qt::yellow));
        images.SetSelectedRoutingPoint(Picture(12, Qt::yellow));
        FGlobe->Properties().ForDistanceLayer().SetActive(true);
        // The views show the way points of the route they draw.
        FGlobe->VisibleLayer(QStringLiteral("WayPoints"), true);
    }

    QPoint Where(double ALon, double ALat) const
    {
        QPoint at;
        EXPECT_TRUE(FGlobe->Projection().PointLLToXY(DDToPointLL(ALon, ALat), at));
        return at;
    }

    // A move with no button held moves the pointer itself.
    void Hover(QPoint AAt) { QTest::mouseMove(FGlobe, AAt); }
    void Press(QPoint AAt, Qt::MouseButton AButton = Qt::LeftButton, Qt::KeyboardModifiers AShift = {})
    {
        QTest::mousePress(FGlobe, AButton, AShift, AAt);
    }
    // While a button is held the move goes to the control as an event.
    void DragTo(QPoint AAt) { QTest::mouseMove(FGlobe, AAt); }
    void Release(QPoint AAt, Qt::MouseButton AButton = Qt::LeftButton)
    {
        QTest::mouseRelease(FGlobe, AButton, {}, AAt);
    }
    void Click(QPoint APress, QPoint ARelease)
    {
        Hover(APress);
        Press(APress);
        DragTo(ARelease);
        Release(ARelease);
    }

    TGeoDataObject &PortMark(_PTD_PORT &APort)
    {
        auto *mark = new TGeoDataObject(&FGlobe->GetLayer(QStringLiteral("Ports"))->Objects());
        mark->SetCentroid(DDToPointLL(APort.Longitude, APort.Latitude));
        const std::int32_t presenter = FGlobe->GetPresenterIDByPort(&APort);
        mark->SetPresenterID(presenter);
        mark->SetUserObject(&APort);
        // The altitude rules show the port class at a closer view.
        FGlobe->GetLayer(QStringLiteral("Ports"))->Presenters().ByID(presenter, false)->SetHidden(false);
        return *mark;
    }

    // Three unnamed way points along the equator, the middle one of
    // sequence 2, drawn once as the user sees them.
    void DrawRoute()
    {
        std::vector<_WAYPOINT> points(3);
        const double longitudes[] = {-40, 0, 40};
        for (int index = 0; index < 3; ++index) {
            points[index].ID = 100 + index;
            points[index].Seq = index + 1;
            points[index].Longitude = longitudes[index];
        }
        FGlobe->DrawLines(points, clRed, 2, false, false);
        FGlobe->repaint();
        QApplication::processEvents();
    }

    TAtlasObject &Object(const QString &ALayer, int AIndex) const
    {
        return FGlobe->GetLayer(ALayer)->Objects().GetObject(AIndex);
    }

    QString HintText() const
    {
        const TmtToolTips *hint = FGlobe->PortHint();
        if (!hint || !hint->isVisible())
            return QString();
        return hint->findChildren<QLabel *>().at(1)->text();
    }

    bool CursorIs(std::int32_t ANumber) const
    {
        const QCursor wanted = GlobeCursor(ANumber);
        const QCursor shown = FGlobe->cursor();
        return shown.shape() == wanted.shape() && shown.pixmap().cacheKey() == wanted.pixmap().cacheKey();
    }

    static TmtrGlobeFont FFont()
    {
        TmtrGlobeFont font;
        font.Name = QStringLiteral("Roboto");
        font.Size = 10;
        return font;
    }

    QWidget FHost;
    TkrGlobe *FGlobe;
};

} // namespace mousetest
