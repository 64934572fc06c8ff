#include "RegistryKey.h"

#include <algorithm>

namespace plat {

namespace {

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList SplitKeyPath(const QString &APath)
{
    return APath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

RegistryKey::RegistryKey(QString AName)
    : FName(std::move(AName))
{
}

const RegistryKey *RegistryKey::FindChild(QStringView AName) const
{
    const auto it = std::find_if(FChildren.begin(), FChildren.end(),
                                 [&](const auto &child) { return SameName(child->FName, AName); });
    return it == FChildren.end() ? nullptr : it->get();
}

RegistryKey *RegistryKey::FindChild(QStringView AName)
{
    return const_cast<RegistryKey *>(std::as_const(*this).FindChild(AName));
}

RegistryKey &RegistryKey::Child(const QString &AName)
{
    if (RegistryKey *existing = FindChild(AName))
        return *existing;
    FChildren.push_back(std::make_unique<RegistryKey>(AName));
    return *FChildren.back();
}

bool RegistryKey::RemoveChild(QStringView AName)
{
    const auto it = std::find_if(FChildren.begin(), FChildren.end(),
                                 [&](const auto &child) { return SameName(child->FName, AName); });
    if (it == FChildren.end())
        return false;
    FChildren.erase(it);
    return true;
}

const RegistryKey *RegistryKey::Find(const QStringList &APath) const
{
    const RegistryKey *key = this;
    for (const QString &part : APath) {
        key = key->FindChild(part);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey *RegistryKey::Find(const QStringList &APath)
{
    return const_cast<RegistryKey *>(std::as_const(*this).Find(APath));
}

RegistryKey &RegistryKey::Create(const QStringList &APath)
{
    RegistryKey *key = this;
    for (const QString &part : APath)
        key = &key->Child(part);
    return *key;
}

const RegistryValue *RegistryKey::FindValue(QStringView AName) const
{
    const auto it = std::find_if(FValues.begin(), FValues.end(),
                                 [&](const NamedValue &value) { return SameName(value.first, AName); });
    return it == FValues.end() ? nullptr : &it->second;
}

void RegistryKey::SetValue(const QString &AName, RegistryValue AValue)
{
    const auto it = std::find_if(FValues.begin(), FValues.end(),
                                 [&](const NamedValue &value) { return SameName(value.first, AName); });
    if (it != FValues.end())
        it->second = std::move(AValue);
    else
        FValues.emplace_back(AName, std::move(AValue));
}

bool RegistryKey::RemoveValue(QStringView AName)
{
    const auto it = std::find_if(FValues.begin(), FValues.end(),
                                 [&](const NamedValue &value) { return SameName(value.first, AName); });
    if (it == FValues.end())
        return false;
    FValues.erase(it);
    return true;
}

} // namespace plat
