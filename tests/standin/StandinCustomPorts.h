#pragma once

// The custom ports that the stand-in keeps for each signed-in user, and its
// answers to the four custom-port methods. Request and reply data are the
// JSON texts carried (in Base64) by the "CustomValue" element; the caller
// unwraps and wraps them.
//
// Codes: 100 done; 210 a request whose data is not the expected JSON; 200 a
// port id that the user has not got; 302 a name the user has already got
// (ignoring case); 303 an add that would pass the user's maximum count.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct CustomPortAnswer
{
    int Code = 100;
    std::string Message;
    std::optional<std::string> ReplyJson;
};

class CustomPorts
{
public:
    // Every user may keep this many ports; 50 unless the tests set another.
    void SetMaxCount(int AValue);
    // Forgets every port; the maximum count is 50 again.
    void Reset();
    CustomPortAnswer Answer(const std::string &AMethod, const std::string &AUser, const std::string &ARequestJson);
    // Whether the method is one of the four.
    static bool Handles(const std::string &AMethod);

private:
    struct Port
    {
        std::int32_t ID = 0;
        std::string Name;
        std::string UserID;
        double Longitude = 0.0;
        double Latitude = 0.0;
        double TimeZone = 0.0;
        std::string Remark;
        std::int64_t Created = 0;
        std::int64_t Updated = 0;
    };

    CustomPortAnswer List(const std::string &AUser);
    CustomPortAnswer Add(const std::string &AUser, const std::string &ARequestJson);
    CustomPortAnswer Modify(const std::string &AUser, const std::string &ARequestJson);
    CustomPortAnswer Delete(const std::string &AUser, const std::string &ARequestJson);
    bool NameTaken(const std::string &AUser, const std::string &AName, std::int32_t AExceptID) const;

    std::mutex FMutex;
    std::map<std::string, std::vector<Port>> FPorts;
    std::int32_t FNextID = 1001;
    static constexpr int kDefaultMaxCount = 50;
    int FMaxCount = kDefaultMaxCount;
};

} // namespace standin
