#pragma once

// Named looks for the application's windows, in place of a skin engine: a
// look is a palette and a style sheet, read from skin data compiled into the
// program, and applied to the whole application with the toolkit's own
// (not the desktop's native) style underneath, so that every platform shows
// the same colours. Programs register their looks by name with the one
// painters manager of the process and select one by that name.
//
// A look says what it can through its palette, tooltips and progress bars
// included, and leaves its style sheet empty where it can: while the
// application has a style sheet the toolkit no longer hands a window's font
// down to the widgets in it, and a window laid out for its own font (the
// main window's 8-point Tahoma) is drawn in the wider default one.

#include <QPalette>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QApplication;

namespace plat {

class LookAndFeelPainter
{
public:
    // Reads the skin data "<AResourceFolder>/<ASkinName in capitals>.json":
    // {"Palette": {"<colour role>": "#rrggbb", ...}, "StyleSheet": "..."}.
    // Missing or damaged data raises std::runtime_error naming the skin.
    LookAndFeelPainter(const QString &ASkinName, const QString &AResourceFolder);
    virtual ~LookAndFeelPainter();
    LookAndFeelPainter(const LookAndFeelPainter &) = delete;
    LookAndFeelPainter &operator=(const LookAndFeelPainter &) = delete;

    // The name under which the painter is registered and selected.
    virtual QString LookAndFeelName() const = 0;

    const QPalette &Palette() const { return FPalette; }
    const QString &StyleSheet() const { return FStyleSheet; }

private:
    QPalette FPalette;
    QString FStyleSheet;
};

class LookAndFeelPainters
{
public:
    static LookAndFeelPainters &Instance();

    // The looks can be shown only by a widget application; without one the
    // caller registers nothing and tells nobody.
    static bool Available();

    // Takes the painter over; one registered under the same name goes.
    void Register(std::unique_ptr<LookAndFeelPainter> APainter);
    // Nothing for a name that is not registered.
    void Unregister(const QString &AName);
    // Nil for a name that is not registered.
    const LookAndFeelPainter *Painter(const QString &AName) const;
    QStringList Names() const;

private:
    LookAndFeelPainters() = default;

    std::map<QString, std::unique_ptr<LookAndFeelPainter>> FPainters;
};

// Gives the whole application the registered look of that name. False,
// changing nothing, for a name that is not registered.
bool ApplyLookAndFeel(QApplication &AApplication, const QString &AName);

} // namespace plat
