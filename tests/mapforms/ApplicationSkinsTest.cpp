// The program's four application skins: registered by name when the
// application starts, each a palette (and a style sheet, which the four
// leave empty) from its own skin data, selected by name for the whole
// application.

#include "../mtglobe/MapTestFixture.h"
#include "mtGlobeChangeRoutingPoint.h"
#include "mtSkin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

// Puts the application's look back as the other suites expect it.
class OverlaysSkins : public ::testing::Test
{
protected:
    // Runs after each test, even one that an ASSERT cut short, because the skins, palettes and
    // style sheet belong to the whole process. RegisterSkins is there because a test may end with
    // the skins unregistered; with the skins still in place it only replaces them.
    ~OverlaysSkins() override
    {
        qApp->setStyleSheet(QString());
        qApp->setPalette(QPalette());
        // QToolTip keeps a palette apart from the application's, so resetting the application's
        // alone would leave the hints in the last skin's colours.
        QToolTip::setPalette(QPalette());
        RegisterSkins();
    }

    // Looks each known name up in the shared painter list and returns those found, in the order of
    // kSkinNames rather than of registration. An empty result means none of the known skins is
    // registered; painters under other names go unnoticed here.
    static QStringList Registered()
    {
        QStringList names;
        for (const QString &name : kSkinNames)
            if (const plat::LookAndFeelPainter *painter = plat::LookAndFeelPainters::Instance().Painter(name)) {
                EXPECT_EQ(painter->LookAndFeelName(), name);
                names << name;
            }
        return names;
    }
};

// A painter that can be pointed at any folder: the inherited constructor takes a skin name and the
// folder holding its data, and throws when the data is refused.
class TTestPainter : public plat::LookAndFeelPainter
{
public:
    using plat::LookAndFeelPainter::LookAndFeelPainter;
    QString LookAndFeelName() const override { return QStringLiteral("test"); }
};

} // namespace

TEST_F(OverlaysSkins, TheFourAreRegisteredAtStartAndGoByName)
{
    const QStringList all{QStringLiteral("mtSilverSkin"), QStringLiteral("mtGreenSkin"), QStringLiteral("mtPinkSkin"),
                          QStringLiteral("mtRedSkin")};
    EXPECT_EQ(Registered(), all) << "the application's start registered them";
    // A set drops duplicates, so four entries prove four different highlight colours; two skins
    // sharing one would leave three.
    std::set<QRgb> highlights;
    for (const QString &name : all)
        highlights.insert(
            plat::LookAndFeelPainters::Instance().Painter(name)->Palette().color(QPalette::Highlight).rgb());
    EXPECT_EQ(highlights.size(), 4U) << "each skin has colours of its own";

    // Both calls are made twice to show that they can be repeated: the second UnregisterSkins
    // finds nothing to remove, and the second RegisterSkins must not add to the first.
    UnregisterSkins();
    EXPECT_TRUE(Registered().isEmpty());
    UnregisterSkins();
    RegisterSkins();
    RegisterSkins();
    EXPECT_EQ(Registered(), all);
    // Registered() asks by name and would not notice a painter listed twice, so the full count is
    // checked as well: 4, not 8.
    EXPECT_EQ(plat::LookAndFeelPainters::Instance().Names().size(), 4) << "registering again replaces";
}

TEST_F(OverlaysSkins, SelectingASkinColoursTheWholeApplication)
{
    // The main window selects the skin as it is being made.
    QWidget window;
    ASSERT_TRUE(SelectApplicationSkin(QStringLiteral("mtSilverSkin")));
    const plat::LookAndFeelPainter &silver =
        *plat::LookAndFeelPainters::Instance().Painter(QStringLiteral("mtSilverSkin"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xe6, 0xe8, 0xeb));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), silver.Palette().color(QPalette::Highlight));
    EXPECT_EQ(qApp->styleSheet(), silver.StyleSheet());
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xf7, 0xf8, 0xfa)) << "hints wear the skin";
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), silver.Palette().color(QPalette::ToolTipText));
    // A window laid out for its own font keeps it in the widgets inside.
    window.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    window.show();
    QApplication::processEvents();
    // Built apart and placed in the window afterwards, as the main window's panels are.
    auto *inside = new QWidget;
    // The label starts under a parent that is in no window, so it can take the 8 point font only
    // when that parent is moved into the window. Events are processed before the check so that
    // pending font and style changes have arrived.
    auto *label = new QLabel(QStringLiteral("Clear (F10)"), inside);
    inside->setParent(&window);
    inside->show();
    QApplication::processEvents();
    EXPECT_EQ(label->font().pointSize(), 8);
    EXPECT_EQ(label->font().family().toStdString(), "Liberation Sans");

    // The form needs a port file and a current point, or its list would be empty in the saved
    // picture.
    maptest::TTestPortFile ports({maptest::Record(0, 501, "Suez Canal (RP)", 0, 'R', 32.5, 30.0),
                                  maptest::Record(0, 502, "Cape of Good Hope (RP)", 0, 'R', 18.5, -34.4)});
    TAtlasChangeRoutingPointForm form(nullptr);
    form.SetPTDFile(&ports);
    form.SetCurrentRP(ports.GetPortByIndex(1));
    form.show();
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xe6, 0xe8, 0xeb)) << "a window shows the skin";
    // QPixmap::save does not create folders, so the path has to exist first.
    QDir().mkpath(QStringLiteral(DISTANCE_REVIEW_DIR));
    EXPECT_TRUE(form.grab().save(QStringLiteral(DISTANCE_REVIEW_DIR "/skin-silver.png")));

    ASSERT_TRUE(SelectApplicationSkin(QStringLiteral("mtRedSkin")));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xf0, 0xe2, 0xe0));
    // This name differs from a registered one only in its capitals. Both refused names come after
    // red was selected, so the unchanged red window colour shows that a refusal neither applies a
    // skin nor falls back to a default.
    EXPECT_FALSE(SelectApplicationSkin(QStringLiteral("mtsilverskin"))) << "names compare exactly";
    EXPECT_FALSE(SelectApplicationSkin(QStringLiteral("Office2013White")));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xf0, 0xe2, 0xe0))
        << "an unknown name changes nothing";
}

TEST_F(OverlaysSkins, SkinDataThatIsMissingOrDamagedIsRefusedByName)
{
    QTemporaryDir folder;
    // The file closes when the lambda returns, so its data is written out before a painter reads
    // it. An ASSERT in here leaves only the lambda, not the test.
    const auto write = [&folder](const char *AName, const QByteArray &AData) {
        QFile file(folder.filePath(QString::fromLatin1(AName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AData);
    };
    // The files carry the skin's name in capitals: the painter made below as "good" reads
    // GOOD.json.
    write("GOOD.json", R"({"Palette": {"Window": "#102030", "Button": "#405060", "Highlight": "#ff0000"},
                         "StyleSheet": "QToolTip { color: red; }"})");
    write("NOTJSON.json", "Window = #102030");
    // From here each file has one fault: no style sheet, no Button colour, a role that does not
    // exist, a text that is no colour. An empty style sheet is allowed, so NOBUTTON.json fails for
    // its palette alone.
    write("NOSHEET.json", R"({"Palette": {"Window": "#102030", "Button": "#405060"}})");
    write("NOBUTTON.json", R"({"Palette": {"Window": "#102030"}, "StyleSheet": ""})");
    write("BADROLE.json", R"({"Palette": {"Window": "#102030", "Button": "#405060", "Glow": "#ffffff"},
                            "StyleSheet": ""})");
    write("BADCOLOUR.json", R"({"Palette": {"Window": "#102030", "Button": "#405060", "Text": "blueish"},
                              "StyleSheet": ""})");

    const TTestPainter good(QStringLiteral("good"), folder.path());
    EXPECT_EQ(good.Palette().color(QPalette::Highlight), QColor(Qt::red));
    EXPECT_EQ(good.Palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(good.Palette().color(QPalette::Button), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(good.StyleSheet(), QStringLiteral("QToolTip { color: red; }"));
    // "missing" has no file at all; the other names match the faulty files above. The constructor
    // must throw a std::runtime_error whose message contains the name as it was passed, in small
    // letters; an exception of another type would escape the catch and fail the test.
    for (const char *name : {"missing", "notjson", "nosheet", "nobutton", "badrole", "badcolour"}) {
        try {
            TTestPainter painter(QString::fromLatin1(name), folder.path());
            ADD_FAILURE() << name << " was taken";
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromLatin1(name))) << error.what();
        }
    }
}
