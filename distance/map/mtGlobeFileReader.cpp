/*
 * Chooses a reader class by file extension, sets it up and activates it before handing it over.
 * Settings are made on the concrete type first, since the divisors and title column are not set
 * through the common base pointer here.
 */
#include "mtGlobeFileReader.h"

#include "AtlasFileNames.h"
#include "AtlasLYRMapper.h"
#include "AtlasMIFMapper.h"
#include "AtlasSHPMapper.h"
#include "mtGlobe.h"

#include <QFileInfo>

std::unique_ptr<TAtlasObjectSource> OpenGlobeFileReader(const QString &FileName, TmtGlobe &ParentGlobe,
                                                        std::int32_t Divisor, std::int32_t TitleColumn)
{
    const QString local = FindFileIgnoringCase(FileName);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return nullptr;
    // Only the last suffix counts: "World.Shp" gives ".SHP", while a name without a suffix gives
    // "." and ends in nil.
    const QString extension = QLatin1Char('.') + QFileInfo(local).suffix().toUpper();
    std::unique_ptr<TAtlasFileReader> reader;
    if (extension == QLatin1String(".LYR")) {
        // This branch uses neither Divisor nor TitleColumn.
        reader = std::make_unique<TAtlasLYRReader>(&ParentGlobe);
        reader->SetFileName(local);
    } else if (extension == QLatin1String(".SHP")) {
        auto shapes = std::make_unique<TAtlasSHPReader>(&ParentGlobe);
        shapes->SetFileName(local);
        if (Divisor > 0) {
            shapes->SetLongXDivisor(Divisor);
            shapes->SetLatYDivisor(Divisor);
        }
        shapes->SetTitleColumn(TitleColumn);
        reader = std::move(shapes);
    } else if (extension == QLatin1String(".MIF")) {
        auto mif = std::make_unique<TAtlasMIFReader>(&ParentGlobe);
        mif->SetFileName(local);
        mif->SetTitleColumn(TitleColumn);
        reader = std::move(mif);
    } else {
        return nullptr;
    }
    // Activation comes last, when the file name and columns are set. If it throws, the unique_ptr
    // frees the reader.
    reader->SetActive(true);
    return reader;
}
