// Pictures of the entry dialogs as a user sees them, for a reviewer to look
// at: the Coordinates dialog on its three pages, the departure calendar, the
// ECA options, the passing-point list and the Find Port dialog.

#include "InstalledPorts.h"
#include "TemporaryHome.h"

#include "FindPortForm.h"
#include "SetCoordinatesForm.h"
#include "mtCoordinateEdit.h"
#include "mtSECAOptions.h"
#include "vyCalendarDialog.h"
#include "vyPassingPointDialog.h"
#include "vyViewUtils.h"

#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens each entry dialog with sample values, waits until its window is exposed and writes a grab
// of it as a PNG into the screenshot folder. The test judges no pixels: it fails when a window
// does not appear, a file cannot be saved or the port search finds nothing. A failed wait inside
// the helper ends just that one picture, and the test goes on to the next dialog.
void SavePicture(QWidget &AWidget, const QString &AName)
{
    AWidget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWidget));
    const QDir folder(QStringLiteral(DISTANCE_SCREENSHOT_DIR));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(
        AWidget.grab().save(folder.filePath(QStringLiteral("porttable-entry-") + AName + QStringLiteral(".png"))))
        << AName.toStdString();
}

} // namespace

TEST(PorttableEntryPictures, TheEntryDialogs)
{
    const TemporaryHome home;
    TSetCoordinatesForm coordinates;
    coordinates.SetLatitude(35.504166);
    coordinates.SetLongitude(139.758333);
    coordinates.SetTimeZone(9);
    // One dialog serves the three pages, so each picture shows the same position in another
    // notation: 35.504166 degrees is about 35°30′15″, and 139.758333 is about 139°45′30″.
    for (const auto &[page, name] : {std::pair{etDMS, "coordinates-dms"}, std::pair{etDM, "coordinates-dm"},
                                     std::pair{etDecimal, "coordinates-decimal"}}) {
        coordinates.CoordinateEdit().SetEditorType(page);
        SavePicture(coordinates, QString::fromLatin1(name));
    }

    TvyCalendarDialog calendar;
    calendar.Prepare(0, 0, 9.0, TvyViewUtils::EncodeUtc(2024, 3, 31, 22, 0, 0, 0, 0.0), QStringLiteral("Departure"));
    SavePicture(calendar, QStringLiteral("calendar"));

    TSECAOptionsForm seca;
    seca.setWindowTitle(QStringLiteral("ECA Options - Rotterdam"));
    seca.SelectOption(mtesoInSECA);
    SavePicture(seca, QStringLiteral("eca-options"));

    TvyPassingPointDialog passing;
    passing.Prepare(
        {QStringLiteral("Dover Strait (RP)"), QStringLiteral("Ushant (RP)"), QStringLiteral("Gibraltar (RP)")},
        QStringLiteral("Rotterdam (NL)\nGenoa (IT)"));
    SavePicture(passing, QStringLiteral("passing-points"));

    TFindPortForm find(nullptr, &InstalledPorts());
    find.show();
    find.PortNameEdit().setFocus();
    QTest::keyClicks(&find.PortNameEdit(), QStringLiteral("port"));
    // The results may arrive after the last key, so the test polls for up to three seconds. On a
    // timeout the macro leaves the test, and no picture of an empty list is saved.
    QTRY_VERIFY_WITH_TIMEOUT(find.PortList().topLevelItemCount() > 0, 3000);
    SavePicture(find, QStringLiteral("find-port"));
}
