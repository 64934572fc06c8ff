/*
 * Keeps one QApplication alive around the whole test run through a gtest global environment. It
 * also hands a recording user interface over to plat::Ui on first request, and diverts addresses
 * of one scheme into an OpenedUrls object while that object lives.
 */
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QDesktopServices>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Made before the first test and freed after the last, while Qt's own state still stands.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { FApplication = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApplication.reset(); }

private:
    // QApplication refers to argc and argv for its whole life, so they are members here, not
    // locals of SetUp.
    int FArgc = 1;
    char FName[15] = "distance_tests";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

plat::RecordingUi &InstalledRecordingUi()
{
    static plat::RecordingUi *installed = [] {
        auto ui = std::make_unique<plat::RecordingUi>();
        plat::RecordingUi *raw = ui.get();
        plat::Ui::Install(std::move(ui));
        return raw;
    }();
    return *installed;
}

OpenedUrls::OpenedUrls(const QString &AScheme) : FScheme(AScheme)
{
    QDesktopServices::setUrlHandler(AScheme, this, "Open");
}

OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(FScheme);
}
