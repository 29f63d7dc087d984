/*
 * Reads a BIL raster, a band-interleaved-by-line file described by a text header with the same
 * base name and suffix "hdr". ReadHeader parses the keys, fills defaults and refuses sizes that
 * cannot be read. Open then checks that the data file holds every promised row. ReadRows turns a
 * span of rows into an RGB32 image, using the first three bands as colour or band 0 as grey.
 * DrawFileInBands runs Open, SetSource and DrawBands, and releases the stream afterwards.
 */
#include "framework/model/raster/VyBILReader.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A header is a small text file; a bigger one is not a header.
constexpr qint64 MaxHeaderBytes = 1 << 20;

[[noreturn]] void Refuse(const QString &header, const QString &why)
{
    throw EVyError(
        QStringLiteral("The raster header \"%1\" is invalid: %2").arg(header, why).toStdString());
}

QString HeaderName(const QString &fileName)
{
    const QFileInfo fi(fileName);
    const QString suffix = fi.suffix();
    // The suffix is swapped for "hdr", so "a.bil" gives "a.hdr". A name without a suffix, or one
    // that is only a dot and a suffix, gets ".hdr" appended, so ".bil" gives ".bil.hdr".
    if (suffix.isEmpty() || fi.fileName() == QLatin1Char('.') + suffix) return fileName + ".hdr";
    return fileName.left(fileName.size() - suffix.size()) + "hdr";
}

}  // namespace

TVyBILReader::TVyBILReader(const QString &fileName) : FileName(fileName) {}

TVyBILReader::~TVyBILReader() = default;

bool TVyBILReader::ReadHeader()
{
    const QString name = HeaderName(FileName);
    QFile f(name);
    // A missing header means the file is not a BIL raster; it is not an error.
    if (!f.exists()) return false;
    if (!f.open(QIODevice::ReadOnly))
        throw EVyFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(name, f.errorString()).toStdString());
    if (f.size() > MaxHeaderBytes) Refuse(name, QStringLiteral("the file is too large"));
    // Defaults apply to every key the header leaves out.
    ByteOrder = QStringLiteral("I");
    SkipBytes = 0;
    NBands = 1;
    NBits = 8;
    BandRowBytes = 0;
    TotalRowBytes = 0;
    bool hasRows = false, hasCols = false;
    // Each line has tabs turned into blanks. The key is the upper-cased text before the first
    // blank, and the value is the trimmed rest. Trailing carriage returns vanish in the trimming,
    // and unknown keys are ignored.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray bytes : lines) {
        QString line = QString::fromLatin1(bytes).replace(QLatin1Char('\t'), QLatin1Char(' '));
        // A comment is cut off and what is left trimmed; a line without one
        // keeps its leading blanks (its key is then empty and ignored).
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) line = line.left(hash).trimmed();
        if (line.trimmed().isEmpty()) continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        const QString key = line.left(blank).trimmed().toUpper();
        const QString value = line.mid(blank + 1).trimmed();
        auto integer = [&]() {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            if (!ok)
                Refuse(name,
                       QStringLiteral("'%1' is not a valid integer value for %2").arg(value, key));
            return int64_t(v);
        };
        auto real = [&]() {
            bool ok = false;
            const double v = value.toDouble(&ok);  // always "." as the separator
            if (!ok)
                Refuse(name, QStringLiteral("'%1' is not a valid floating point value for %2")
                                 .arg(value, key));
            return v;
        };
        if (key == QLatin1String("BYTEORDER"))
            ByteOrder = value;
        else if (key == QLatin1String("LAYOUT")) {
            Layout = value;
            // Any layout other than BIL ends the read with false.
            if (value != QLatin1String("BIL")) return false;
        } else if (key == QLatin1String("SKIPBYTES"))
            SkipBytes = integer();
        else if (key == QLatin1String("NROWS"))
            NRows = integer(), hasRows = true;
        else if (key == QLatin1String("NCOLS"))
            NCols = integer(), hasCols = true;
        else if (key == QLatin1String("NBANDS"))
            NBands = integer();
        else if (key == QLatin1String("NBITS"))
            NBits = integer();
        else if (key == QLatin1String("BANDROWBYTES"))
            BandRowBytes = integer();
        else if (key == QLatin1String("TOTALROWBYTES"))
            TotalRowBytes = integer();
        else if (key == QLatin1String("BANDGAPBYTES"))
            BandGapBytes = integer();
        else if (key == QLatin1String("NODATA"))
            NoData = integer();
        else if (key == QLatin1String("ULXMAP"))
            ULXMap = real();
        else if (key == QLatin1String("ULYMAP"))
            ULYMap = real();
        else if (key == QLatin1String("XDIM"))
            XDim = real();
        else if (key == QLatin1String("YDIM"))
            YDim = real();
    }
    // Without both sizes there is no raster to draw (and nothing to divide by).
    if (!hasRows || !hasCols || NRows < 1 || NCols < 1)
        Refuse(name, QStringLiteral("it gives no NCOLS and NROWS"));
    // NBits may be only 1, 4, 8 or 16, the widths Sample can unpack.
    if (NBits != 1 && NBits != 4 && NBits != 8 && NBits != 16)
        Refuse(name, QStringLiteral("NBITS %1 is not 1, 4, 8 or 16").arg(NBits));
    if (NBands < 1 || NBands > 65536 || SkipBytes < 0)
        Refuse(name, QStringLiteral("NBANDS or SKIPBYTES is out of range"));
    CheckBandedImageSize(NCols, NRows, FileName);
    // Default row lengths are derived from the sizes. For example, 100 columns of 4 bits give 50
    // bytes a band row, and with 3 bands 150 bytes a total row.
    if (BandRowBytes == 0) BandRowBytes = NCols * NBits / 8;
    if (TotalRowBytes == 0) TotalRowBytes = NBands * BandRowBytes;
    // The row lengths must hold the samples they are read for.
    const int64_t needBand = (NCols * NBits + 7) / 8;
    // A band row must hold NCols samples, rounded up to whole bytes. A total row must hold the
    // bands ReadRows reads: three when there are at least three, else one.
    if (BandRowBytes < needBand || BandRowBytes > (int64_t(1) << 30) ||
        TotalRowBytes < (NBands >= 3 ? 3 : 1) * BandRowBytes || TotalRowBytes > (int64_t(1) << 32))
        Refuse(name, QStringLiteral("BANDROWBYTES or TOTALROWBYTES is too small or too large"));
    return true;
}

bool TVyBILReader::Open(TVyStream *stream)
{
    if (!ReadHeader()) return false;
    if (stream) {
        stream_ = stream;
    } else {
        // A passed stream is used without being owned. Otherwise the reader opens and owns a file
        // stream.
        ownStream_ = std::make_unique<TVyFileStream>(FileName, fmOpenRead);
        stream_ = ownStream_.get();
    }
    width_ = NCols;
    height_ = NRows;
    // Every row the header promises must be in the file.
    const int64_t used = BandRowBytes * (NBands >= 3 ? 3 : 1);
    // The last row starts at SkipBytes + TotalRowBytes*(NRows-1) and needs the bytes of the bands
    // read. For example, 100 rows of 300 bytes each, with 3 bands of 100, need 29700 + 300 = 30000
    // bytes.
    if (stream_->Size() - SkipBytes < TotalRowBytes * (NRows - 1) + used)
        throw EVyError(
            QStringLiteral(
                "The raster file \"%1\" is corrupted: it is shorter than its header says")
                .arg(FileName)
                .toStdString());
    return true;
}

int TVyBILReader::Sample(const uchar *raw, int64_t band, int64_t col) const
{
    const uchar *b = raw + band * BandRowBytes;
    switch (NBits) {
    // 1-bit samples are taken most significant bit first, as 0 or 255. 4-bit samples take the high
    // nibble first and are scaled by 17, so 15 becomes 255.
    case 1: return (b[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0;
    case 4: return ((b[col >> 1] >> ((col & 1) ? 0 : 4)) & 15) * 17;
    case 8: return b[col];
    default: {
        const uchar *p = b + 2 * col;
        // For 16-bit samples only the high byte is kept: the first byte when ByteOrder is "M",
        // else the second.
        const int hi = ByteOrder == QLatin1String("M") ? p[0] : p[1];
        return hi;
    }
    }
}

QImage TVyBILReader::ReadRows(int64_t start, int64_t count)
{
    // An out-of-range span or a reader that is not open yields a null image.
    if (!stream_ || start < 0 || count < 1 || start + count > height_) return {};
    // A column window set by the source range narrows each row; without one, all columns are read.
    const int64_t cols = srcRight_ > srcLeft_ ? srcRight_ - srcLeft_ : width_;
    const int64_t c0 = srcRight_ > srcLeft_ ? srcLeft_ : 0;
    const int64_t used = BandRowBytes * (NBands >= 3 ? 3 : 1);
    QImage out(int(cols), int(count), QImage::Format_RGB32);
    if (out.isNull()) throw EVyError("Not enough memory for a band of the image");
    // One buffer of rows, read row by row so that gaps between rows are
    // never read.
    QByteArray raw(qsizetype(used), Qt::Uninitialized);
    const auto *r = reinterpret_cast<const uchar *>(raw.constData());
    for (int64_t y = 0; y < count; ++y) {
        // Each row is read from its own offset, so bands past the third and gaps between rows are
        // never read.
        stream_->SetPosition(SkipBytes + TotalRowBytes * (start + y));
        stream_->ReadBuffer(raw.data(), used);
        auto *d = reinterpret_cast<QRgb *>(out.scanLine(int(y)));
        // Three or more bands give colour from bands 0, 1 and 2; fewer give grey from band 0.
        if (NBands >= 3) {
            for (int64_t x = 0; x < cols; ++x)
                d[x] = qRgb(Sample(r, 0, c0 + x), Sample(r, 1, c0 + x), Sample(r, 2, c0 + x));
        } else {
            for (int64_t x = 0; x < cols; ++x) {
                const int g = Sample(r, 0, c0 + x);
                d[x] = qRgb(g, g, g);
            }
        }
    }
    return out;
}

void TVyBILReader::DrawFileInBands(TVyStream *stream, QPainter &dc, int dstLeft, int dstTop,
                                   int dstWidth, int dstHeight, int fullHeight, int srcLeft,
                                   int srcTop, int srcWidth, int srcHeight, int64_t bufferSize)
{
    Stopped = false;
    // The guard drops the owned stream and the stream pointer on every exit, including when an
    // exception is thrown.
    struct Close {
        TVyBILReader *r;
        ~Close()
        {
            r->ownStream_.reset();
            r->stream_ = nullptr;
        }
    } close{this};
    if (!Open(stream)) return;
    // Drawing happens only when SetSource accepts the source rectangle. Rows per buffer follow
    // from bufferSize and TotalRowBytes.
    if (SetSource(srcLeft, srcTop, srcWidth, srcHeight))
        DrawBands(dc, dstLeft, dstTop, dstWidth, dstHeight, fullHeight,
                  RowsPerBuffer(bufferSize, TotalRowBytes));
}

bool GetBILImageSize(const QString &fileName, int &width, int &height)
{
    // Only the header is read. The result is false when the file, its header or the BIL layout is
    // missing, and an invalid header throws from ReadHeader.
    if (!QFileInfo::exists(fileName)) return false;
    TVyBILReader reader(fileName);
    if (!reader.ReadHeader()) return false;
    width = int(reader.NCols);
    height = int(reader.NRows);
    return true;
}
