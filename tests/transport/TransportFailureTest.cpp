// Exchanges that get no usable reply: each leaves its own code and reason,
// never the success of the request before it.

#include "ServiceClientTest.h"

#include "InstallationSettings.h"
#include "InstallationTestSupport.h"
#include "mtUtils.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

class TransportFailure : public ServiceClientTest
{
protected:
    // A first exchange succeeds, so that a stale success would show.
    void ExpectFailureAfterSuccess(TmtCommunicator &ACommunicator, int ACode)
    {
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(ACommunicator.CheckNetwork()) << ACommunicator.ErrMsg().toStdString();
        ASSERT_EQ(ACommunicator.ResponseCode(), 100);
        EXPECT_FALSE(ACommunicator.CheckNetwork());
        EXPECT_EQ(ACommunicator.ResponseCode(), ACode) << ACommunicator.ErrMsg().toStdString();
        EXPECT_FALSE(ACommunicator.ErrMsg().isEmpty());
        // The first exchange filled the reply text, so an empty one here proves that the failed
        // exchange cleared it.
        EXPECT_TRUE(ACommunicator.FullResponseString().isEmpty());
    }
};

struct SwitchCase
{
    const char *Name;
    nlohmann::json Switch;
    int Code;
    bool ShowsDamagedMessage;
};

TEST_F(TransportFailure, EachSwitchGivesItsOwnCode)
{
    // The 2000000 bytes are too many only for the test client, which NewCommunicator() makes by
    // default; ClientLimitsFollowTheTestSwitch shows the ordinary client taking the same size.
    const std::vector<SwitchCase> cases = {
        {"HTTP error status", {{"httpStatus", 500}}, mtteHttpError, false},
        {"empty body", {{"emptyBody", true}}, mtteEmptyReply, false},
        {"body over the transfer limit", {{"oversizeBytes", 2000000}}, mtteReplyTooLarge, false},
        {"reply sealed with another key", {{"wrongKey", true}}, mtteReplyDamaged, true},
    };
    for (const SwitchCase &entry : cases) {
        SCOPED_TRACE(entry.Name);
        const auto communicator = NewCommunicator();
        // Counted over both exchanges of a row, so the successful first one must raise no event
        // either. The status 500 and oversize rows end at 1, the empty body and wrong key rows at
        // 0.
        int errorEvents = 0;
        communicator->OnError = [&](QObject *, int, const QString &) { ++errorEvents; };
        // The recorder is shared by all rows of this test, so messages are counted as a difference
        // from here.
        const qsizetype shownBefore = Ui().Messages().size();
        Standin().Next({{"code", 100}});
        Standin().Next(entry.Switch);
        ExpectFailureAfterSuccess(*communicator, entry.Code);
        // Envelope failures are the client's own; transport failures come from the components.
        EXPECT_EQ(errorEvents, entry.Code == mtteReplyDamaged || entry.Code == mtteEmptyReply ? 0 : 1);
        EXPECT_EQ(Ui().Messages().size() - shownBefore, entry.ShowsDamagedMessage ? 1 : 0);
        if (entry.ShowsDamagedMessage) {
            EXPECT_EQ(Ui().Messages().back().Text, TmtCommunicator::kDamagedTransferMessage);
        }
    }
}

TEST_F(TransportFailure, SilentModeShowsNothing)
{
    const auto communicator = NewCommunicator();
    // The same wrong-key reply shows a message in EachSwitchGivesItsOwnCode. Silent mode
    // suppresses only the message; the response code is still set.
    communicator->SetSilentMode(true);
    Standin().Next({{"wrongKey", true}});
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteReplyDamaged);
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(TransportFailure, NoReplyWithinTheTimeout)
{
    // The test client waits 10 seconds.
    const auto communicator = NewCommunicator(true);
    // The reply comes 2 seconds after the client has given up, so this case takes about 10 seconds
    // to run.
    Standin().Next({{"delayMs", 12000}});
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteTimedOut) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(TransportFailure, ClientLimitsFollowTheTestSwitch)
{
    // The ordinary client accepts a reply that the test client refuses.
    const auto communicator = NewCommunicator(false);
    // This size passes the ordinary client's limit, and the exchange then fails later, when the
    // padded reply is opened: hence damaged, not too large. With 8000000 bytes the limit itself is
    // hit, so it lies between the two sizes.
    Standin().Next({{"oversizeBytes", 2000000}});
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteReplyDamaged) << communicator->ErrMsg().toStdString();
    Standin().Next({{"oversizeBytes", 8000000}});
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteReplyTooLarge) << communicator->ErrMsg().toStdString();
}

TEST_F(TransportFailure, NoListenerToReach)
{
    const auto communicator = NewCommunicator();
    // Well-formed address, but nothing is expected to listen on port 1. The failure therefore
    // belongs to the connection and not to the settings.
    PointAtService(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteConnectionFailed) << communicator->ErrMsg().toStdString();

    PointAtService(QString());
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteBadSettings);

    // The good address is put back so that only the proxy port, which is not a number, can cause
    // the next failure. The empty journal at the end covers all the attempts above.
    PointAtService(Standin().BaseUrl());
    FProxyInfo.IEAddr = QStringLiteral("127.0.0.1");
    FProxyInfo.IEPort = QStringLiteral("eighty");
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), mtteBadSettings) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(TransportFailure, RequestThatDoesNotSealIsNotSent)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("installation.ini"));
    QByteArray settings = ReadBytes(InstalledFile(QStringLiteral("installation.ini")));
    // Only the copy in the temporary folder is changed. Two extra characters in front of the main
    // key make it unusable for sealing.
    settings.replace("MainKey=", "MainKey=00");
    WriteBytes(broken, settings);
    InstallationSettings::UseFile(broken);
    const auto communicator = NewCommunicator();

    EXPECT_FALSE(communicator->CheckNetwork());
    // Put back before the checks: the ASSERT below can leave the test early, and later tests would
    // then run on the broken settings, whose folder is deleted with this test.
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));

    EXPECT_EQ(communicator->ResponseCode(), mtteSealFailed) << communicator->ErrMsg().toStdString();
    EXPECT_TRUE(Standin().Requests().empty());
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages().back().Text, TmtCommunicator::kDamagedTransferMessage);
}

TEST_F(TransportFailure, ReplyWithoutReadableCodeRaises)
{
    const auto communicator = NewCommunicator();
    const auto request = mtUtils::CreateXMLDocument();
    // The request is built by hand because SendRequest() is called directly; the same document
    // serves all three replies.
    communicator->SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), request->append_child("Request"), false);
    // Three ways to lack a code: no XML at all, a code that is not a number, and no code
    // attribute. Unlike the transport failures, these keep the reply text, so that it can be
    // inspected.
    for (const char *reply : {"no document at all", "<Response code=\"hundred\" message=\"\"/>", "<Response/>"}) {
        SCOPED_TRACE(reply);
        Standin().Next({{"replyText", reply}});
        EXPECT_THROW(communicator->SendRequest(*request, TmteSessionEndReaction::Ignore), delphi::EConvertError);
        EXPECT_EQ(communicator->ResponseCode(), mtteReplyUnreadable);
        EXPECT_EQ(communicator->FullResponseString(), QString::fromUtf8(reply));
    }
}

TEST_F(TransportFailure, ServiceCodesAreRead)
{
    const auto communicator = NewCommunicator();
    Standin().Next({{"code", 232}, {"message", "Sorry"}});
    // Any code but 100 is tried here through 232: the exchange itself works, yet the check answers
    // false and passes on the service's own code and message.
    EXPECT_FALSE(communicator->CheckNetwork());
    EXPECT_EQ(communicator->ResponseCode(), 232);
    EXPECT_EQ(communicator->ErrMsg(), QStringLiteral("Sorry"));
}
