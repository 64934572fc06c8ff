/*
 * Keeps a process-wide table of glyph paths by font name; all three public functions fold the name
 * through FontKey and so agree on the key.
 */
#include "AtlasSymbolGlyphs.h"

namespace {

// The stand-in for the system's font registration, which is process-wide too.
std::map<QString, TAtlasSymbolGlyphs> &RegisteredFonts()
{
    static std::map<QString, TAtlasSymbolGlyphs> fonts;
    return fonts;
}

QString FontKey(const QString &AFontName)
{
    return AFontName.trimmed().toCaseFolded();
}

} // namespace

void RegisterAtlasSymbolGlyphs(const QString &AFontName, const TAtlasSymbolGlyphs &AGlyphs)
{
    RegisteredFonts()[FontKey(AFontName)] = AGlyphs;
}

void UnregisterAtlasSymbolGlyphs(const QString &AFontName)
{
    RegisteredFonts().erase(FontKey(AFontName));
}

// The pointer leads into the table: registering other fonts leaves it valid, registering or
// removing its own font does not.
const QPainterPath *AtlasSymbolGlyph(const QString &AFontName, std::int16_t ASymbolIndex)
{
    const auto font = RegisteredFonts().find(FontKey(AFontName));
    if (font == RegisteredFonts().end())
        return nullptr;
    const auto glyph = font->second.find(ASymbolIndex);
    return glyph == font->second.end() ? nullptr : &glyph->second;
}
