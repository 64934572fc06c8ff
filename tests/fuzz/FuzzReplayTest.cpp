// The inputs kept for each fuzz target, replayed through the target's own
// code without the fuzzer: regressions/<target>/ holds every input that ever
// found a fault, corpus/<target>/ the minimised corpus. A fault aborts the
// suite or fails the target's test; an input that reads as before passes.

#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kTargets{DISTANCE_FUZZ_NAMES};

QStringList KeptInputs(const std::string &ATarget)
{
    QStringList files;
    for (const char *kind : {"regressions", "corpus"}) {
        const QString folder =
            QDir(QStringLiteral(DISTANCE_FUZZ_INPUTS))
                .filePath(QStringLiteral("%1/%2").arg(QLatin1String(kind), QString::fromStdString(ATarget)));
        QDirIterator entries(folder, QDir::Files);
        while (entries.hasNext())
            files.append(entries.next());
    }
    files.sort();
    return files;
}

} // namespace

class FuzzReplay : public ::testing::TestWithParam<std::string>
{};

TEST_P(FuzzReplay, KeptInputsReadWithoutFault)
{
    fuzzsupport::Prepare();
    const auto target = fuzzsupport::Targets().find(GetParam());
    ASSERT_NE(target, fuzzsupport::Targets().end()) << "the target is not built into the replay suite";
    const QStringList inputs = KeptInputs(GetParam());
    EXPECT_FALSE(inputs.isEmpty()) << "a target keeps at least its minimised corpus";
    for (const QString &path : inputs) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target->second(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<std::string> &AInfo) { return AInfo.param; });

TEST(FuzzTargets, EveryBuiltTargetIsReplayed)
{
    for (const auto &[name, target] : fuzzsupport::Targets())
        EXPECT_NE(std::find(kTargets.begin(), kTargets.end(), name), kTargets.end()) << name;
    EXPECT_EQ(fuzzsupport::Targets().size(), kTargets.size());
}
