/*
 * Registers the map's text fonts, a substitute for Arial and the symbol glyphs with the process.
 * Qt's font database needs the application object, so this must run after that is created.
 */
#include "mtGlobeFonts.h"

#include "AtlasSymbolGlyphs.h"
#include "mtGlobePointPictures.h"

#include <QFont>
#include <QFontDatabase>

namespace {

const QString RobotoFolder = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
const char *const RobotoFiles[] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf", "Roboto-Italic.ttf",
                                   "Roboto-BoldItalic.ttf"};

QStringList RegisterOnce()
{
    QStringList failed;
    for (const char *file : RobotoFiles) {
        const QString path = RobotoFolder + QString::fromLatin1(file);
        if (QFontDatabase::addApplicationFont(path) < 0)
            failed << path;
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    RegisterAtlasSymbolGlyphs(mtGlobePointPictures::SymbolFontName, mtGlobePointPictures::SymbolGlyphs());
    return failed;
}

} // namespace

QStringList RegisterMapFonts()
{
    // The static initialiser runs once, even with several threads calling; later calls return the
    // stored list without retrying failed files.
    static const QStringList failed = RegisterOnce();
    return failed;
}
