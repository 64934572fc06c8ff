#pragma once

// A read-only stream over a whole file mapped into memory: the readers of
// large map files (shapefiles, LYR and text files) seek and read in place
// instead of copying the file, and parse straight from Memory().

#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstdint>

class TMemoryMapStream : public QIODevice
{
public:
    // Maps the whole file read-only; raises EAtlasException "Unable to open
    // file %s", "Unable to create file mapping" (an empty file or one beyond
    // 32-bit sizes) or "Unable to map view of file".
    explicit TMemoryMapStream(const QString &AFilename);
    ~TMemoryMapStream() override;
    TMemoryMapStream(const TMemoryMapStream &) = delete;
    TMemoryMapStream &operator=(const TMemoryMapStream &) = delete;

    QString ClassName() const { return QStringLiteral("TMemoryMapStream"); }
    QString FileName() const { return FFile.fileName(); }
    const std::uint8_t *Memory() const { return FMemory; }
    std::int64_t Size() const { return FSize; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }
    // Only reading is offered: opening for writing raises
    // "TMemoryMapStream.Write: Not supported".
    bool open(OpenMode AMode) override;
    // Resizing is refused: "TMemoryMapStream.SetSize: Not supported".
    void SetSize(std::int64_t ASize);

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override;
    qint64 writeData(const char *AData, qint64 ASize) override;

private:
    QFile FFile;
    std::uint8_t *FMemory = nullptr;
    std::int64_t FSize = 0;
};
