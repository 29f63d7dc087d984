/*
 * Checks picture bytes before Qt's QImageReader decodes them, so that a refusal costs little. The
 * checks run in this order: bytes present, within MaxBytes, a signature of an accepted format, and
 * a header size within the side and pixel limits. Then come a JPEG's end marker near the end and a
 * per-format bound on how many pixels the bytes present could code; only after that is the picture
 * decoded. Each refusal returns a null image and, when asked, fills a TPictureRefusal with its
 * kind, a message and the declared size once known. The QString overloads run under the default
 * limits.
 */
#include "framework/model/pictures/VyCheckedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The format the bytes' signature names, empty when none we decode.
QByteArray Signature(const QByteArray &b)
{
    // Only these five leading byte patterns are recognized; anything else gives empty, which
    // Accepts refuses for every format.
    if (b.startsWith("\xFF\xD8\xFF")) return "jpeg";
    if (b.startsWith("\x89PNG\r\n\x1A\n")) return "png";
    if (b.startsWith("BM")) return "bmp";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return "gif";
    if (b.startsWith(QByteArray("\0\0\1\0", 4))) return "ico";
    return {};
}

bool Accepts(TPictureFormat format, const QByteArray &signature)
{
    switch (format) {
    case TPictureFormat::Jpeg: return signature == "jpeg";
    case TPictureFormat::Png: return signature == "png";
    case TPictureFormat::Bmp: return signature == "bmp";
    case TPictureFormat::Gif: return signature == "gif";
    case TPictureFormat::Ico: return signature == "ico";
    // Any takes every recognized format except ICO, so an icon decodes only when Ico is asked for.
    case TPictureFormat::Any: return !signature.isEmpty() && signature != "ico";
    }
    return false;
}

QString WrongFormatText(TPictureFormat format)
{
    return format == TPictureFormat::Jpeg ? QStringLiteral("JPEG 그림이 아닙니다.")
                                          : QStringLiteral("알 수 없는 그림 형식입니다.");
}

QImage Fail(TPictureRefusal *refusal, TPictureFault fault, const QString &text, QSize declared = {})
{
    // The refusal is optional; Fail always returns a null QImage so callers can return its result
    // directly.
    if (refusal) *refusal = {fault, text, declared};
    return {};
}

unsigned Byte(const QByteArray &b, qsizetype i)
{
    // Cast through uint8_t so bytes above 0x7F are not sign-extended; callers keep i inside the
    // array.
    return uint8_t(b[i]);
}

unsigned BigEndian16(const QByteArray &b, qsizetype i)
{
    return Byte(b, i) << 8 | Byte(b, i + 1);
}

unsigned LittleEndian16(const QByteArray &b, qsizetype i)
{
    return Byte(b, i) | Byte(b, i + 1) << 8;
}

quint32 LittleEndian32(const QByteArray &b, qsizetype i)
{
    return quint32(LittleEndian16(b, i)) | quint32(LittleEndian16(b, i + 2)) << 16;
}

// Huffman-coded JPEG (baseline, extended, progressive): every 8 x 8 block
// of a component that a scan codes takes at least one bit (its DC
// difference), and a picture has at least one scan, which codes at least
// one component whole. Other codings are not judged here.
bool JpegCanHold(const QByteArray &b, QSize size)
{
    // Starts after the two-byte start marker and walks segment by segment; whenever the structure
    // cannot be judged it answers true, so only a clear shortfall refuses.
    qsizetype i = 2;
    while (i + 4 <= b.size()) {
        if (Byte(b, i) != 0xFF) return true;
        const unsigned marker = Byte(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers carry no length field and are stepped over whole.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return true;  // no frame header first
        const qsizetype length = BigEndian16(b, i + 2);
        // The length counts itself but not the marker; one running past the bytes passes unjudged.
        if (length < 2 || length > b.size() - i - 2) return true;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            const qsizetype f = i + 4;
            if (length < 8) return true;
            // The component count follows precision, height and width; each component's sampling
            // byte sits at f + 7 + 3c.
            const int components = int(Byte(b, f + 5));
            if (components < 1 || length < 8 + 3 * components) return true;
            int hMax = 1, vMax = 1;
            for (int c = 0; c < components; ++c) {
                const unsigned hv = Byte(b, f + 7 + 3 * c);
                if ((hv >> 4) == 0 || (hv & 15) == 0) return true;
                hMax = std::max(hMax, int(hv >> 4));
                vMax = std::max(vMax, int(hv & 15));
            }
            // Takes the component with the fewest blocks, since only one must be coded whole.
            // Example: 1000 x 800 with sampling 2x2, 1x1, 1x1 gives 12,500 luma and 3,150 chroma
            // blocks, so at least 3,150 bits (394 bytes) are needed.
            double fewest = std::numeric_limits<double>::infinity();
            for (int c = 0; c < components; ++c) {
                const unsigned hv = Byte(b, f + 7 + 3 * c);
                const double w = std::ceil(double(size.width()) * (hv >> 4) / hMax);
                const double h = std::ceil(double(size.height()) * (hv & 15) / vMax);
                fewest = std::min(fewest, std::ceil(w / 8) * std::ceil(h / 8));
            }
            return fewest <= double(b.size()) * 8;
        }
        if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return true;  // lossless, hierarchical or arithmetic-coded frame
        // Skips the marker's two bytes and the segment's length.
        i += 2 + length;
    }
    return true;
}

// Deflate packs at most 1,032 bytes into one (a 258-byte match in two
// bits), so the compressed rows cannot be fewer than their bytes / 1,032.
bool PngCanHold(const QByteArray &b, QSize size)
{
    // The bit depth and colour type sit at bytes 24 and 25 of the header chunk, which needs 29
    // bytes; shorter data passes.
    if (b.size() < 29) return true;
    const unsigned depth = Byte(b, 24);
    int channels = 0;
    switch (Byte(b, 25)) {
    case 0:
    case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return true;
    }
    // Example: a 1000 x 1000 RGBA picture at depth 8 is 4,000,000 bytes, which needs at least
    // 3,875 bytes of file.
    const double bytes = double(size.width()) * size.height() * depth * channels / 8;
    return bytes <= (double(b.size()) + 1) * 1032;
}

// LZW codes are at least two bits wide; a code stands for at most one
// pixel more than the code before it, and for at most 4,096 pixels.
bool GifCanHold(const QByteArray &b, QSize size)
{
    // Two-bit codes give four per byte; the first 4,096 codes can stand for 1, 2, 3 ... pixels,
    // and later ones for 4,096 each. Example: 100 bytes give 400 codes and at most 80,200 pixels.
    const double codes = double(b.size()) * 4;
    const double most =
        codes <= 4096 ? codes * (codes + 1) / 2 : 4096.0 * 4097.0 / 2 + (codes - 4096) * 4096;
    return double(size.width()) * size.height() <= most;
}

// Uncompressed rows are stored whole (the last one's padding may be
// left off); run-length coded pictures can skip rows and are not judged.
bool BmpCanHold(const QByteArray &b, QSize size)
{
    // A 12-byte core header keeps its bit count at 24; the longer headers keep it at 28 and the
    // compression at 30.
    if (b.size() < 26) return true;
    const quint32 offset = LittleEndian32(b, 10);
    const quint32 header = LittleEndian32(b, 14);
    unsigned bitsPerPixel = 0;
    quint32 compression = 0;
    if (header == 12) {
        bitsPerPixel = LittleEndian16(b, 24);
    } else {
        if (b.size() < 34) return true;
        bitsPerPixel = LittleEndian16(b, 28);
        compression = LittleEndian32(b, 30);
    }
    if (compression != 0 && compression != 3 && compression != 6) return true;
    // A pixel offset past the end leaves no room for any row, so the picture is refused.
    if (offset > quint32(b.size())) return false;
    const double rowBits = double(size.width()) * bitsPerPixel;
    // Rows are padded to four bytes. Example: width 10 at 24 bits is 240 bits, a 32-byte row; a
    // height of 5 needs 32 x 4 + 30 = 158 bytes after the offset.
    const double row = std::floor((rowBits + 31) / 32) * 4;
    const double need = row * (size.height() - 1) + std::ceil(rowBits / 8);
    return need <= double(b.size() - qsizetype(offset));
}

}  // namespace

bool PictureBytesCanHold(const QByteArray &Bytes, const QByteArray &Format, QSize Size)
{
    // An empty size passes; DecodeCheckedPicture refuses those before calling here.
    if (Size.isEmpty()) return true;
    if (Format == "jpeg") return JpegCanHold(Bytes, Size);
    if (Format == "png") return PngCanHold(Bytes, Size);
    if (Format == "gif") return GifCanHold(Bytes, Size);
    if (Format == "bmp") return BmpCanHold(Bytes, Size);
    return true;
}

QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format,
                            const TPictureLimits &Limits, TPictureRefusal *Refusal)
{
    // Reset so a success reports None.
    if (Refusal) *Refusal = {};
    if (Bytes.isEmpty())
        return Fail(Refusal, TPictureFault::Empty, QStringLiteral("그림 자료가 비어 있습니다."));
    if (Bytes.size() > Limits.MaxBytes)
        return Fail(Refusal, TPictureFault::TooManyBytes,
                    QStringLiteral("그림 자료가 너무 큽니다."));
    const QByteArray format = Signature(Bytes);
    if (!Accepts(Format, format))
        return Fail(Refusal, TPictureFault::WrongFormat, WrongFormatText(Format));
    // QBuffer needs a non-const array; the copy shares Bytes' data under Qt's implicit sharing.
    QByteArray copy = Bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format stays the one the signature named, and orientation metadata is not applied, so
    // the size checked is the stored one.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // size() reads the header only, without decoding pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return Fail(Refusal, TPictureFault::BadHeader,
                    QStringLiteral("그림의 머리 부분이 손상되었습니다."));
    // The pixel product is taken in 64 bits so large sides cannot overflow it.
    if (size.width() > Limits.MaxSide || size.height() > Limits.MaxSide ||
        qint64(size.width()) * size.height() > Limits.MaxPixels)
        return Fail(Refusal, TPictureFault::TooLarge, QStringLiteral("그림이 너무 큽니다."), size);
    // A JPEG ends with its end-of-image marker; a cut one would decode as
    // a part picture over grey.
    if (format == "jpeg" && !Bytes.right(64).contains(QByteArray("\xFF\xD9", 2)))
        return Fail(Refusal, TPictureFault::DataShort, QStringLiteral("그림 자료가 잘려 있습니다."),
                    size);
    if (!PictureBytesCanHold(Bytes, format, size))
        return Fail(Refusal, TPictureFault::DataShort,
                    QStringLiteral("그림 자료가 그림의 크기를 담을 수 없습니다."), size);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Fail(Refusal, TPictureFault::Undecodable,
                    QStringLiteral("그림을 읽을 수 없습니다: %1").arg(reader.errorString()), size);
    return image;
}

QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, const TPictureLimits &Limits,
                          TPictureRefusal *Refusal)
{
    if (Refusal) *Refusal = {};
    const QFileInfo info(File);
    if (!info.isFile())
        return Fail(Refusal, TPictureFault::Missing, QStringLiteral("그림 파일이 없습니다."));
    // The size is judged before reading, so an oversized file is never loaded.
    if (info.size() > Limits.MaxBytes)
        return Fail(Refusal, TPictureFault::TooManyBytes,
                    QStringLiteral("그림 자료가 너무 큽니다."));
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(Refusal, TPictureFault::Missing, QStringLiteral("그림 파일을 열 수 없습니다."));
    // Reading one byte more than allowed lets DecodeCheckedPicture still refuse a file that holds
    // more than its reported size.
    return DecodeCheckedPicture(f.read(Limits.MaxBytes + 1), Format, Limits, Refusal);
}

QImage DecodeCheckedPicture(const QByteArray &Bytes, TPictureFormat Format, QString *Why)
{
    TPictureRefusal refusal;
    // Runs under the default limits; Why is written only on failure and left untouched on success.
    QImage image = DecodeCheckedPicture(Bytes, Format, TPictureLimits{}, &refusal);
    if (Why && image.isNull()) *Why = refusal.Why;
    return image;
}

QImage ReadCheckedPicture(const QString &File, TPictureFormat Format, QString *Why)
{
    TPictureRefusal refusal;
    QImage image = ReadCheckedPicture(File, Format, TPictureLimits{}, &refusal);
    if (Why && image.isNull()) *Why = refusal.Why;
    return image;
}
