#pragma once

#include "WidgetTestSupport.h"

// What the settings suites share (the widget application is made for the
// whole run): a recording
// observer and user interface, registry look-ups, a store that refuses
// writes, environment variables set for one test, and installation settings
// with addresses of the test's own.

#include "FileSizeLimit.h"
#include "InstallationTestSupport.h"
#include "RecordingObserver.h"
#include "Registry.h"
#include "ScopedEnvironment.h"
#include "Ui.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>
#include <vector>

// The product's key under which the settings suites keep their values.
inline const QString kProductKey = QStringLiteral("Software\\Halvex\\Distance");

// How a registry value is stored, read from the store itself.
enum class StoredKind { Missing, Text, Dword, Binary };
StoredKind KindOf(const QString &AKey, const QString &AName);
QString StoredText(const QString &AKey, const QString &AName);
std::int32_t StoredInteger(const QString &AKey, const QString &AName);
// The bytes of the current user's settings file.
QByteArray StoreFileBytes();

// While it lives, writes of files beyond 512 bytes fail, as on a
// full disk, so that the settings store refuses every change.
class StoreRefusesWrites
{
public:
    StoreRefusesWrites();

private:
    std::optional<FileSizeLimit> FLimit;
};

// The proxy environment variables, all unset for the life of the object.
class NoProxyEnvironment : public ScopedEnvironment
{
public:
    NoProxyEnvironment();
};
