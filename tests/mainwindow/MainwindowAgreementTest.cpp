// The end-user agreement step: the registry value missing, accepted or
// declined, with and without the agreement file, and the dialog's rule that
// "OK" needs "I accept the agreement".

#include "LicenseAgreement.h"
#include "TemporaryHome.h"
#include "WidgetTestSupport.h"

#include "mtUtilsForUI.h"
#include "vyRegUtils.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kValue = QStringLiteral("License Agreement");

// Acts on the agreement dialog once it shows, while the timer lives.
std::unique_ptr<QTimer> WhenAgreementShows(std::function<void(TLicenseAgreementForm &)> AAction)
{
    // The dialog is answered before ConfirmEndUserAgreement returns, so the test cannot act on it
    // in its own flow. The timer fires inside the dialog's event loop instead. The caller must
    // keep the returned pointer, because destroying the timer ends the watch.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *raw = timer.get();
    // AAction is captured by value since the parameter is gone when the timer fires. With the
    // timer as context object, the connection cannot outlive the raw pointer.
    QObject::connect(raw, &QTimer::timeout, raw, [raw, AAction] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *form = dynamic_cast<TLicenseAgreementForm *>(widget); form && form->isVisible()) {
                // Stopped before the action, so that events handled during it cannot start the
                // action a second time.
                raw->stop();
                AAction(*form);
                return;
            }
        }
    });
    timer->start();
    return timer;
}

} // namespace

TEST(MainwindowAgreement, ValueAndFileTable)
{
    enum TAnswer { NotShown, Accept, Decline, Cancel };
    struct TCase
    {
        const char *Name;
        std::optional<bool> Stored;
        bool FilePresent;
        TAnswer Answer;
        bool Result;
        std::optional<bool> StoredAfter;
    };
    // A missing value counts as accepted and is stored as true without a question, whether or not
    // the file exists. A stored refusal brings up the dialog only when there is a file to show;
    // without one it stands.
    const std::vector<TCase> cases = {
        {"missing, file", std::nullopt, true, NotShown, true, true},
        {"missing, no file", std::nullopt, false, NotShown, true, true},
        {"accepted, no file", true, false, NotShown, true, true},
        {"declined, accept now", false, true, Accept, true, true},
        {"declined, OK with do not accept", false, true, Decline, false, false},
        {"declined, cancel", false, true, Cancel, false, false},
        {"declined, no file", false, false, NotShown, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Created inside the loop, so no case sees the home or the agreement file of the one
        // before.
        const TemporaryHome home;
        const QTemporaryDir folder;
        const QString key = DistanceRegistryKey();
        if (c.Stored)
            TvyRegUtils::SetBoolean(kValue, *c.Stored, key);
        if (c.FilePresent) {
            QFile file(folder.filePath(QStringLiteral("end_user_license_agreement.rtf")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // "\par" becomes a line break, and the escapes 93 and 94 are the curly quotes of the
            // Windows code page, U+201C and U+201D in the plain text checked below.
            file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The terms\\par of use {\\b here}\\'93.\\'94}");
        }
        bool shown = false;
        const auto watcher = WhenAgreementShows([&](TLicenseAgreementForm &AForm) {
            shown = true;
            EXPECT_TRUE(AForm.rbReject().isChecked());
            EXPECT_FALSE(AForm.btnOK().isEnabled());
            EXPECT_EQ(AForm.reLicense().toPlainText(), QStringLiteral("The terms\nof use here\u201C.\u201D"));
            if (c.Answer == Accept) {
                AForm.rbAgree().click();
                EXPECT_TRUE(AForm.btnOK().isEnabled());
                AForm.btnOK().click();
            } else if (c.Answer == Decline) {
                // Goes through "accept" first, so OK has to be switched off again and not merely
                // start out disabled.
                AForm.rbAgree().click();
                AForm.rbReject().click();
                EXPECT_FALSE(AForm.btnOK().isEnabled()) << "OK needs the agreement accepted";
                AForm.reject();
            } else {
                AForm.reject();
            }
        });
        EXPECT_EQ(ConfirmEndUserAgreement(QStringLiteral("DT"), folder.path()), c.Result);
        EXPECT_EQ(shown, c.Answer != NotShown);
        ASSERT_TRUE(c.StoredAfter.has_value());
        // The default is the opposite of the expected value, so a value missing from the registry
        // fails the check.
        EXPECT_EQ(TvyRegUtils::GetBoolean(kValue, !*c.StoredAfter, key), *c.StoredAfter);
        QCoreApplication::processEvents();
    }
}
