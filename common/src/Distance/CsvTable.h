#pragma once

// A readable data source in CSV: UTF-8 text, a header line naming the
// columns, one record per line, fields separated by commas and quoted with
// double quotes where they hold a comma, a quote or a line break (a quote
// inside a quoted field is doubled). Empty lines are skipped.

#include <QString>
#include <QStringList>

#include <vector>

class TCsvTable
{
public:
    // Raises EmtFileOpenError for a file that cannot be read and EmtDataError,
    // naming the file and the line, for an unterminated quote, a row whose
    // field count differs from the header's, or a header that lacks one of
    // ARequiredColumns.
    static TCsvTable Read(const QString &APath, const QStringList &ARequiredColumns);
    // The same over text, AName standing for the file in messages.
    static TCsvTable Parse(const QString &AText, const QString &AName, const QStringList &ARequiredColumns);

    const QString &Name() const { return FName; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    // The line of the file on which the row begins, from 1.
    int LineOf(int ARow) const { return FLines.at(static_cast<std::size_t>(ARow)); }
    // The field of the named column, which must be one of the required ones.
    const QString &Field(int ARow, const QString &AColumn) const;

private:
    QString FName;
    QStringList FColumns;
    std::vector<QStringList> FRows;
    std::vector<int> FLines;
};
