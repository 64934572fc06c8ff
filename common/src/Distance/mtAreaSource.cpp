/*
 * Turns a JSON document of areas into the records from which an area file is written.
 * ReadAreaSource makes a short-lived reader that holds only the path; Read loads and parses the
 * whole file, then passes the elements of the "areas" array to Area in order. Area checks an
 * element's members before it converts them, and the first mismatch ends the read through Fail, so
 * a caller gets the complete list or an exception.
 */
#include "mtAreaSource.h"

#include "SaveFile.h"
#include "mtDataErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <optional>

namespace {

class SourceReader
{
public:
    explicit SourceReader(QString APath) : FPath(std::move(APath)) {}

    std::vector<TmtAreaRecord> Read() const
    {
        QString reason;
        const std::optional<QByteArray> bytes = plat::ReadWhole(FPath, &reason);
        if (!bytes)
            throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FPath, reason));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
        if (document.isNull())
            Fail(QStringLiteral("it is not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
        // A document whose root is an array does parse, but object() is then empty, so the check
        // for "areas" refuses it.
        const QJsonValue areas = document.object().value(QLatin1String("areas"));
        if (!areas.isArray())
            Fail(QStringLiteral("it has no \"areas\" array"));

        std::vector<TmtAreaRecord> records;
        const QJsonArray list = areas.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            records.push_back(Area(list.at(i), i));
        return records;
    }

private:
    [[noreturn]] void Fail(const QString &AReason) const
    {
        throw EmtDataError(QStringLiteral("The area source \"%1\" cannot be used: %2.").arg(FPath, AReason));
    }

    TmtAreaRecord Area(const QJsonValue &AValue, qsizetype AIndex) const
    {
        const QString where = QStringLiteral("area %1").arg(AIndex);
        const QJsonObject area = AValue.toObject();
        const QJsonValue classNo = area.value(QLatin1String("class"));
        const QJsonValue title = area.value(QLatin1String("title"));
        const QJsonValue points = area.value(QLatin1String("points"));
        const double classValue = classNo.toDouble(std::numeric_limits<double>::quiet_NaN());
        // The cast to qint32 below is defined only for values in its range, so 52.0 passes while
        // 52.5 and 3000000000 are refused. The limit is symmetric, so -2147483648 is refused too.
        if (!classNo.isDouble() || classValue != std::trunc(classValue)
            || std::abs(classValue) > std::numeric_limits<qint32>::max())
            Fail(QStringLiteral("%1 has no whole \"class\" number").arg(where));
        if (!title.isString())
            Fail(QStringLiteral("%1 has no \"title\" text").arg(where));
        if (!points.isArray())
            Fail(QStringLiteral("%1 has no \"points\" array").arg(where));

        TmtAreaRecord record;
        record.ClassNo = static_cast<qint32>(classValue);
        record.Title = title.toString();
        const QJsonArray list = points.toArray();
        for (qsizetype k = 0; k < list.size(); ++k) {
            const QJsonArray point = list.at(k).toArray();
            const double longitude = point.at(0).toDouble(std::numeric_limits<double>::quiet_NaN());
            const double latitude = point.at(1).toDouble(std::numeric_limits<double>::quiet_NaN());
            // A missing or non-numeric coordinate is NaN, for which <= is false, so the negated
            // tests refuse it where a plain > 180.0 would let it through. A third member, such as
            // a height, fails on the size.
            if (point.size() != 2 || !(std::abs(longitude) <= 180.0) || !(std::abs(latitude) <= 90.0))
                Fail(QStringLiteral("point %1 of %2 is not [longitude, latitude] in degrees").arg(k).arg(where));
            record.Polygon.push_back(TGeoPoint::Create(longitude, latitude));
        }
        return record;
    }

    QString FPath;
};

} // namespace

std::vector<TmtAreaRecord> ReadAreaSource(const QString &APath)
{
    return SourceReader(APath).Read();
}
