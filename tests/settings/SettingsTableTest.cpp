#include "SettingsTestSupport.h"
#include "TemporaryHome.h"
#include "mtNetworkOptions.h"
#include "mtNetworkOptionsModel.h"
#include "vyOption.h"
#include "vyRegUtils.h"

#include <gtest/gtest.h>

#include <QSet>

#include <span>

// The settings tables themselves: each value is named once, read from its
// name and written to its written name in the kind Load reads it back in.

namespace {

// A stored value that differs from the setting's default and that Load
// keeps as it is (texts that Load interprets are named here).
QVariant OtherThanDefault(const QVariant &ADefault, const char *AName)
{
    if (ADefault.typeId() == QMetaType::Bool)
        return !ADefault.toBool();
    if (ADefault.typeId() == QMetaType::Int)
        return ADefault.toInt() == 0 ? 1 : 0;
    if (ADefault.typeId() == QMetaType::Double)
        return ADefault.toDouble() + 1.5;
    if (qstrcmp(AName, "ProjectionClass") == 0)
        return QStringLiteral("TSphericalPrj");
    if (qstrcmp(AName, "MapSkin") == 0)
        return QStringLiteral("1");
    return ADefault.toString() + QStringLiteral("x");
}

void Store(const TSettingsStore &AStore, const char *AName, const QVariant &AValue)
{
    const QString name = QLatin1String(AName);
    if (AValue.typeId() == QMetaType::Bool)
        AStore.WriteBool(name, AValue.toBool());
    else if (AValue.typeId() == QMetaType::Int)
        AStore.WriteInteger(name, AValue.toInt());
    else if (AValue.typeId() == QMetaType::Double)
        AStore.WriteFloat(name, AValue.toDouble());
    else
        AStore.WriteString(name, AValue.toString());
}

QVariant Stored(const TSettingsStore &AStore, const char *AName, const QVariant &AKindOf)
{
    const QString name = QLatin1String(AName);
    if (!AStore.Exists(name))
        return {};
    if (AKindOf.typeId() == QMetaType::Bool)
        return AStore.ReadBool(name, false);
    if (AKindOf.typeId() == QMetaType::Int)
        return AStore.ReadInteger(name, 0);
    if (AKindOf.typeId() == QMetaType::Double)
        return AStore.ReadFloat(name, 0.0);
    return AStore.ReadString(name, QString());
}

template <typename TOwner>
void ExpectEachNameOnce(std::span<const TSetting<TOwner>> ATable)
{
    QSet<QString> names;
    for (const TSetting<TOwner> &setting : ATable) {
        // Value names do not depend on case.
        const QString name = QString::fromLatin1(setting.Name).toLower();
        EXPECT_FALSE(names.contains(name)) << setting.Name;
        names.insert(name);
    }
}

// Writes a value other than the default under each name that Load reads,
// loads, and expects every member to hold it.
template <typename TOwner>
void StoreOtherValues(const TSettingsStore &AStore, std::span<const TSetting<TOwner>> ATable)
{
    for (const TSetting<TOwner> &setting : ATable)
        if (setting.Load)
            Store(AStore, setting.Name, OtherThanDefault(setting.Default, setting.Name));
}

template <typename TOwner>
void ExpectOtherValues(const TOwner &AOwner, std::span<const TSetting<TOwner>> ATable)
{
    for (const TSetting<TOwner> &setting : ATable) {
        if (setting.Load) {
            EXPECT_EQ(setting.Value(AOwner), OtherThanDefault(setting.Default, setting.Name)) << setting.Name;
        }
    }
}

// Every setting that Save writes lands under its written name in the kind
// of its default, holding the member's value.
template <typename TOwner>
void ExpectSaved(const TOwner &AOwner, const TSettingsStore &AStore, std::span<const TSetting<TOwner>> ATable)
{
    for (const TSetting<TOwner> &setting : ATable) {
        if (setting.Save) {
            EXPECT_EQ(Stored(AStore, setting.WrittenName, setting.Default), setting.Value(AOwner)) << setting.Name;
        }
    }
}

} // namespace

TEST(SettingsTable, EachTableNamesEveryValueOnce)
{
    ExpectEachNameOnce(TvyOption::Settings());
    ExpectEachNameOnce(TmtNetworkOptionsModel::ProductSettings());
    ExpectEachNameOnce(TmtNetworkOptionsModel::SharedSettings());
}

TEST(SettingsTable, TheOptionsLoadEveryStoredValueAndSaveItUnderItsWrittenName)
{
    TemporaryHome home;
    NoProxyEnvironment noProxy;
    TmtNetworkOptions networkOptions;
    TvyOption option;
    option.Initialize(&networkOptions);
    const TSettingsStore store(kProductKey);

    option.Load();
    for (const TSetting<TvyOption> &setting : TvyOption::Settings()) {
        if (setting.Load) {
            EXPECT_EQ(setting.Value(option), setting.Default) << setting.Name;
        }
    }

    StoreOtherValues(store, TvyOption::Settings());
    option.Load();
    ExpectOtherValues(option, TvyOption::Settings());

    for (const TSetting<TvyOption> &setting : TvyOption::Settings())
        store.Delete(QLatin1String(setting.Name));
    option.Save();
    ExpectSaved(option, store, TvyOption::Settings());
}

TEST(SettingsTable, TheNetworkModelLoadsEveryStoredValue)
{
    TemporaryHome home;
    TmtNetworkOptionsModel model;
    model.SetREG_KEY(kProductKey);
    const TSettingsStore product(kProductKey);
    const TSettingsStore shared(kNetworkSharedKey);

    model.Load();
    for (const TSetting<TmtNetworkOptionsModel> &setting : TmtNetworkOptionsModel::ProductSettings())
        EXPECT_EQ(setting.Value(model), setting.Default) << setting.Name;
    for (const TSetting<TmtNetworkOptionsModel> &setting : TmtNetworkOptionsModel::SharedSettings())
        EXPECT_EQ(setting.Value(model), setting.Default) << setting.Name;

    StoreOtherValues(product, TmtNetworkOptionsModel::ProductSettings());
    // The passwords are read protected (NetworkOptionsModelTest): a plain text is still read.
    StoreOtherValues(shared, TmtNetworkOptionsModel::SharedSettings());
    model.Load();
    ExpectOtherValues(model, TmtNetworkOptionsModel::ProductSettings());
    ExpectOtherValues(model, TmtNetworkOptionsModel::SharedSettings());
}
