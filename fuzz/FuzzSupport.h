#pragma once

// What every fuzz target shares: one macro that makes a target body the
// libFuzzer entry point in the fuzzing build and a registered replay function
// in the test build, the process setting (installation settings, per-user
// folders in a temporary place, a core application), and the rule that a
// reader's documented errors for bad input are an answer, not a fault.
//
// A target runs in a process of its own under the fuzzer, or beside the other
// targets in the replay suite; it keeps no state between inputs but what the
// setting made once.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace fuzzsupport {

using TFuzzTarget = int (*)(const std::uint8_t *AData, std::size_t ASize);

// The targets of this program by name; filled before main runs.
std::map<std::string, TFuzzTarget> &Targets();
bool Register(const char *AName, TFuzzTarget ATarget);

// Makes the process setting once: the installation settings that the build
// put beside the program, and XDG folders below a temporary folder so that
// nothing reaches the user's own settings.
void Prepare();

// The build's installation folder (settings and data files).
QString InstallationDir();
// A temporary folder of this process for the files a target writes.
QString ScratchFile(const QString &AName);

QByteArray Bytes(const std::uint8_t *AData, std::size_t ASize);

// Writes the bytes to the scratch file of that name; its path.
QString WriteScratchFile(const QString &AName, const QByteArray &ABytes);
// The same for a payload sealed as the data builder seals it (zlib, then RC4 under AKey).
QString WriteSealedScratchFile(const QString &AName, const QByteArray &APayload, const QByteArray &AKey);

// Runs ABody; an exception of one of the listed types is the reader's answer
// to bad input and ends the input quietly. Anything else escapes to the
// fuzzer (or the replay test) as a fault.
template <typename... Expected>
struct Tolerating;

template <>
struct Tolerating<>
{
    static void Run(const std::function<void()> &ABody) { ABody(); }
};

template <typename First, typename... Rest>
struct Tolerating<First, Rest...>
{
    static void Run(const std::function<void()> &ABody)
    {
        try {
            Tolerating<Rest...>::Run(ABody);
        } catch (const First &) {
        }
    }
};

// Aborts with the message: a reader broke a promise it makes for any input.
[[noreturn]] void Fault(const char *AWhat);

} // namespace fuzzsupport

#ifdef DISTANCE_LIBFUZZER
#define DISTANCE_FUZZ_ENTRY(Name)                                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize)                                \
    {                                                                                                                  \
        fuzzsupport::Prepare();                                                                                        \
        return FuzzOne(AData, ASize);                                                                                  \
    }
#else
#define DISTANCE_FUZZ_ENTRY(Name)                                                                                      \
    [[maybe_unused]] static const bool kRegistered##Name = fuzzsupport::Register(#Name, &FuzzOne);
#endif

// DISTANCE_FUZZ_TARGET(name) { body over AData, ASize; return 0; }
#define DISTANCE_FUZZ_TARGET(Name)                                                                                     \
    static int FuzzOne(const std::uint8_t *AData, std::size_t ASize);                                                  \
    DISTANCE_FUZZ_ENTRY(Name)                                                                                          \
    static int FuzzOne(const std::uint8_t *AData, std::size_t ASize)
