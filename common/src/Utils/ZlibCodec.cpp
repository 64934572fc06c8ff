#include "ZlibCodec.h"

#include "mtDataErrors.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

// zlib counts in 32-bit units; larger buffers pass in slices of this size.
constexpr qsizetype kSlice = qsizetype(1) << 30;
// The size to which compressed data files inflate, about, per byte.
constexpr qsizetype kInflateRatio = 4;

[[noreturn]] void RaiseDamaged(const QString &AReason)
{
    throw EmtDamagedDataError(QStringLiteral("Decompression error: %1").arg(AReason));
}

struct InflateEnd
{
    void operator()(z_stream *AStream) const { inflateEnd(AStream); }
};

} // namespace

namespace {

// zlib counts in 32 bits: hands the stream the next slice of the input once it
// has used up the last one.
void FeedNextSlice(z_stream &AStream, Bytef *&AInput, qsizetype &AInputLeft)
{
    if (AStream.avail_in != 0 || AInputLeft == 0)
        return;
    const qsizetype slice = std::min(AInputLeft, kSlice);
    AStream.next_in = AInput;
    AStream.avail_in = static_cast<uInt>(slice);
    AInput += slice;
    AInputLeft -= slice;
}

} // namespace

QByteArray ZCompress(const QByteArray &AData)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw EmtDataError(QStringLiteral("Compression error: the compressor cannot start"));

    QByteArray output;
    auto *input = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
    qsizetype inputLeft = AData.size();
    int status = Z_OK;
    do {
        FeedNextSlice(stream, input, inputLeft);
        const qsizetype used = output.size();
        const qsizetype room =
            std::max<qsizetype>(4096, static_cast<qsizetype>(deflateBound(&stream, stream.avail_in)));
        output.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef *>(output.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        status = deflate(&stream, inputLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
        output.resize(used + room - stream.avail_out);
    } while (status == Z_OK || status == Z_BUF_ERROR);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw EmtDataError(QStringLiteral("Compression error: %1").arg(status));
    return output;
}

QByteArray ZDecompress(const QByteArray &AData, qsizetype AMaxSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw EmtDataError(QStringLiteral("Decompression error: the decompressor cannot start"));
    const std::unique_ptr<z_stream, InflateEnd> guard(&stream);

    QByteArray output;
    auto *input = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
    qsizetype inputLeft = AData.size();
    for (;;) {
        FeedNextSlice(stream, input, inputLeft);
        const qsizetype used = output.size();
        if (used > AMaxSize)
            RaiseDamaged(QStringLiteral("the data inflates to more than %1 bytes").arg(AMaxSize));
        // The first room is what data files usually inflate to, so that most
        // streams fit without a copy; then it doubles. One byte beyond the
        // most tells a stream that stops there from one that goes on.
        const qsizetype guess = used == 0 ? kInflateRatio * AData.size() : used;
        const qsizetype room = std::min(std::clamp<qsizetype>(guess, 16384, kSlice), AMaxSize + 1 - used);
        output.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef *>(output.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        output.resize(used + room - stream.avail_out);

        if (status == Z_STREAM_END) {
            if (output.size() > AMaxSize)
                RaiseDamaged(QStringLiteral("the data inflates to more than %1 bytes").arg(AMaxSize));
            if (stream.avail_in > 0 || inputLeft > 0)
                RaiseDamaged(QStringLiteral("other data follows the compressed stream"));
            return output;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0)
            RaiseDamaged(QStringLiteral("the compressed data is incomplete"));
        if (status != Z_OK && status != Z_BUF_ERROR)
            RaiseDamaged(stream.msg != nullptr ? QString::fromLatin1(stream.msg) : QStringLiteral("invalid data"));
    }
}
