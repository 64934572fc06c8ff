#pragma once

// Root passes every permission check, and CI runs the tests as root. A case
// about permissions calls RanAsUnprivilegedUser() first: as root it runs the
// same case again in a child of this test program under the user "nobody"
// (setpriv), expects it to pass there and answers true, and the case returns;
// as any other user it answers false and the case runs here.

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

inline bool RanAsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return false;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QLatin1String(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child makes its own temporary folders; its working folder is one
    // that every user may enter.
    child.setWorkingDirectory(QStringLiteral("/"));
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 QStringLiteral("--gtest_filter=") + name});
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << name.toStdString() << " did not end as the user nobody";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matched nothing would pass as well.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
    return true;
}
