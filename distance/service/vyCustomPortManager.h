#pragma once

// The four custom-port exchanges with the service, through the main service
// client: list, add, change and delete. Request and reply data travel as
// Base64 of UTF-8 JSON in a "CustomValue" element. Every failure raises
// EmtException of level mteElError with the user text of the reply code.
//
// A port is checked before it is sent: its latitude must lie within -90 to
// 90 and its longitude within -180 to 180.

#include "vyTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TmtCommunicator;

namespace pugi {
class xml_document;
}

class TvyCustomPortManager
{
public:
    // The one instance of the process, made on first use.
    static TvyCustomPortManager &GetInstance();

    // The main service client (borrowed); the manager is usable from then on.
    void Initialize(TmtCommunicator *ACommunicator);

    // The service's list, in its order, and the user's maximum count.
    void GetCustomPortList(std::vector<TvyrCustomPort> &ACustomPorts, std::int32_t &AMaxCount);
    void AddCustomPort(const TvyrCustomPort &ACustomPort);
    // Changes the port with the record's ID.
    void ModifyCustomPort(const TvyrCustomPort &ACustomPort);
    void DeleteCustomPortList(const std::vector<std::int32_t> &AIDs);

    // Of the last exchange: the reply code (0 when no reply came) and its user text.
    std::int32_t ResponseCode() const { return FResponseCode; }
    QString ResponseMessage() const { return FResponseMessage; }

    // The user text of a reply code: the reply's message for 100, the fixed
    // text of the code, the firewall advice for 300; for any other code the
    // reply's own message, or a text naming the code when it has none.
    static QString ResponseMessageOf(int ACode, const QString &AReplyMessage);
    // The JSON text of a port as it is sent: "portID", "portName", "userID",
    // "longitude", "latitude", "timezone", "remark", in this order.
    static QByteArray PortJson(const TvyrCustomPort &ACustomPort);
    // The list that a code-100 reply carries in its "CustomValue" element:
    // the ports in the service's order and the maximum count; nothing when
    // the element is missing or does not hold a whole, well-typed list.
    struct TCustomPortList
    {
        std::vector<TvyrCustomPort> Ports;
        std::int32_t MaxCount = 0;
    };
    static std::optional<TCustomPortList> ReadCustomPortList(const pugi::xml_document &AReply);

private:
    TvyCustomPortManager() = default;

    // Sends the method with the data (when given) and returns the code-100 reply.
    std::shared_ptr<pugi::xml_document> Exchange(const QString &AMethod, const std::optional<QByteArray> &AJson);
    [[noreturn]] void InvalidResponse();
    static void CheckPosition(const TvyrCustomPort &ACustomPort);

    TmtCommunicator *FCommunicator = nullptr;
    std::int32_t FResponseCode = 0;
    QString FResponseMessage;
};
