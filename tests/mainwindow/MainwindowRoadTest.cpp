// The road a user takes through the whole program on the local stand-in
// service: the window shows and opens the sign-in dialog by itself, the
// sample user types his id and password, three port names typed into the
// port table are chosen from the suggestion list, F9 asks the service and the
// table shows the distances. Real widgets throughout, moved by key strokes
// and clicks as a person moves them, with a picture at every step.

#include "MainwindowTestSupport.h"

#include "DMService.h"
#include "mtMsgBox.h"
#include "mtcxLabel.h"
#include "vyDistanceService.h"
#include "vyPortListBox.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()> &ACondition, int ATimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ACondition()) {
        if (clock.elapsed() > ATimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QWidget *VisibleWindow(const QString &AName)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == AName && window->isVisible())
            return window;
    return nullptr;
}

class MainwindowRoad : public MainwindowTest
{
public:
    // The stand-in as the run command starts it: it knows the sample ports.
    static void SetUpTestSuite()
    {
        StartStandin(StandinProcess::ServiceArguments()
                     << QStringLiteral("--ports") << QStringLiteral(DISTANCE_PORTS_SOURCES));
    }

protected:
    TvyPortTableGrid &Grid() const { return Form().PortTableFrame().Grid(); }
    QString CellText(int ARow, int AColumn) const
    {
        return Grid().model()->index(ARow, AColumn).data(Qt::DisplayRole).toString();
    }

    // The main window, with a dialog drawn over it where it shows; the name
    // says on which platform ("offscreen", or "xcb" under Xvfb).
    void Picture(const QString &AStep, QWidget *ADialog = nullptr) const
    {
        const QString name = QStringLiteral("mainwindow-road-%1-%2").arg(QGuiApplication::platformName(), AStep);
        QImage picture = Form().grab().toImage();
        if (ADialog != nullptr) {
            QPainter painter(&picture);
            painter.drawPixmap(Form().mapFromGlobal(ADialog->mapToGlobal(QPoint(0, 0))), ADialog->grab());
        }
        const QDir folder(QStringLiteral(SHELL_SCREENSHOT_DIR));
        QDir().mkpath(folder.path());
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png")), "PNG")) << name.toStdString();
    }

    // The sign-in dialog opens inside the step after the first show and runs
    // its own loop: the user's typing starts from the event loop. Any message
    // that opens on the way is written down and closed.
    void SignInWhenAsked(const QString &AUserID, const QString &APassword)
    {
        auto *user = new QTimer(&Form());
        user->setInterval(50);
        auto typed = std::make_shared<bool>(false);
        QObject::connect(user, &QTimer::timeout, user, [this, typed, AUserID, APassword] {
            if (TmtMsgBoxForm *box = OpenMsgBoxForm()) {
                FMessages << box->BodyText();
                box->reject();
            }
            QWidget *dialog = VisibleWindow(QStringLiteral("SignInForm"));
            if (dialog == nullptr || *typed)
                return;
            *typed = true;
            auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("edtUserID"));
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("edtPassword"));
            auto *button = dialog->findChild<QPushButton *>(QStringLiteral("btnSignIn"));
            ASSERT_TRUE(id && password && button);
            id->setFocus();
            id->selectAll();
            QTest::keyClicks(id, AUserID);
            password->setFocus();
            password->selectAll();
            QTest::keyClicks(password, APassword);
            Picture(QStringLiteral("1-sign-in"), dialog);
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        });
        user->start();
    }

    QStringList FMessages;

    QLineEdit *Editor(int ARow) const
    {
        return qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(ARow, cxgcPortName)));
    }

    // A click into the row's port name cell (a second click into the
    // focused cell opens its editor, else the first typed key does), the
    // typed text, Down as often as asked in the list that opens, then Enter.
    void ChoosePort(int ARow, const QString &ATyped, int ADown, const QString &AExpected, const QString &APicture)
    {
        const QRect cell = Grid().visualRect(Grid().model()->index(ARow, cxgcPortName));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 20, cell.center().y()));
        EXPECT_EQ(Grid().FocusedRow(), ARow) << "the click focuses the row";
        // A person types a moment later: a click into the focused cell has opened its editor by then.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QLineEdit *editor = Editor(ARow);
        QTest::keyClicks(editor != nullptr ? static_cast<QWidget *>(editor) : &Grid(), ATyped.left(1));
        editor = Editor(ARow);
        ASSERT_NE(editor, nullptr) << "typing opens the editor of row " << ARow;
        QTest::keyClicks(editor, ATyped.mid(1));
        auto *list = Form().findChild<TvyPortListBox *>();
        ASSERT_TRUE(list != nullptr && list->isVisible()) << "no list for " << ATyped.toStdString();
        for (int i = 0; i < ADown; ++i)
            QTest::keyClick(editor, Qt::Key_Down);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), AExpected);
        Picture(APicture);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(CellText(ARow, cxgcPortName).startsWith(AExpected)) << CellText(ARow, cxgcPortName).toStdString();
        EXPECT_EQ(Grid().FocusedRow(), ARow + 1) << "Enter moves on to the next row";
    }
};

} // namespace

TEST_F(MainwindowRoad, SignInFillThreeRowsAndGetTheDistances)
{
    StartWholeProgram();
    SignInWhenAsked(QStringLiteral("captain"), QStringLiteral("harbour"));
    Form().show();
    ASSERT_TRUE(WaitFor([this] { return Form().windowTitle().endsWith(QStringLiteral("[captain] Signed In")); }, 30000))
        << Form().windowTitle().toStdString();
    EXPECT_TRUE(Form().StatusLightGreen());
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Picture(QStringLiteral("2-signed-in"));

    ChoosePort(0, QStringLiteral("ROT"), 0, QStringLiteral("Rotterdam (NL)"), QStringLiteral("3-rot"));
    ChoosePort(1, QStringLiteral("SIN"), 1, QStringLiteral("Singapore (SG)"), QStringLiteral("4-sin"));
    ChoosePort(2, QStringLiteral("SHANG"), 0, QStringLiteral("Shanghai (CN)"), QStringLiteral("5-shang"));
    Picture(QStringLiteral("6-three-rows"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    TvyDistanceService &table = TvyDMService::Instance()->ActiveDistanceService();
    ASSERT_EQ(table.ResponseCode(), 100) << "F9 asks the service: " << table.ResponseMessage().toStdString();
    EXPECT_TRUE(Form().isEnabled()) << "the window is enabled again after the request";
    Picture(QStringLiteral("7-distances"));

    // Europe to the Far East through Suez, then up the China coast.
    const double toSingapore = table.PortItemArray()[1]->GetDistanceData().Distance;
    const double toShanghai = table.PortItemArray()[2]->GetDistanceData().Distance;
    EXPECT_GT(toSingapore, 7500.0);
    EXPECT_LT(toSingapore, 9500.0);
    EXPECT_GT(toShanghai, 1800.0);
    EXPECT_LT(toShanghai, 2600.0);
    EXPECT_NEAR(table.Total()->GetDistanceValue(), toSingapore + toShanghai, 1e-6);
    EXPECT_EQ(CellText(1, cxgcDistance), QLocale(QLocale::English).toString(qRound(toSingapore)));
    EXPECT_EQ(Form().PortTableFrame().Label(QStringLiteral("lbTotalDistanceBottom")).text(),
              QLocale(QLocale::English).toString(qRound(toSingapore + toShanghai)));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QStringLiteral(" | ")).toStdString();
    Form().hide();
}
