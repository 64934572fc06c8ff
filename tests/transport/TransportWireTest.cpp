// The wire layout of the envelope, opened here with OpenSSL and zlib alone:
// what the client put on the wire for one request and what the stand-in's
// listener gives back for it. A change to either side's envelope shows here.

#include "ServiceClientTest.h"

#include "InstallationSettings.h"
#include "SplitMix64.h"
#include "mtUtils.h"

#include <httplib.h>
#include <pugixml.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include <functional>
#include <memory>

namespace {

// Every line but the last holds 76 characters; lines end with CR LF, the last without one.
void ExpectBase64Lines(const std::string &AText)
{
    // Fatal, but it leaves only this helper; the calling test goes on.
    ASSERT_FALSE(AText.empty());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = AText.find("\r\n", start);
        // Without a further CR LF the rest of the text is the last line. For 100 characters the
        // first line ends at 76, the next starts at 78, and the last one holds 24.
        const std::string line = AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_EQ(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "line at " << start;
        if (end == std::string::npos) {
            EXPECT_LE(line.size(), 76u);
            // An empty last line would mean that the text ends with CR LF.
            EXPECT_FALSE(line.empty());
            return;
        }
        EXPECT_EQ(line.size(), 76u) << "line at " << start;
        start = end + 2;
    }
}

std::string Base64Bytes(const std::string &AText)
{
    // The line ends go first because the strict decoding below accepts nothing outside the
    // alphabet. On an error it gives an empty result, which then fails further on.
    const QByteArray text = QByteArray::fromStdString(AText).replace("\r\n", "");
    const QByteArray bytes =
        QByteArray::fromBase64(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return bytes.toStdString();
}

// AES-256-CBC with PKCS #7 padding under the installation's main key and fixed IV.
std::string Decipher(const std::string &ABytes)
{
    const TKey256 key = InstallationSettings::AESMainKey();
    const TAESBlock iv = InstallationSettings::AESFixedIV();
    // Frees the context on every way out of the function.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // OpenSSL may write up to one block more than it is given, hence the 16 spare bytes.
    std::string plain(ABytes.size() + 16, '\0');
    int length = 0;
    int last = 0;
    // The order is fixed: the final step writes behind what the update wrote and checks the
    // padding, so a wrong key usually shows there. The first failing call stops the chain.
    const bool opened =
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1
        && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &length,
                             reinterpret_cast<const unsigned char *>(ABytes.data()), static_cast<int>(ABytes.size()))
               == 1
        && EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(plain.data()) + length, &last) == 1;
    EXPECT_TRUE(opened) << "the envelope does not open under the installation's key";
    // Cuts off the padding and the spare room. A text of 20 bytes is sealed as 32: the update
    // gives 16, the final step 4, and 20 remain. After a failure the result is empty.
    plain.resize(opened ? static_cast<std::size_t>(length + last) : 0);
    return plain;
}

// One whole zlib stream at the best level; nothing may follow it.
std::string Inflate(const std::string &AStream)
{
    EXPECT_GE(AStream.size(), 2u);
    // A plain return, because the fatal assertions cannot be used in a function that returns a
    // value. It keeps the two header bytes below from being read out of range.
    if (AStream.size() < 2)
        return {};
    // The two header bytes name deflate with a 32 KB window and the highest level. Read as one
    // number, 0x78DA is 30938, or 31 times 998, as zlib's header check requires.
    EXPECT_EQ(static_cast<unsigned char>(AStream[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(AStream[1]), 0xDA) << "best compression";
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    // The cast is for zlib's older non-const input pointer; inflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AStream.data()));
    stream.avail_in = static_cast<uInt>(AStream.size());
    std::string text;
    int result = Z_OK;
    // Each pass empties the chunk into the text: 10,000 bytes take passes of 4096, 4096 and 1808.
    // The loop also ends on damaged or cut-off input, since inflate then returns an error in place
    // of Z_OK.
    while (result == Z_OK) {
        char chunk[4096];
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the zlib stream";
    inflateEnd(&stream);
    return text;
}

// The request text: its lines end with CR LF, the last one included.
void ExpectDocumentText(const std::string &AText, const std::string &ARootStart)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The root must follow the declaration's line end directly.
    EXPECT_EQ(AText.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + ARootStart, 0), 0u) << AText;
    ASSERT_GE(AText.size(), 2u);
    EXPECT_EQ(AText.substr(AText.size() - 2), "\r\n");
    for (std::size_t at = AText.find('\n'); at != std::string::npos; at = AText.find('\n', at + 1))
        EXPECT_EQ(AText[at - 1], '\r') << "a line feed without carriage return at " << at;
}

} // namespace

class TransportWire : public ServiceClientTest
{};

TEST_F(TransportWire, OneSealedRequestAndItsReply)
{
    const auto communicator = NewCommunicator();
    ASSERT_TRUE(communicator->CheckNetwork()) << communicator->ErrMsg().toStdString();
    const nlohmann::json requests = Standin().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json &request = requests[0];

    EXPECT_EQ(request["contentType"], "application/x-www-form-urlencoded");
    // An array comparison, so the order of the three fields is part of the layout as well as their
    // names.
    EXPECT_EQ(request["fields"], nlohmann::json::array({"pcode", "version", "request"}));
    const std::string sealed = request.value("sealed", std::string());
    ExpectBase64Lines(sealed);
    // Undoes the sealing from the outside in: Base64, then the cipher, then zlib. A failure in one
    // step leaves an empty text for the next, so the first reported failure is the one to look at.
    const std::string text = Inflate(Decipher(Base64Bytes(sealed)));
    ExpectDocumentText(text, "<Request method=\"CheckNetwork\"");

    // The same sealed request, sent as a plain form, gets the reply the client opened.
    httplib::Client client(Standin().BaseUrl().toStdString());
    // The library URL-encodes the values, so the plus signs and line ends inside the sealed text
    // arrive unchanged.
    const httplib::Result reply = client.Post(
        "/HXSystem/Listener", httplib::Params{{"pcode", "DT"}, {"version", "4.0.0.0"}, {"request", sealed}});
    // False when no HTTP answer came at all, and the result must not be dereferenced then.
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    ExpectBase64Lines(reply->body);
    // The reply's own text is the service's: any document whose root carries the code.
    const std::string replyText = Inflate(Decipher(Base64Bytes(reply->body)));
    pugi::xml_document replyDocument;
    ASSERT_TRUE(replyDocument.load_string(replyText.c_str())) << replyText;
    // A missing attribute reads as 0, so a reply without a code fails here too.
    EXPECT_EQ(replyDocument.document_element().attribute("code").as_int(), 100) << replyText;
}

TEST_F(TransportWire, MalformedRequestsGetAnErrorReply)
{
    // A document whose root is not "Request": the client reports the service's refusal.
    const auto communicator = NewCommunicator();
    const std::shared_ptr<pugi::xml_document> query = mtUtils::CreateXMLDocument();
    // Only the root's name is wrong; the envelope is sealed as usual. The service can therefore
    // open it and answer with a normal reply, so SendRequest succeeds and the refusal is code 210.
    communicator->SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), query->append_child("Query"), false);
    ASSERT_TRUE(communicator->SendRequest(*query, TmteSessionEndReaction::Ignore));
    EXPECT_EQ(communicator->ResponseCode(), 210);
    EXPECT_EQ(communicator->ErrMsg(), QStringLiteral("Bad request: the document element is not Request"));

    // Forms no client of the program sends: the status a web server gives.
    const QString listener = Standin().BaseUrl() + QStringLiteral("/HXSystem/Listener");
    const QString byteListener = Standin().BaseUrl() + QStringLiteral("/HXSystem/ByteListener");
    // Turns an exchange into its HTTP status: the one carried by the exception, or 200 when
    // nothing was thrown.
    const auto status = [](const std::function<void()> &AExchange) {
        try {
            AExchange();
        } catch (const plat::EHttpError &error) {
            return error.HttpStatus();
        }
        return 200;
    };
    // The content type is right and the request field is missing, which gives 400 and not 415.
    EXPECT_EQ(status([&] {
                  plat::WebForm form;
                  form.AddFormVar(QStringLiteral("pcode"), QStringLiteral("DT"));
                  form.AddFormVar(QStringLiteral("version"), QStringLiteral("4.0.0.0"));
                  form.SubmitTo(listener);
              }),
              400)
        << "no request field";
    // WebUpload sends multipart where this listener takes a URL-encoded form. The request field is
    // present, so the 415 is about the content type.
    EXPECT_EQ(status([&] {
                  plat::WebUpload upload;
                  upload.AddFormVar(QStringLiteral("request"), QStringLiteral("AAAA"));
                  upload.Upload(listener);
              }),
              415)
        << "multipart to the form listener";
    // The reverse mix-up: even a field called "file" does not help when the form is not multipart.
    EXPECT_EQ(status([&] {
                  plat::WebForm form;
                  form.AddFormVar(QStringLiteral("file"), QStringLiteral("AAAA"));
                  form.SubmitTo(byteListener);
              }),
              415)
        << "a form to the upload listener";
    // Multipart as this listener expects, but with a plain field only, so the missing file gives
    // 400.
    EXPECT_EQ(status([&] {
                  plat::WebUpload upload;
                  upload.AddFormVar(QStringLiteral("pcode"), QStringLiteral("DT"));
                  upload.Upload(byteListener);
              }),
              400)
        << "no file part";
}

TEST_F(TransportWire, BodiesUpToTheTransferLimitAreTaken)
{
    // Text that zlib cannot shrink below the HTTP library's 8,192-byte form limit.
    SplitMix64 random(20);
    QString noise;
    // A random letter out of 26 carries about 4.7 bits, so 40,000 of them cannot shrink much below
    // 23,500 bytes. Base64 adds a third and makes about 31,300, well above the form limit.
    for (int i = 0; i < 40000; ++i)
        noise += QLatin1Char(static_cast<char>('a' + random.Below(26)));
    const auto communicator = NewCommunicator(false);
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    pugi::xml_node root = request->append_child("Request");
    communicator->SetDefaultRequestAttribute(QStringLiteral("CheckNetwork"), root, false);
    root.append_child("Note").text() = noise.toUtf8().constData();

    ASSERT_TRUE(communicator->SendRequest(*request, TmteSessionEndReaction::Ignore))
        << communicator->ErrMsg().toStdString();
    EXPECT_EQ(communicator->ResponseCode(), 100);
    const nlohmann::json requests = Standin().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Proves that the body really was large, as otherwise the test could pass without touching the
    // limit. A missing "bodyBytes" counts as 0 and fails.
    EXPECT_GT(requests[0].value("bodyBytes", 0), 20000);
}
