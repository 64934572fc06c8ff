#pragma once

// Sets (or with an empty optional unsets) environment variables for the
// life of the object, then puts back what was there before, unset ones
// unset again.

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

class ScopedEnvironment
{
public:
    ScopedEnvironment(std::initializer_list<std::pair<QByteArray, std::optional<QByteArray>>> AValues)
    {
        for (const auto &[name, value] : AValues) {
            FSaved[name] = qEnvironmentVariableIsSet(name.constData())
                               ? std::optional<QByteArray>(qgetenv(name.constData()))
                               : std::nullopt;
            Put(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : FSaved)
            Put(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    static void Put(const QByteArray &AName, const std::optional<QByteArray> &AValue)
    {
        if (AValue)
            qputenv(AName.constData(), *AValue);
        else
            qunsetenv(AName.constData());
    }

    std::map<QByteArray, std::optional<QByteArray>> FSaved;
};
