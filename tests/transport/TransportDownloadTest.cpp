// Plain GET and form POST through the client, for the exchanges that are
// not Request documents.

#include "ServiceClientTest.h"

#include "InstallationTestSupport.h"

#include <QTemporaryDir>

class TransportDownload : public ServiceClientTest
{};

TEST_F(TransportDownload, GetReturnsTheBody)
{
    const auto communicator = NewCommunicator();
    // Scheme arguments -1 and 1 must give the same body. The second empty array also shows that
    // the first read of the journal was not itself journaled.
    EXPECT_EQ(communicator->Get(Standin().BaseUrl() + QStringLiteral("/standin/requests"), -1), QStringLiteral("[]"));
    EXPECT_EQ(communicator->Get(Standin().BaseUrl() + QStringLiteral("/standin/requests"), 1), QStringLiteral("[]"));

    // Without communication settings the client answers an empty text and does not throw.
    communicator->SetCommunicateInfo(nullptr);
    EXPECT_TRUE(communicator->Get(Standin().BaseUrl() + QStringLiteral("/standin/requests"), -1).isEmpty());
}

TEST_F(TransportDownload, GetIntoFileReplacesOnlyWithWholeBody)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("download.json"));
    // Known old content makes it visible whether a failed download has touched the target.
    WriteBytes(file, "earlier");
    const auto communicator = NewCommunicator();
    qint64 lastCount = 0;
    int ends = 0;
    communicator->OnTransfer = [&](QObject *, int, qint64 ABytes, int, const QByteArray &) { lastCount = ABytes; };
    communicator->OnEndTransfer = [&](QObject *, int) { ++ends; };

    // The missing page raises before the target is replaced, and the end event stays silent, so
    // the event marks completed downloads only.
    EXPECT_THROW(communicator->Get(Standin().BaseUrl() + QStringLiteral("/no/such/file"), file), plat::EHttpError);
    EXPECT_EQ(ReadBytes(file), QByteArray("earlier"));
    EXPECT_EQ(ends, 0);

    communicator->Get(Standin().BaseUrl() + QStringLiteral("/standin/requests"), file);
    EXPECT_EQ(ReadBytes(file), QByteArray("[]"));
    // The body "[]" is two bytes long, so the last progress report must say 2.
    EXPECT_EQ(lastCount, 2);
    EXPECT_EQ(ends, 1);
    // A partial or temporary file left beside the target would show up as a second entry here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("download.json")});

    // A plain catch is used because the code and the status inside the exception are checked, not
    // just its type.
    try {
        communicator->Get(Standin().BaseUrl() + QStringLiteral("/no/such/file"), -1);
        ADD_FAILURE() << "a missing page reads as a body";
    } catch (const plat::EHttpError &error) {
        EXPECT_EQ(error.Code(), plat::HttpErrorCode::HttpStatus);
        EXPECT_EQ(error.HttpStatus(), 404);
    }
}

TEST_F(TransportDownload, PostSubmitsTheFormVariables)
{
    const auto communicator = NewCommunicator();
    communicator->Reset();
    communicator->SetNetworkEnv();
    communicator->AddFormVar(QStringLiteral("code"), QStringLiteral("1"));
    EXPECT_EQ(communicator->Post(Standin().BaseUrl() + QStringLiteral("/standin/reset")), QStringLiteral("reset"));
    // No variable is added again for the second post, which gives the same reply as bytes instead
    // of text.
    EXPECT_EQ(communicator->PostRawByteStr(Standin().BaseUrl() + QStringLiteral("/standin/reset")),
              QByteArray("reset"));
}
