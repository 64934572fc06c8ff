#pragma once

// The fixed version information of a Windows program file (the
// VS_FIXEDFILEINFO block of its version resource), read from the file's bytes.

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace plat {

struct FileVersion
{
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;

    // Number by number, major first: 1.10.0.0 is older than 2.0.0.0.
    friend constexpr auto operator<=>(const FileVersion &, const FileVersion &) = default;
};

class FileVersionInfo
{
public:
    // Empty when the file cannot be read or holds no version block.
    static std::optional<FileVersion> Read(const QString &APath);
};

} // namespace plat
