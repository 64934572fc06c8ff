// Request documents over the form listener and the upload listener of a live
// stand-in: what the client sent, as the stand-in opened it.

#include "ServiceClientTest.h"

#include "InstallationSettings.h"
#include "mtSignIn.h"
#include "mtSystemInfo.h"
#include "mtUtils.h"

#include <pugixml.hpp>

namespace {

// A sent request as text and as parsed tree. Root is only a handle into Document, so it must not
// be used after this object is gone.
struct SentDocument
{
    pugi::xml_document Document;
    pugi::xml_node Root;
    std::string Text;
};

// Takes the newest journal entry. If there is none, or its document is not a string, the result is
// still an object but with a null Root, so callers can test Root without checking the pointer
// first.
std::unique_ptr<SentDocument> LastDocument(const nlohmann::json &ARequests)
{
    auto sent = std::make_unique<SentDocument>();
    if (ARequests.empty() || !ARequests.back()["document"].is_string())
        return sent;
    sent->Text = ARequests.back()["document"].get<std::string>();
    sent->Document.load_string(sent->Text.c_str());
    sent->Root = sent->Document.document_element();
    return sent;
}

// pugixml lists attributes in document order, so comparing this list with kStampOrder checks the
// order as well as the names.
std::vector<std::string> AttributeNames(const pugi::xml_node &ANode)
{
    std::vector<std::string> names;
    for (const pugi::xml_attribute &attribute : ANode.attributes())
        names.emplace_back(attribute.name());
    return names;
}

// Text nodes would appear too, with an empty name, so an exact comparison also rules out stray
// text between the elements.
std::vector<std::string> ChildNames(const pugi::xml_node &ANode)
{
    std::vector<std::string> names;
    for (const pugi::xml_node &child : ANode.children())
        names.emplace_back(child.name());
    return names;
}

// The 18 attributes of a stamped request. Tests compare the whole list, so an attribute that is
// added, dropped or moved in the client has to be changed here too.
const std::vector<std::string> kStampOrder = {"method",
                                              "cuid",
                                              "subcuid",
                                              "pcode",
                                              "version",
                                              "userId",
                                              "winUserName",
                                              "hostName",
                                              "winSessionId",
                                              "terminal",
                                              "citrix",
                                              "rhumbline",
                                              "veerInterval",
                                              "bypassSECAOption",
                                              "bypassSECAOptimizedRatio",
                                              "useLocalECA",
                                              "useChinaLocalECA",
                                              "sessionId"};

} // namespace

class TransportRequest : public ServiceClientTest
{};

TEST_F(TransportRequest, FormRoundTripCarriesTheStampInOrder)
{
    TmtSignIn signIn;
    signIn.SetUserID(QStringLiteral("captain"));
    signIn.SetSessionID(QStringLiteral("SID42"));
    // A session of another program, so that the list checked at the end of the test has something
    // to carry.
    mtUtils::SaveSession(QStringLiteral("captain"), QStringLiteral("RK"), QStringLiteral("RK-SESSION"));
    const auto communicator = NewCommunicator();
    // The client is given the model's address. The model is declared first and therefore outlives
    // the client.
    communicator->SetSignInModel(&signIn);

    ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();
    EXPECT_EQ(communicator->ResponseCode(), 100);

    const nlohmann::json requests = Standin().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json &request = requests[0];
    EXPECT_EQ(request["path"], "/HXSystem/Listener");
    EXPECT_EQ(request["kind"], "form");
    // The product code and version travel as form fields of their own, beside the request
    // document.
    EXPECT_EQ(request["fields"], nlohmann::json::array({"pcode", "version", "request"}));
    EXPECT_EQ(request["pcode"], "DT");
    EXPECT_EQ(request["version"], "4.0.0.0");
    // Put together from the product name and build that NewCommunicator() sets.
    EXPECT_EQ(request["userAgent"], "Halvex Distance build(4.0.0.0)");

    const auto sent = LastDocument(requests);
    ASSERT_TRUE(sent->Root) << request.dump();
    // With a start position of 0, rfind() can match only at the very beginning, so this is a
    // prefix test. It also fixes the CR LF after the declaration.
    EXPECT_EQ(sent->Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    EXPECT_EQ(std::string(sent->Root.name()), "Request");
    EXPECT_EQ(AttributeNames(sent->Root), kStampOrder);
    // Covers 15 of the 18 attributes. The product code and version were checked as form fields
    // above, and the host name is checked for presence only, through the order list.
    const std::vector<std::pair<const char *, QString>> values = {
        {"method", QStringLiteral("CheckNetwork")},
        {"cuid", QStringLiteral("C0FFEE")},
        {"subcuid", QStringLiteral("1234ABCD")},
        {"userId", QStringLiteral("captain")},
        {"winUserName", mtUtils::XmlStringEncode(TmtSystemInfo::GetWindowsUserName())},
        {"winSessionId", TmtSystemInfo::GetWindowsSessionID()},
        {"terminal", QStringLiteral("false")},
        {"citrix", QStringLiteral("false")},
        {"rhumbline", QStringLiteral("false")},
        {"veerInterval", QStringLiteral("0")},
        {"bypassSECAOption", QStringLiteral("0")},
        {"bypassSECAOptimizedRatio", QStringLiteral("0")},
        {"useLocalECA", QStringLiteral("true")},
        {"useChinaLocalECA", QStringLiteral("false")},
        {"sessionId", QStringLiteral("SID42")},
    };
    // Parsing has already undone the escaping of the XML writer. The Windows user name is still
    // compared in encoded form, because the client encodes it once more before it is stamped.
    for (const auto &[name, value] : values)
        EXPECT_EQ(QString::fromUtf8(sent->Root.attribute(name).value()), value) << name;

    // The sessions of the user's other programs ride along in one Base64 line.
    EXPECT_EQ(ChildNames(sent->Root), std::vector<std::string>{"SessionsJson"});
    const QByteArray sessions = QByteArray(sent->Root.child("SessionsJson").text().get());
    EXPECT_FALSE(sessions.contains('\n'));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(sessions)), mtUtils::GetSessionsJson(QStringLiteral("captain")));
    // Guards the comparison above, which would also hold if both sides lacked the other program's
    // session.
    EXPECT_TRUE(mtUtils::GetSessionsJson(QStringLiteral("captain")).contains(QStringLiteral("RK-SESSION")));
}

TEST_F(TransportRequest, StampVariants)
{
    TmtSignIn signIn;
    signIn.SetUserID(QStringLiteral("captain"));
    signIn.SetSessionID(QStringLiteral("SID42"));
    const auto communicator = NewCommunicator();

    // Without a sign-in model: no user, no session, no sessions child.
    {
        const auto document = mtUtils::CreateXMLDocument();
        pugi::xml_node root = document->append_child("Request");
        // Values that differ from the defaults show that each argument lands in its own attribute:
        // 25 as the veer interval, mtbpsOptimized as "3", 0.75L as "0.75", and the two ECA
        // switches reversed.
        communicator->SetDefaultRequestAttribute(QStringLiteral("GETDIST"), root, false, false, true, 25,
                                                 mtbpsOptimized, 0.75L, false, true);
        // User and session have no value without a sign-in model, but their attributes stay in
        // place, so the list is still complete.
        EXPECT_EQ(AttributeNames(root), kStampOrder);
        EXPECT_STREQ(root.attribute("userId").value(), "");
        EXPECT_STREQ(root.attribute("sessionId").value(), "");
        EXPECT_STREQ(root.attribute("rhumbline").value(), "true");
        EXPECT_STREQ(root.attribute("veerInterval").value(), "25");
        EXPECT_STREQ(root.attribute("bypassSECAOption").value(), "3");
        EXPECT_STREQ(root.attribute("bypassSECAOptimizedRatio").value(), "0.75");
        EXPECT_STREQ(root.attribute("useLocalECA").value(), "false");
        EXPECT_STREQ(root.attribute("useChinaLocalECA").value(), "true");
        EXPECT_TRUE(ChildNames(root).empty());
    }
    // A ship-net request carries the token even for a signed-in user, and
    // the system facts come before the sessions.
    {
        // The same client gets its model only now; the block above depends on running before this
        // line.
        communicator->SetSignInModel(&signIn);
        const auto document = mtUtils::CreateXMLDocument();
        pugi::xml_node root = document->append_child("Request");
        communicator->SetDefaultRequestAttribute(QStringLiteral("GETDIST"), root, true, true, false, 0, mtbpsNon, 0.0L,
                                                 true, false);
        // The signed-in user has the session SID42, yet the installation's token must win.
        EXPECT_EQ(QString::fromUtf8(root.attribute("sessionId").value()), InstallationSettings::ShipNetToken());
        EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"SystemInfo", "SessionsJson"}));
        EXPECT_EQ(ChildNames(root.child("SystemInfo")),
                  (std::vector<std::string>{"CPUInfo", "RAMInfo", "SCRInfo", "OSVersion", "OfficeVersion", "DefaultMUA",
                                            "IEVersion"}));
        EXPECT_EQ(QString::fromUtf8(root.child("SystemInfo").child("RAMInfo").text().get()),
                  QString::number(TmtSystemInfo::GetRAMSizeNum()));
        // A method that sets a stamped attribute again keeps its place.
        communicator->SetDefaultRequestAttribute(QStringLiteral("LOGIN"), root, false);
        // Still 18 names after the second stamping: values are overwritten in place. Appending
        // instead would give 36 attributes with repeated names, which XML does not allow in one
        // element.
        EXPECT_EQ(AttributeNames(root), kStampOrder);
    }
}

TEST_F(TransportRequest, UploadListenerTakesRawBytes)
{
    const auto communicator = NewCommunicator();
    // Switches the same call from the form listener to the upload listener; the checks below see
    // the change in the path and in the kind of the journal entry.
    communicator->SetUseByteListener(true);

    ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();

    const nlohmann::json requests = Standin().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/HXSystem/ByteListener");
    EXPECT_EQ(requests[0]["kind"], "upload");
    EXPECT_EQ(requests[0]["pcode"], "DT");
    EXPECT_EQ(requests[0]["version"], "4.0.0.0");
    EXPECT_EQ(requests[0]["fileName"], "encbytes");
    EXPECT_EQ(requests[0]["fileContentType"], "multipart/form-data");
    EXPECT_EQ(requests[0]["method"], "CheckNetwork");
}

TEST_F(TransportRequest, TextsOutsideTheCodePageTravelAsQuestionMarks)
{
    const auto communicator = NewCommunicator();
    const auto document = mtUtils::CreateXMLDocument();
    pugi::xml_node root = document->append_child("Request");
    communicator->SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), root, false);
    // pugixml copies the value, so the temporary UTF-8 buffer may end with this statement.
    root.append_attribute("note") = QStringLiteral("Åland – 東京").toUtf8().constData();

    ASSERT_TRUE(communicator->SendRequest(*document, TmteSessionEndReaction::Ignore));

    const auto sent = LastDocument(Standin().Requests());
    // One question mark stands for each of the two Japanese characters. The en dash survives, so
    // the code page holds more than Latin-1, which has none.
    EXPECT_EQ(QString::fromUtf8(sent->Root.attribute("note").value()), QStringLiteral("Åland – ??"));
}
