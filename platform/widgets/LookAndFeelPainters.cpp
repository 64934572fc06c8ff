/*
 * Loads looks from JSON skin files, keeps them by name and applies one to the whole application.
 * The LookAndFeelPainter constructor checks the file and turns it into a palette and a style
 * sheet, throwing through Damaged at the first error, so that no half-read painter exists. The
 * process-wide LookAndFeelPainters owns the registered painters, and ApplyLookAndFeel looks one up
 * there. Nothing here locks the map.
 */
#include "LookAndFeelPainters.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QStyleFactory>
#include <QToolTip>

#include <stdexcept>

namespace plat {

namespace {

// AWhat completes the sentence, as in: The skin data of "Dark" is missing. Since this never
// returns, callers go on without a check of their own.
[[noreturn]] void Damaged(const QString &ASkinName, const char *AWhat)
{
    throw std::runtime_error(
        QStringLiteral("The skin data of \"%1\" %2.").arg(ASkinName, QString::fromLatin1(AWhat)).toStdString());
}

QColor Colour(const QJsonObject &APalette, const char *ARole, const QString &ASkinName)
{
    // A missing role gives an empty string, which is no valid colour, so absent and malformed
    // values fail alike.
    const QColor colour = QColor::fromString(APalette.value(QLatin1String(ARole)).toString());
    if (!colour.isValid())
        Damaged(ASkinName, "lacks a colour for Window or Button");
    return colour;
}

// Window and Button give the whole palette, disabled colours included; the
// other roles named override the active and inactive colours.
QPalette ReadPalette(const QJsonObject &APalette, const QString &ASkinName)
{
    // Qt derives all the roles from these two colours, so this must come before the loop, whose
    // entries then override single roles.
    QPalette palette(Colour(APalette, "Button", ASkinName), Colour(APalette, "Window", ASkinName));
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (auto entry = APalette.begin(); entry != APalette.end(); ++entry) {
        bool known = false;
        // The key must be spelt exactly like the enumerator of QPalette::ColorRole, as in
        // "WindowText"; otherwise known stays false and the whole skin is refused.
        const int role = roles.keyToValue(entry.key().toLatin1().constData(), &known);
        const QColor colour = QColor::fromString(entry.value().toString());
        if (!known || !colour.isValid())
            Damaged(ASkinName, "names an unknown colour role or colour");
        // Disabled colours are left as derived: a "Text" of "#ffffff" turns active and inactive
        // text white, but not disabled text.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, static_cast<QPalette::ColorRole>(role), colour);
    }
    return palette;
}

} // namespace

LookAndFeelPainter::LookAndFeelPainter(const QString &ASkinName, const QString &AResourceFolder)
{
    // Only the file name is put in capitals, so "Dark" opens "DARK.json"; error messages keep the
    // name as given.
    QFile file(AResourceFolder + QLatin1Char('/') + ASkinName.toUpper() + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        Damaged(ASkinName, "is missing");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Damaged(ASkinName, "is not a JSON object");
    const QJsonObject data = document.object();
    // Both entries are required, but the style sheet may be an empty string.
    if (!data.value(QLatin1String("Palette")).isObject() || !data.value(QLatin1String("StyleSheet")).isString())
        Damaged(ASkinName, "lacks its palette or its style sheet");
    FPalette = ReadPalette(data.value(QLatin1String("Palette")).toObject(), ASkinName);
    FStyleSheet = data.value(QLatin1String("StyleSheet")).toString();
}

LookAndFeelPainter::~LookAndFeelPainter() = default;

LookAndFeelPainters &LookAndFeelPainters::Instance()
{
    static LookAndFeelPainters painters;
    return painters;
}

bool LookAndFeelPainters::Available()
{
    // Without an application object, or with one that has no widgets, the cast gives null and so
    // false.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void LookAndFeelPainters::Register(std::unique_ptr<LookAndFeelPainter> APainter)
{
    if (!APainter)
        return;
    const QString name = APainter->LookAndFeelName();
    // Assigning destroys a painter held under the same name, so pointers that Painter gave out for
    // it become invalid, as they do after Unregister.
    FPainters[name] = std::move(APainter);
}

void LookAndFeelPainters::Unregister(const QString &AName)
{
    FPainters.erase(AName);
}

const LookAndFeelPainter *LookAndFeelPainters::Painter(const QString &AName) const
{
    const auto found = FPainters.find(AName);
    return found == FPainters.end() ? nullptr : found->second.get();
}

QStringList LookAndFeelPainters::Names() const
{
    QStringList names;
    // The map is ordered by key, so the names come out sorted and not in the order of
    // registration.
    for (const auto &[name, painter] : FPainters)
        names << name;
    return names;
}

bool ApplyLookAndFeel(QApplication &AApplication, const QString &AName)
{
    // The lookup comes before any change, so an unknown name leaves the present look untouched.
    const LookAndFeelPainter *painter = LookAndFeelPainters::Instance().Painter(AName);
    if (!painter)
        return false;
    // The desktop's native style would draw over the palette with its own colours.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    AApplication.setPalette(painter->Palette());
    // Tooltips keep a palette of their own, from the desktop.
    QToolTip::setPalette(painter->Palette());
    // An empty style sheet is set as well, because that removes the one left by an earlier look.
    AApplication.setStyleSheet(painter->StyleSheet());
    return true;
}

} // namespace plat
