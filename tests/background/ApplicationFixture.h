#pragma once

// Each test gets an application object of its own, and with it a fresh
// deferred-call queue; the tests run its event loop for bounded times.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ApplicationFixture : public ::testing::Test
{
protected:
    void SetUp() override { FApplication = std::make_unique<QCoreApplication>(FArgc, FArgv); }
    void TearDown() override { DestroyApplication(); }

    void DestroyApplication() { FApplication.reset(); }

    // Runs the event loop for AMilliseconds.
    static void RunEventLoopFor(int AMilliseconds)
    {
        QEventLoop loop;
        QTimer::singleShot(AMilliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Runs the event loop until APredicate holds, at most AMilliseconds;
    // answers whether it holds. The bound only keeps a broken test from
    // hanging: workers run at idle priority and, on a loaded machine under
    // the sanitizers, may wait many seconds for a processor.
    static bool RunEventLoopUntil(const std::function<bool()> &APredicate, int AMilliseconds = 120000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!APredicate()) {
            if (clock.elapsed() >= AMilliseconds)
                return false;
            RunEventLoopFor(5);
        }
        return true;
    }

private:
    int FArgc = 1;
    char FName[16] = "background";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QCoreApplication> FApplication;
};
