/*
 * Turns a file name into a reader that is already loaded. The extension picks the reader class,
 * the file name and the options that class takes are set next, and activation comes last for the
 * three kinds alike.
 */
#include "OpenGlobeFileReader.h"

#include "AtlasLYRMapper.h"
#include "AtlasMIFMapper.h"
#include "AtlasSHPMapper.h"

#include <QFileInfo>

std::unique_ptr<TAtlasFileReader> OpenGlobeFileReader(const QString &AFileName, TCustomAtlas4 &AParentGlobe,
                                                      std::int32_t ADivisor, std::int32_t ATitleColumn)
{
    const QFileInfo file(AFileName);
    if (!file.exists())
        return nullptr;
    // Only the part after the last dot counts: "coast.v2.shp" gives ".SHP".
    const QString extension = QLatin1Char('.') + file.suffix().toUpper();
    std::unique_ptr<TAtlasFileReader> reader;
    if (extension == QStringLiteral(".LYR")) {
        reader = std::make_unique<TAtlasLYRReader>(&AParentGlobe);
        reader->SetFileName(AFileName);
    } else if (extension == QStringLiteral(".SHP")) {
        auto shapes = std::make_unique<TAtlasSHPReader>(&AParentGlobe);
        shapes->SetFileName(AFileName);
        // A divisor of 0 or less leaves the reader's own divisors in force.
        if (ADivisor > 0) {
            shapes->SetLongXDivisor(ADivisor);
            shapes->SetLatYDivisor(ADivisor);
        }
        shapes->SetTitleColumn(ATitleColumn);
        reader = std::move(shapes);
    } else if (extension == QStringLiteral(".MIF")) {
        auto mapInfo = std::make_unique<TAtlasMIFReader>(&AParentGlobe);
        mapInfo->SetFileName(AFileName);
        mapInfo->SetTitleColumn(ATitleColumn);
        reader = std::move(mapInfo);
    } else {
        return nullptr;
    }
    // Activation reads the file, so name, divisors and title column must be set before it.
    reader->SetActive(true);
    return reader;
}
