#pragma once

// The registry procedures of the shared libraries: each call opens its key,
// does one thing and closes it again, so they may be called from any thread.
// The root is always the last argument. A missing key or value gives the
// default and is no error; a value of another kind than the one asked for
// raises plat::ERegistryException to the caller.

#include "DelphiCurrency.h"
#include "Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

using HKEY = plat::RegistryRoot;
inline constexpr HKEY HKEY_CLASSES_ROOT = plat::RegistryRoot::ClassesRoot;
inline constexpr HKEY HKEY_CURRENT_USER = plat::RegistryRoot::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = plat::RegistryRoot::LocalMachine;

// The roots under the names by which the rest of the system passes them, so
// that the Windows constants above stay inside this unit: the user's settings
// (read and written), and the machine's facts and file-type commands (read only).
inline constexpr HKEY RegCurrentUser = HKEY_CURRENT_USER;
inline constexpr HKEY RegLocalMachine = HKEY_LOCAL_MACHINE;
inline constexpr HKEY RegClassesRoot = HKEY_CLASSES_ROOT;

std::unique_ptr<plat::Registry> RegCreate(HKEY ARoot);

QStringList RegGetValueNames(const QString &AKey, HKEY ARoot);
// Replaces the list's contents with the sub-key names; leaves it untouched
// when the key cannot be opened.
void RegGetKeyNames(const QString &AKey, QStringList &AList, HKEY ARoot);

void RegReadString(const QString &AKey, const QString &AName, const QString &ADefault, QString &AValue, HKEY ARoot);
std::int32_t RegReadInteger(const QString &AKey, const QString &AName, std::int32_t ADefault, HKEY ARoot);
double RegReadFloat(const QString &AKey, const QString &AName, double ADefault, HKEY ARoot);
delphi::Currency RegReadCurrency(const QString &AKey, const QString &AName, delphi::Currency ADefault, HKEY ARoot);
bool RegReadBool(const QString &AKey, const QString &AName, bool ADefault, HKEY ARoot);
// Copies the stored bytes into the buffer and returns their number; 0 when missing.
int RegReadBinary(const QString &AKey, const QString &AName, void *ABuffer, int ABufferSize, HKEY ARoot);
int RegGetDataSize(const QString &AKey, const QString &AName, HKEY ARoot);
// The stored bytes; empty when missing.
QByteArray RegReadBytes(const QString &AKey, const QString &AName, HKEY ARoot);

bool RegKeyExists(const QString &AKey, HKEY ARoot);
bool RegValueExists(const QString &AKey, const QString &AName, HKEY ARoot);

// A write to a key that cannot be opened or made (a machine-wide root) does nothing.
void RegWriteString(const QString &AKey, const QString &AName, const QString &AValue, HKEY ARoot);
void RegWriteInteger(const QString &AKey, const QString &AName, std::int32_t AValue, HKEY ARoot);
void RegWriteFloat(const QString &AKey, const QString &AName, double AValue, HKEY ARoot);
void RegWriteCurrency(const QString &AKey, const QString &AName, delphi::Currency AValue, HKEY ARoot);
void RegWriteBool(const QString &AKey, const QString &AName, bool AValue, HKEY ARoot);
void RegWriteBinary(const QString &AKey, const QString &AName, const void *ABuffer, int ABufferSize, HKEY ARoot);

void RegDeleteKey(const QString &AKey, HKEY ARoot);
void RegDeleteValue(const QString &AKey, const QString &AName, HKEY ARoot);
