#pragma once

// The program's four application skins, registered by name with the painters
// manager while the program runs: "mtSilverSkin" (the one the main window
// selects), "mtGreenSkin", "mtPinkSkin" and "mtRedSkin". Each skin's data is
// compiled into the program under the skin's name in capitals.

#include "LookAndFeelPainters.h"

#include <QString>

#include <array>

class TdxSkinmtSilverSkinPainter : public plat::LookAndFeelPainter
{
public:
    using plat::LookAndFeelPainter::LookAndFeelPainter;
    QString LookAndFeelName() const override { return QStringLiteral("mtSilverSkin"); }
};

class TdxSkinmtGreenSkinPainter : public plat::LookAndFeelPainter
{
public:
    using plat::LookAndFeelPainter::LookAndFeelPainter;
    QString LookAndFeelName() const override { return QStringLiteral("mtGreenSkin"); }
};

class TdxSkinmtPinkSkinPainter : public plat::LookAndFeelPainter
{
public:
    using plat::LookAndFeelPainter::LookAndFeelPainter;
    QString LookAndFeelName() const override { return QStringLiteral("mtPinkSkin"); }
};

class TdxSkinmtRedSkinPainter : public plat::LookAndFeelPainter
{
public:
    using plat::LookAndFeelPainter::LookAndFeelPainter;
    QString LookAndFeelName() const override { return QStringLiteral("mtRedSkin"); }
};

// In the order silver, green, pink, red.
inline const std::array<QString, 4> kSkinNames{QStringLiteral("mtSilverSkin"), QStringLiteral("mtGreenSkin"),
                                               QStringLiteral("mtPinkSkin"), QStringLiteral("mtRedSkin")};
// Where the program keeps its skin data.
inline const QString kSkinResourceFolder = QStringLiteral(":/skins");

// Registers the four skins in table order, and nothing without a widget
// application. Runs when the application starts.
void RegisterSkins();
// Unregisters the four names in table order. Runs when the application ends.
void UnregisterSkins();
// Gives the whole application the registered skin of that name; false,
// changing nothing, without a widget application or for another name.
bool SelectApplicationSkin(const QString &ASkinName);
