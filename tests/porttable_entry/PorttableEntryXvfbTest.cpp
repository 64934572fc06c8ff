// "ROT" typed into the first row of a port table opens the suggestion list
// (the picture shows it under the cell); Enter fills the row and the focus
// moves on to the second row.

#include "PorttableEntryFixture.h"

#include "vyPortFieldController.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

class PorttableEntryXvfb : public PorttableEntryTable
{
protected:
    // The window as the screen shows it (real child windows included under a
    // window system), else as the widgets draw it.
    void SavePicture(const QString &AName)
    {
        const QDir folder(QStringLiteral(DISTANCE_SCREENSHOT_DIR));
        QDir().mkpath(folder.path());
        QPixmap picture;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            picture = FWindow.screen()->grabWindow(FWindow.winId());
        if (picture.isNull())
            picture = FWindow.grab();
        EXPECT_TRUE(picture.save(folder.filePath(AName), "PNG")) << AName.toStdString();
    }
};

} // namespace

TEST_F(PorttableEntryXvfb, RotInTheFirstRowOpensTheListAndEnterFillsTheRow)
{
    // Under a window system the keys reach the table only once its window
    // has the input focus, and the list window shows a moment later.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
    QLineEdit *editor = TypeInto(0, QStringLiteral("ROT"));
    ASSERT_NE(editor, nullptr);
    TvyPortListBox &list = FController->PortListBox();
    ASSERT_TRUE(QTest::qWaitFor([&list] { return list.isVisible(); }, 2000));
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Rotterdam (NL)"));
    const QPoint listTop = list.mapToGlobal(QPoint(0, 0));
    const QPoint editorBottom = editor->mapToGlobal(QPoint(0, editor->height()));
    EXPECT_EQ(listTop.y(), editorBottom.y()) << "the list hangs under the cell";
    QTest::qWait(100);
    SavePicture(QStringLiteral("porttable-entry-%1-rot-list.png").arg(QGuiApplication::platformName()));

    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(EntryName(0), QStringLiteral("Rotterdam"));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(Grid().FocusedRow(), 1);
    EXPECT_EQ(Grid().FocusedColumn(), cxgcPortName);
    QTest::qWait(100);
    SavePicture(QStringLiteral("porttable-entry-%1-rot-filled.png").arg(QGuiApplication::platformName()));
}
