/*
 * Turns CSV text into a table whose rows are all as wide as the header. Read loads the file and
 * passes its text to Parse, which has the parser split it into rows and then checks the header and
 * the field counts. The parser walks the text once with a single position: Field stops on a
 * separator, and Row consumes it to decide whether the row goes on. Line numbers travel with the
 * rows so that errors can point into the file.
 */
#include "CsvTable.h"

#include "SaveFile.h"
#include "mtDataErrors.h"

#include <optional>

#include <stdexcept>

namespace {

struct TParsedRow
{
    QStringList Fields;
    int Line = 0;
};

class TCsvParser
{
public:
    TCsvParser(const QString &AText, const QString &AName) : FText(AText), FName(AName) {}

    std::vector<TParsedRow> Rows()
    {
        std::vector<TParsedRow> rows;
        while (FPosition < FText.size()) {
            // Braced initializers run from left to right, so Row has already set FRowLine when it
            // is read here.
            TParsedRow row{Row(), FRowLine};
            // An empty line parses as one empty field. In a table with a single column, a row with
            // an empty value is therefore skipped too.
            if (row.Fields.size() == 1 && row.Fields.front().isEmpty())
                continue;
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    QStringList Row()
    {
        FRowLine = FLine;
        QStringList fields;
        for (;;) {
            fields.append(Field());
            // The end of the text closes the last row without a line break. After a final comma
            // the loop still runs once more, so "a," gives two fields, the second empty.
            if (FPosition >= FText.size())
                return fields;
            const QChar separator = FText.at(FPosition++);
            if (separator == u',')
                continue;
            // CR LF counts as one line break; a CR or LF alone ends the row as well.
            if (separator == u'\r' && FPosition < FText.size() && FText.at(FPosition) == u'\n')
                ++FPosition;
            ++FLine;
            return fields;
        }
    }

    QString Field()
    {
        if (FPosition < FText.size() && FText.at(FPosition) == u'"')
            return QuotedField();
        const qsizetype start = FPosition;
        while (FPosition < FText.size() && !IsSeparator(FText.at(FPosition))) {
            if (FText.at(FPosition) == u'"')
                Fail(QStringLiteral("a quote inside an unquoted field"));
            ++FPosition;
        }
        return FText.mid(start, FPosition - start);
    }

    // Leaves the position on the separator after the closing quote, or at the end. For "a""b", the
    // doubled quote adds one quote character and the last one ends the field, giving a"b.
    QString QuotedField()
    {
        ++FPosition;
        QString field;
        for (;;) {
            if (FPosition >= FText.size())
                Fail(QStringLiteral("a quoted field that is never closed"));
            const QChar c = FText.at(FPosition++);
            if (c == u'\n')
                ++FLine;
            if (c != u'"') {
                field.append(c);
                continue;
            }
            if (FPosition < FText.size() && FText.at(FPosition) == u'"') {
                field.append(c);
                ++FPosition;
                continue;
            }
            if (FPosition < FText.size() && !IsSeparator(FText.at(FPosition)))
                Fail(QStringLiteral("text after the closing quote of a field"));
            return field;
        }
    }

    static bool IsSeparator(QChar AChar) { return AChar == u',' || AChar == u'\n' || AChar == u'\r'; }

    // Reports the line where the row begins, even when the fault lies further down in a quoted
    // field with line breaks.
    [[noreturn]] void Fail(const QString &AReason) const
    {
        throw EmtDataError(QStringLiteral("%1, line %2: %3.").arg(FName).arg(FRowLine).arg(AReason));
    }

    const QString &FText;
    const QString &FName;
    qsizetype FPosition = 0;
    int FLine = 1;
    int FRowLine = 1;
};

} // namespace

TCsvTable TCsvTable::Read(const QString &APath, const QStringList &ARequiredColumns)
{
    QString error;
    const std::optional<QByteArray> bytes = plat::ReadWhole(APath, &error);
    if (!bytes)
        throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(APath, error));
    return Parse(QString::fromUtf8(*bytes), APath, ARequiredColumns);
}

TCsvTable TCsvTable::Parse(const QString &AText, const QString &AName, const QStringList &ARequiredColumns)
{
    QString text = AText;
    // A byte order mark left in place would become part of the first column's name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<TParsedRow> rows = TCsvParser(text, AName).Rows();
    if (rows.empty())
        throw EmtDataError(QStringLiteral("%1: the header line is missing.").arg(AName));

    TCsvTable table;
    table.FName = AName;
    table.FColumns = rows.front().Fields;
    for (const QString &column : ARequiredColumns) {
        if (!table.FColumns.contains(column))
            throw EmtDataError(QStringLiteral("%1: the column \"%2\" is missing.").arg(AName, column));
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].Fields.size() != table.FColumns.size())
            throw EmtDataError(QStringLiteral("%1, line %2: %3 fields where the header names %4.")
                                   .arg(AName)
                                   .arg(rows[i].Line)
                                   .arg(rows[i].Fields.size())
                                   .arg(table.FColumns.size()));
        // FRows and FLines grow together, so one index serves both; row 0 is the first after the
        // header.
        table.FRows.push_back(std::move(rows[i].Fields));
        table.FLines.push_back(rows[i].Line);
    }
    return table;
}

const QString &TCsvTable::Field(int ARow, const QString &AColumn) const
{
    // If a name occurs twice in the header, the first column wins. An unknown name is a mistake of
    // the caller, hence logic_error and not a data error.
    const qsizetype column = FColumns.indexOf(AColumn);
    if (column < 0)
        throw std::logic_error("TCsvTable::Field: the column is not in the table");
    return FRows.at(static_cast<std::size_t>(ARow)).at(column);
}
