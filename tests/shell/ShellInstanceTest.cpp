// One instance per user: the copy-data code of a forwarded argument, and the
// program itself started twice, the second start handing its argument to
// the first and ending with code 0.

#include "TemporaryHome.h"
#include "WidgetTestSupport.h"

#include "CopyDataCodes.h"
#include "SingleInstance.h"
#include "vyRegUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A sanitised build starts slowly.
constexpr int kStartMs = 60000;

// Joins the text of the log files whose names begin with "vy". It reads them afresh on each call,
// so it can be polled while the program is still writing. A missing folder or a file that cannot
// be opened adds nothing, and the result may be empty.
QString LogText(const TemporaryHome &AHome)
{
    const QDir logs(AHome.DataHome() + QStringLiteral("/Halvex/Distance/Logs"));
    QString text;
    for (const QString &name : logs.entryList({QStringLiteral("vy*")}, QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Sleeps between tries instead of pumping events, because the awaited changes are made by another
// process and not by this thread. The condition is tested before the clock, so one that already
// holds succeeds whatever the time limit.
bool WaitFor(const std::function<bool()> &ACondition, int AMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!ACondition()) {
        if (clock.elapsed() > AMilliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Runs the program to its end and returns its exit code. A start that failed, ran out of time or
// crashed gives -1, which no normal exit yields on Unix, so a check for 0 covers all of these.
int RunSecondStart(const QStringList &AArguments)
{
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(DISTANCE_PROGRAM), AArguments);
    if (!second.waitForFinished(kStartMs)) {
        second.kill();
        // Waits for the killed process to be gone, so that the QProcess is not destroyed while its
        // program still runs.
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

} // namespace

TEST(ShellInstance, CopyDataCodeByEnding)
{
    // An empty code means that the argument is not forwarded. Only the last letters count and no
    // dot is needed, so "no-extension-rdml" passes as a route file, while case matters and
    // "Voyage.RDML" gives nothing.
    const std::vector<std::pair<QString, std::optional<std::uint32_t>>> cases = {
        {QStringLiteral("/home/u/Voyage.rdml"), CopyDataRouteFile},
        {QStringLiteral("/home/u/Voyage.rdmldrk"), CopyDataRouteFile},
        {QStringLiteral("/home/u/Voyage.rdmldfx"), CopyDataRouteFile},
        {QStringLiteral("/home/u/Voyage.rdmldfxb"), CopyDataRouteFile},
        {QStringLiteral("/home/u/Voyage.RDML"), std::nullopt},
        {QStringLiteral("/home/u/Voyage.Rdml"), std::nullopt},
        {QStringLiteral("/home/u/card.qxmd"), CopyDataQxmdFile},
        {QStringLiteral("/home/u/Session.hxsf"), CopyDataSessionFile},
        {QStringLiteral("/home/u/ports.ppl"), CopyDataPortListFile},
        {QStringLiteral("/home/u/ports.PPL"), std::nullopt},
        {QStringLiteral("/home/u/ports.plt"), std::nullopt},
        {QStringLiteral("no-extension-rdml"), CopyDataRouteFile},
        {QString(), std::nullopt},
    };
    for (const auto &[argument, code] : cases)
        EXPECT_EQ(CopyDataCodeOfFile(argument), code) << argument.toStdString();
}

TEST(ShellInstance, PayloadCarriesTheWholePath)
{
    const QString path = QStringLiteral("/data/") + QString(1500, QChar(u'\u00E9')) + QStringLiteral("/route.rdml");
    const QByteArray payload = CopyDataPayload(path);
    // The path has 6 + 1500 + 11 = 1517 characters, so the payload takes 1518 * 2 = 3036 bytes.
    // The accented letter is one UTF-16 unit but two bytes in UTF-8, so a payload in the wrong
    // encoding would have another size.
    EXPECT_EQ(payload.size(), (path.size() + 1) * 2) << "UTF-16 with its terminating zero, counted in bytes";
    EXPECT_EQ(payload.right(2), QByteArray(2, '\0'));
    EXPECT_EQ(CopyDataPath(payload), path);
    EXPECT_EQ(CopyDataPath(payload + CopyDataPayload(QStringLiteral("tail"))), path) << "up to the first zero";
    // Nine bytes hold four whole UTF-16 units and half of a fifth, with no terminating zero. The
    // odd byte is dropped and "/dat" remains.
    EXPECT_EQ(CopyDataPath(payload.left(9)), path.left(4)) << "never beyond the payload";
}

TEST(ShellInstance, LockClaims)
{
    const TemporaryHome home;
    plat::InstanceLock first(QStringLiteral("distance"));
    ASSERT_EQ(first.TryClaim(), plat::InstanceLock::Claim::First);
    plat::InstanceLock second(QStringLiteral("distance"));
    EXPECT_EQ(second.TryClaim(), plat::InstanceLock::Claim::AnotherInstance);
    // The refused lock object stays usable: once the first lets go, the same second object can
    // claim.
    first.Release();
    EXPECT_EQ(second.TryClaim(), plat::InstanceLock::Claim::First);
    // Holding the lock is not the same as listening. No InstanceServer runs in this test, so the
    // send has to report failure.
    EXPECT_FALSE(plat::SendInstanceMessage(kMainFormClass, MessageRestoreWindow, 500)) << "nobody listens";
}

TEST(ShellInstance, SecondStartHandsItsFileToTheFirst)
{
    const TemporaryHome home;
    // The log is this test's only view of what the first process received, so it is switched on
    // before that process starts.
    TvyRegUtils::SetBoolean(QStringLiteral("Log"), true, DistanceRegistryKey());
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(DISTANCE_PROGRAM), QStringList());
    ASSERT_TRUE(first.waitForStarted(kStartMs));
    const QString socket = plat::InstanceServer::SocketPath(kMainFormClass);
    // A started process is not yet a listening one. A second start made before the socket exists
    // would find nobody to take its argument.
    ASSERT_TRUE(WaitFor([&socket] { return QFileInfo::exists(socket); }, kStartMs))
        << "the first instance never listened";

    // Nothing creates these files; the test follows the text of the argument only. The long name
    // makes a path of 9 + 1500 + 12 = 1521 characters, which must arrive uncut.
    const QString route =
        QStringLiteral("/voyages/") + QString(1500, QLatin1Char('r')) + QStringLiteral("/Voyage.rdml");
    const QString upper = QStringLiteral("/voyages/Upper.RDML");
    const QString session = QStringLiteral("/voyages/Session.hxsf");
    EXPECT_EQ(RunSecondStart({upper}), 0);
    EXPECT_EQ(RunSecondStart({session}), 0);
    EXPECT_EQ(RunSecondStart({}), 0);
    // Sent last on purpose of order: once this path is in the log, the earlier starts have all
    // ended, so the absence of the upper-case path below means something.
    EXPECT_EQ(RunSecondStart({route}), 0);

    const QString received = QStringLiteral("CopyData [9024]: [%1]").arg(route);
    // Polled, because the second start may end before the first process has written its log line.
    EXPECT_TRUE(WaitFor([&home, &received] { return LogText(home).contains(received); }, 10000));
    const QString log = LogText(home);
    EXPECT_TRUE(log.contains(QStringLiteral("StartUp Distance")));
    EXPECT_TRUE(log.contains(QStringLiteral("Param[0]: [")));
    EXPECT_FALSE(log.contains(QStringLiteral("CopyData [9024]: [%1]").arg(upper)))
        << "an upper-case ending is not forwarded";
    EXPECT_TRUE(log.contains(QStringLiteral("Session file refused from [")))
        << "only named siblings hand over sessions";
    EXPECT_FALSE(log.contains(QStringLiteral("CopyData [11024]")));

    // A first instance that dies leaves its lock and socket behind: the next
    // start takes both over instead of counting as a second one.
    first.kill();
    // The operating system drops the lock only when the process is really gone, so the claim below
    // must wait for that.
    EXPECT_TRUE(first.waitForFinished(kStartMs));
    plat::InstanceLock next(QStringLiteral("distance"));
    EXPECT_EQ(next.TryClaim(), plat::InstanceLock::Claim::First);
    plat::InstanceServer server;
    // The socket file of the killed process still lies at this path. A plain bind to an existing
    // path fails, so Listen has to cope with the leftover.
    EXPECT_TRUE(server.Listen(kMainFormClass)) << server.ErrorString().toStdString();
}

TEST(ShellInstance, ProgramShowsItsMainWindow)
{
    const TemporaryHome home;
    const QString picture = QStringLiteral(SHELL_SCREENSHOT_DIR "/main-window.png");
    QDir().mkpath(QFileInfo(picture).path());
    // A picture from an earlier run would otherwise satisfy the size checks even if the program
    // saved none.
    QFile::remove(picture);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // The environment set on a QProcess replaces the inherited one as a whole, so it starts from
    // the current one and adds a single variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISTANCE_SCREENSHOT"), picture);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DISTANCE_PROGRAM), QStringList());
    // Nothing here closes the window: with the variable set, the program is expected to save the
    // picture and end by itself.
    ASSERT_TRUE(program.waitForFinished(kStartMs));
    EXPECT_EQ(program.exitCode(), 0);
    // A missing or unreadable picture loads as a null image of height 0, so the height check
    // catches that as well.
    const QImage shown(picture);
    // A first start: 1000 x 730, or as wide as the port table, map margin and side panel need.
    EXPECT_EQ(shown.height(), 730);
    EXPECT_GE(shown.width(), 1000);
    EXPECT_LE(shown.width(), 1010);
    EXPECT_FALSE(QFileInfo::exists(home.DataHome() + QStringLiteral("/Halvex/Distance/Logs")))
        << "without the setting \"Log\" nothing is logged";
    EXPECT_TRUE(QFileInfo(home.DataHome() + QStringLiteral("/Halvex/Distance")).isDir())
        << "the per-user folder is made";
}
