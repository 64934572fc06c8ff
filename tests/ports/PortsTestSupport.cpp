/*
 * Gives the port suites one recording user interface for the whole test program, plus port records
 * and data files of their own. The interface is installed by a global test environment registered
 * during static initialization, so it is in place before any test body runs, and the fixture
 * empties it for each test. Content passes through two steps on its way to disk: it is encoded
 * with the installed masks, then sealed with the port data key.
 */
#include "PortsTestSupport.h"
#include "SealedDataFile.h"

#include "InstallationSettings.h"

namespace {

plat::RecordingUi *gTestUi = nullptr;

class PortsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto ui = std::make_unique<plat::RecordingUi>();
        // Taken before the move, which leaves ui empty.
        gTestUi = ui.get();
        plat::Ui::Install(std::move(ui));
    }
};

// The test framework owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment *const kEnvironment = ::testing::AddGlobalTestEnvironment(new PortsEnvironment);

} // namespace

QString PortSourceFolder()
{
    return QStringLiteral(DISTANCE_PORT_SOURCES);
}

plat::RecordingUi &TestUi()
{
    return *gTestUi;
}

_PTD_PORT PortRecord(qint32 AID, qint32 AWPID, const QString &AName, const QString &ACountryName,
                     const QString &ACountryCode2, qint32 APriority, char ANameType)
{
    _PTD_PORT record{};
    record.ID = AID;
    record.WPID = AWPID;
    EXPECT_TRUE(PTDSetText(record.Name, AName));
    EXPECT_TRUE(PTDSetText(record.CountryName, ACountryName));
    EXPECT_TRUE(PTDSetText(record.CountryCode2, ACountryCode2, 2));
    EXPECT_TRUE(PTDSetText(record.UNCODE, ACountryCode2 + QStringLiteral("XXX")));
    record.TimeZone = 1.0;
    record.Priority = APriority;
    // The last two digits of AWPID spread the ports out: 101 lies at 5.0 degrees, 102 at 6.0.
    record.Longitude = 4.0 + AWPID % 100;
    record.Latitude = 51.0;
    record.NameType = ANameType;
    return record;
}

_PTD_PORT RoutingPointRecord(qint32 AWPID, const QString &AName, qint32 APriority)
{
    return PortRecord(0, AWPID, AName, QStringLiteral("Somewhere"), QStringLiteral("RP"), APriority,
                      kPTDNameTypeRoutingPoint);
}

void WritePlain(const QString &APath, const QByteArray &APlain)
{
    WriteBytes(APath, SealDataFile(APlain, InstallationSettings::PortDataKey()));
}

QByteArray EncodeContent(const ptdfile::TmtPTDContent &AContent, qint32 AVersion)
{
    return ptdfile::EncodeContent(AContent, ptdfile::TmtPTDMasks::Installed(), AVersion);
}

void WriteContent(const QString &APath, const ptdfile::TmtPTDContent &AContent, qint32 AVersion)
{
    WritePlain(APath, EncodeContent(AContent, AVersion));
}

void PortsTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    TestUi().Clear();
}
