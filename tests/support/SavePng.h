// Writes the pictures the tests keep for looking at (screenshots of pages and dialogs) as PNG
// files, fast: every row unfiltered, packed at zlib's fastest level, three channels for a picture
// whose every pixel is opaque (a window's) and four otherwise. The same pixels as QImage::save
// writes, in a fifth of its time (it tries every row filter on every row and packs at the default
// level); the files come out about as large.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>

namespace testsupport {

namespace pngdetail {

inline std::uint32_t Crc(const QByteArray& bytes, std::uint32_t crc = 0xFFFFFFFFu)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (const char b : bytes)
        crc = table[(crc ^ std::uint8_t(b)) & 0xFFu] ^ (crc >> 8);
    return crc;
}

inline void Chunk(QByteArray& out, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(std::uint32_t(data.size()), length);
    out.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    char crc[4];
    qToBigEndian(Crc(typed) ^ 0xFFFFFFFFu, crc);
    out.append(crc, 4);
}

} // namespace pngdetail

// True when the file was written.
inline bool SavePng(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    // Opaque pixels read the same premultiplied or not.
    const QImage argb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                                image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    bool opaque = true;
    for (int y = 0; opaque && y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        opaque = argb.format() == QImage::Format_RGB32 ||
                 std::all_of(line, line + width, [](QRgb p) { return qAlpha(p) == 0xFF; });
    }
    const int channels = opaque ? 3 : 4;
    const qsizetype row = 1 + qsizetype(width) * channels;
    QByteArray raw(row * height, Qt::Uninitialized);
    char* to = raw.data();
    if (opaque) {
        for (int y = 0; y < height; ++y) {
            *to++ = 0;  // filter: none
            const QRgb* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                *to++ = char(qRed(from[x]));
                *to++ = char(qGreen(from[x]));
                *to++ = char(qBlue(from[x]));
            }
        }
    } else {
        const QImage rgba = argb.convertToFormat(QImage::Format_RGBA8888);  // not premultiplied
        for (int y = 0; y < height; ++y) {
            *to++ = 0;
            to = std::copy(rgba.constScanLine(y), rgba.constScanLine(y) + 4 * qsizetype(width), to);
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian(std::uint32_t(width), header.data());
    qToBigEndian(std::uint32_t(height), header.data() + 4);
    header[8] = 8;                  // bits a channel
    header[9] = opaque ? 2 : 6;     // truecolour, with alpha when not opaque
    // qCompress puts the length before zlib's stream; the stream is what the image data chunk holds.
    const QByteArray packed = qCompress(raw, 1).mid(4);
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    pngdetail::Chunk(file, "IHDR", header);
    pngdetail::Chunk(file, "IDAT", packed);
    pngdetail::Chunk(file, "IEND", QByteArray());
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size();
}

} // namespace testsupport
