// The map's option objects: their values after construction, and pictures
// that each map keeps as its own copies.

#include "mtGlobe.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MtglobeOptions, ValuesAfterConstruction)
{
    TmtGlobe globe;
    const TmtGlobeProperties &properties = globe.Properties();
    EXPECT_FALSE(properties.DistanceOptions().CanAddDeleteWaypoint);
    EXPECT_FALSE(properties.DistanceOptions().CanChangeRoutingPoint);
    EXPECT_FALSE(properties.NavigationOptions().Rhumbline);
    EXPECT_EQ(properties.NavigationOptions().VeerPointInterval, 0);
    const TmtGlobeSHWOptions &shw = properties.SHWOptions();
    EXPECT_TRUE(shw.VoyageArrow);
    EXPECT_TRUE(shw.SHWOneDayCircle);
    EXPECT_FALSE(shw.AnimateVoyage);
    EXPECT_EQ(shw.EditingIDForSHW, 0);
    EXPECT_EQ(shw.VoyageImageList(), nullptr);
    EXPECT_TRUE(shw.SHWImages().Anchor().isNull());
    EXPECT_TRUE(properties.TyphoonOptions().TyphoonImages().Right().isNull());
    // Compares addresses: the options must refer back to the very map that holds them.
    EXPECT_EQ(&shw.GlobeModel(), &globe);
}

TEST(MtglobeOptions, AssignedPictureIsTheMapsOwnCopy)
{
    TmtGlobe globe;
    TmtGlobeTyphoonImages &images = globe.Properties().TyphoonOptions().TyphoonImages();
    {
        // Kept on the heap so that it is gone after the block. A map that had stored a pointer to
        // it would then read freed memory.
        auto given = std::make_unique<QImage>(12, 12, QImage::Format_ARGB32);
        given->fill(Qt::red);
        images.SetRightPass(*given);
        // Repainting after the hand-over tells a copy from a reference. QImage shares its pixels
        // until one side writes, so this fill detaches the given picture and the kept one must
        // stay red.
        given->fill(Qt::blue);
    }
    ASSERT_EQ(images.RightPass().size(), QSize(12, 12));
    EXPECT_EQ(images.RightPass().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(images.Left().isNull()) << "other pictures stay empty";

    // A null QImage is the way to take a picture away again.
    images.SetRightPass(QImage());
    EXPECT_TRUE(images.RightPass().isNull()) << "an empty picture empties the kept one";
}
