#pragma once

// The cards of the market-matching service: a ship open for employment
// (tonnage), a cargo offer and a time-charter request, each naming areas,
// and the content of one card file (".qxmd"): a base card and the cards
// matched to it, as plain JSON text.
//
// Reading a JSON object fails with EmtDamagedDataError when a member is
// missing or of another JSON type; nothing partial is kept by the callers.
// User-interface thread only.

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <vector>

using TmtQBXJson = nlohmann::ordered_json;

enum TmteQBXAreaType : std::uint8_t { mteatNone, mteatPort, mteatCountry, mteatState, mteatRegion };

struct TmtrQBXArea
{
    std::int32_t AreaID = 0;
    QString AreaName;
    TmteQBXAreaType AreaType = mteatNone;

    static TmtrQBXArea Create(const TmtQBXJson &AJSON);
    // An area code outside the five gives mteatNone.
    void ConvertFrom(const TmtQBXJson &AJSON);
    // "areaId", "areaType", "areaName", in this order.
    TmtQBXJson ConvertTo() const;

    friend bool operator==(const TmtrQBXArea &, const TmtrQBXArea &) = default;
};
using TmtQBXAreaArray = std::vector<TmtrQBXArea>;

class ImtQBXCard
{
public:
    virtual ~ImtQBXCard() = default;

    // 0 tonnage, 1 cargo, 2 time charter.
    virtual std::uint8_t GetCardType() const = 0;
    virtual void ConvertFrom(const TmtQBXJson &AJSON) = 0;
    // "type" first, then the members of the kind in their fixed order.
    virtual TmtQBXJson ConvertTo() const = 0;
    virtual QString ToText() const = 0;
};
using TmtQBXCardArray = std::vector<std::shared_ptr<ImtQBXCard>>;

class TmtQBXCard : public ImtQBXCard
{};

class TmtQBXTonnage final : public TmtQBXCard
{
public:
    std::uint8_t GetCardType() const override { return 0; }
    void ConvertFrom(const TmtQBXJson &AJSON) override;
    TmtQBXJson ConvertTo() const override;
    QString ToText() const override;

    std::int32_t GetDwt() const { return FDwt; }
    QString GetMv() const { return FMv; }
    TmtQBXAreaArray GetOpenArea() const { return FOpenArea; }
    QString GetOpenDateEnd() const { return FOpenDateEnd; }
    QString GetOpenDateStart() const { return FOpenDateStart; }
    void SetDwt(std::int32_t AValue) { FDwt = AValue; }
    void SetMv(const QString &AValue) { FMv = AValue; }
    void SetOpenArea(const TmtQBXAreaArray &AValue) { FOpenArea = AValue; }
    void SetOpenDateEnd(const QString &AValue) { FOpenDateEnd = AValue; }
    void SetOpenDateStart(const QString &AValue) { FOpenDateStart = AValue; }

private:
    QString FMv;
    std::int32_t FDwt = 0;
    TmtQBXAreaArray FOpenArea;
    QString FOpenDateStart;
    QString FOpenDateEnd;
};

class TmtQBXCargo final : public TmtQBXCard
{
public:
    std::uint8_t GetCardType() const override { return 1; }
    void ConvertFrom(const TmtQBXJson &AJSON) override;
    TmtQBXJson ConvertTo() const override;
    QString ToText() const override;

    QString GetCancelDay() const { return FCancelDay; }
    TmtQBXAreaArray GetDischarging() const { return FDischarging; }
    QString GetLayday() const { return FLayday; }
    TmtQBXAreaArray GetLoading() const { return FLoading; }
    QString GetName() const { return FName; }
    std::int32_t GetQuantityMax() const { return FQuantityMax; }
    std::int32_t GetQuantityMin() const { return FQuantityMin; }
    void SetCancelDay(const QString &AValue) { FCancelDay = AValue; }
    void SetDischarging(const TmtQBXAreaArray &AValue) { FDischarging = AValue; }
    void SetLayday(const QString &AValue) { FLayday = AValue; }
    void SetLoading(const TmtQBXAreaArray &AValue) { FLoading = AValue; }
    void SetName(const QString &AValue) { FName = AValue; }
    void SetQuantityMax(std::int32_t AValue) { FQuantityMax = AValue; }
    void SetQuantityMin(std::int32_t AValue) { FQuantityMin = AValue; }

private:
    QString FName;
    std::int32_t FQuantityMin = 0;
    std::int32_t FQuantityMax = 0;
    TmtQBXAreaArray FLoading;
    TmtQBXAreaArray FDischarging;
    QString FLayday;
    QString FCancelDay;
};

class TmtQBXTC final : public TmtQBXCard
{
public:
    std::uint8_t GetCardType() const override { return 2; }
    void ConvertFrom(const TmtQBXJson &AJSON) override;
    TmtQBXJson ConvertTo() const override;
    QString ToText() const override;

    QString GetAccount() const { return FAccount; }
    QString GetCancelDay() const { return FCancelDay; }
    TmtQBXAreaArray GetDelivery() const { return FDelivery; }
    std::int32_t GetDurationMax() const { return FDurationMax; }
    std::int32_t GetDurationMin() const { return FDurationMin; }
    QString GetLayday() const { return FLayday; }
    std::int32_t GetQuantityMax() const { return FQuantityMax; }
    std::int32_t GetQuantityMin() const { return FQuantityMin; }
    TmtQBXAreaArray GetRedelivery() const { return FRedelivery; }
    void SetAccount(const QString &AValue) { FAccount = AValue; }
    void SetCancelDay(const QString &AValue) { FCancelDay = AValue; }
    void SetDelivery(const TmtQBXAreaArray &AValue) { FDelivery = AValue; }
    void SetDurationMax(std::int32_t AValue) { FDurationMax = AValue; }
    void SetDurationMin(std::int32_t AValue) { FDurationMin = AValue; }
    void SetLayday(const QString &AValue) { FLayday = AValue; }
    void SetQuantityMax(std::int32_t AValue) { FQuantityMax = AValue; }
    void SetQuantityMin(std::int32_t AValue) { FQuantityMin = AValue; }
    void SetRedelivery(const TmtQBXAreaArray &AValue) { FRedelivery = AValue; }

private:
    QString FAccount;
    std::int32_t FQuantityMin = 0;
    std::int32_t FQuantityMax = 0;
    TmtQBXAreaArray FDelivery;
    TmtQBXAreaArray FRedelivery;
    QString FLayday;
    QString FCancelDay;
    std::int32_t FDurationMin = 0;
    std::int32_t FDurationMax = 0;
};

class TmtQBXCardFactory
{
public:
    TmtQBXCardFactory() = delete;

    // "tonnage" and "cargo" (exact) give those kinds, any other "type" a time-charter card.
    static std::shared_ptr<ImtQBXCard> CreateQBXCard(const TmtQBXJson &AJSON);
};

class ImtQBXMatchingData
{
public:
    virtual ~ImtQBXMatchingData() = default;

    virtual std::shared_ptr<ImtQBXCard> GetBaseData() const = 0;
    virtual TmtQBXCardArray GetMatchedArray() const = 0;
    virtual void SetBaseData(const std::shared_ptr<ImtQBXCard> &AValue) = 0;
    virtual void SetMatchedArray(const TmtQBXCardArray &AValue) = 0;
    // The object is replaced only when the whole text read.
    virtual void LoadFromJSON(const QString &AJSON) = 0;
    // Compact, without blanks.
    virtual QString ToJSON() const = 0;
    // Raises EmtDataError when the file cannot be written; the old file then stands.
    virtual void SaveToFile(const QString &APath) const = 0;
    virtual void LoadFromFile(const QString &APath) = 0;
};

class TmtQBXMatchingData : public ImtQBXMatchingData
{
public:
    TmtQBXMatchingData() = default;
    explicit TmtQBXMatchingData(const QString &AFilePath);

    std::shared_ptr<ImtQBXCard> GetBaseData() const override { return FBaseData; }
    TmtQBXCardArray GetMatchedArray() const override { return FMatchedArray; }
    void SetBaseData(const std::shared_ptr<ImtQBXCard> &AValue) override { FBaseData = AValue; }
    void SetMatchedArray(const TmtQBXCardArray &AValue) override { FMatchedArray = AValue; }
    void LoadFromJSON(const QString &AJSON) override;
    QString ToJSON() const override;
    void SaveToFile(const QString &APath) const override;
    void LoadFromFile(const QString &APath) override;
    virtual QString ToText() const;

private:
    std::shared_ptr<ImtQBXCard> FBaseData;
    TmtQBXCardArray FMatchedArray;
};
