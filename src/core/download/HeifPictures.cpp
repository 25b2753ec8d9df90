/*
 * Recognises HEIC and AVIF pictures by the ISO media brands in their first bytes, then either
 * re-encodes them as JPEG or gives them their own extension. IsoMediaOf gathers the brands through
 * Brands and checks the AVIF set first, then HEIC, then MP4. HeifToJpeg decodes the primary image
 * with libheif into RGBA, flattens it onto white, and passes RGB rows to EncodeJpeg, which uses
 * libjpeg with an in-memory destination. FinishHeifPicture applies these to one saved file.
 * libheif is initialised once before any context is made, and each libheif object is freed by a
 * unique_ptr deleter.
 */
#include "HeifPictures.h"

#include "text/WholeFile.h"

#include <QFile>

#include <libheif/heif.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <mutex>

#include <jpeglib.h>

namespace {

constexpr int kJpegQuality = 95;
constexpr int kMostSide = 16384;               // the decoder refuses larger images
constexpr int64_t kMostPixels = 100'000'000;   // 100 megapixels
constexpr qint64 kMostHeifBytes = 256LL << 20; // read for conversion at most

// Compares exactly four bytes, so "M4V " needs its trailing space. A brand cut short by a
// truncated head matches nothing.
bool BrandIn(const QByteArray& brand, std::initializer_list<const char*> brands) {
    for (const char* b : brands) {
        if (brand == QByteArray(b, 4))
            return true;
    }
    return false;
}

// The major brand and the compatible brands that the bytes hold.
QList<QByteArray> Brands(const QByteArray& head) {
    QList<QByteArray> brands{head.mid(8, 4)};
    // The ftyp box size is the big-endian 32-bit value in bytes 0–3. Bytes 12–15, the minor
    // version, are skipped. The caller must supply at least 12 bytes.
    const uint32_t boxSize = (uint32_t(uint8_t(head[0])) << 24) | (uint32_t(uint8_t(head[1])) << 16) |
                             (uint32_t(uint8_t(head[2])) << 8) | uint32_t(uint8_t(head[3]));
    // Brands stop at whichever comes first: the box end or the bytes read. A size under 16 yields
    // only the major brand. A size of 32 with 256 bytes read gives brands at 16, 20, 24 and 28.
    const qsizetype end = std::min<qsizetype>(head.size(), boxSize < 16 ? 16 : qsizetype(boxSize));
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        brands << head.mid(at, 4);
    return brands;
}

struct HeifContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// call_once makes concurrent first callers on several picture threads wait for the single
// heif_init.
void InitHeifOnce() {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// manager must stay the first member: libjpeg's err pointer is the address of manager, which
// OnJpegError casts back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process, with a jump back to
// EncodeJpeg's setjmp.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// RGB rows (3 bytes a pixel) as a JPEG; empty on failure.
QByteArray EncodeJpeg(const std::vector<uint8_t>& rgb, int width, int height) {
    jpeg_compress_struct jpeg{};
    JpegError error{};
    jpeg.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The second return from setjmp after a libjpeg error frees the compressor and any partial
    // output buffer, then returns empty.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&jpeg);
        std::free(out);
        return QByteArray();
    }
    jpeg_create_compress(&jpeg);
    // libjpeg allocates the output buffer and sets out and outSize; the buffer is released with
    // free below.
    jpeg_mem_dest(&jpeg, &out, &outSize);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        // Row y starts at y × width × 3 in the packed buffer. libjpeg takes a non-const row
        // pointer but only reads input rows.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(jpeg.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QString Stem(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

} // namespace

IsoMedia IsoMediaOf(const QByteArray& firstBytes) {
    // Fewer than 12 bytes cannot hold the major brand.
    if (firstBytes.size() < 12 || firstBytes.mid(4, 4) != "ftyp")
        return IsoMedia::None;
    // AVIF is searched across all brands before HEIC, so a file listing both avif and mif1 is
    // AVIF.
    const QList<QByteArray> brands = Brands(firstBytes);
    for (const QByteArray& brand : brands) {
        if (BrandIn(brand, {"avif", "avis"}))
            return IsoMedia::Avif;
    }
    for (const QByteArray& brand : brands) {
        if (BrandIn(brand, {"heic", "heix", "hevc", "mif1", "msf1"}))
            return IsoMedia::Heic;
    }
    // It counts as a video only when no picture brand is present.
    for (const QByteArray& brand : brands) {
        if (BrandIn(brand, {"isom", "iso2", "mp41", "mp42", "avc1", "M4V "}))
            return IsoMedia::Mp4;
    }
    return IsoMedia::None;
}

QByteArray HeifToJpeg(const QByteArray& heif) {
    InitHeifOnce();
    std::unique_ptr<heif_context, HeifContextDeleter> context(heif_context_alloc());
    if (!context)
        return QByteArray();
    heif_context_set_maximum_image_size_limit(context.get(), kMostSide);
    heif_context_set_max_decoding_threads(context.get(), 0); // the picture slots run in parallel already
    // Without copy, libheif reads straight from heif's buffer, which outlives the context made in
    // this call.
    if (heif_context_read_from_memory_without_copy(context.get(), heif.constData(), size_t(heif.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return QByteArray();
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return QByteArray();
    std::unique_ptr<heif_image_handle, HeifHandleDeleter> handle(rawHandle);
    // The declared size is checked before decoding, so an oversized picture is refused without
    // allocating its pixels. For example, 12000×9000 = 108 million pixels is refused.
    const int declaredWidth = heif_image_handle_get_width(handle.get());
    const int declaredHeight = heif_image_handle_get_height(handle.get());
    if (declaredWidth <= 0 || declaredHeight <= 0 || int64_t(declaredWidth) * declaredHeight > kMostPixels)
        return QByteArray();
    heif_image* rawImage = nullptr;
    // Interleaved RGBA gives 4 bytes per pixel, with alpha even for an opaque picture.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return QByteArray();
    std::unique_ptr<heif_image, HeifImageDeleter> image(rawImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded plane is checked again because its size may differ from the declared one. Each
    // row must hold width×4 bytes for the loop below.
    if (!plane || width <= 0 || height <= 0 || int64_t(width) * height > kMostPixels || stride < width * 4)
        return QByteArray();
    // Onto white: a transparent pixel becomes white, as a viewer without alpha shows it.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart in the plane but are packed at width×3 in rgb.
        const uint8_t* in = plane + size_t(y) * size_t(stride);
        uint8_t* out = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            const unsigned alpha = in[3];
            // Blends over white with rounding. With c=0 and a=128: (0 + 255·127 + 127)/255 =
            // 32512/255 = 127. a=255 keeps c, and a=0 gives 255.
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((in[c] * alpha + 255u * (255u - alpha) + 127u) / 255u);
        }
    }
    return EncodeJpeg(rgb, width, height);
}

QString FinishHeifPicture(const QString& path, bool convert) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path;
    const IsoMedia media = IsoMediaOf(file.read(kIsoMediaHeadBytes));
    if (media != IsoMedia::Heic && media != IsoMedia::Avif)
        return path;
    const QString stem = Stem(path);
    // Files over 256 MiB skip conversion and fall through to renaming.
    if (convert && file.size() <= kMostHeifBytes) {
        // The head read moved the file position, so the file is rewound to read it whole.
        file.seek(0);
        const QByteArray jpeg = HeifToJpeg(file.readAll());
        const QString target = stem + QStringLiteral(".jpg");
        // The target may be the path itself, as with a ".jpg" holding HEIC. Otherwise PathTaken
        // must report nothing there.
        if (!jpeg.isEmpty() && (target == path || !PathTaken(target)) && WriteNewFile(target, jpeg)) {
            // The original is removed only after the JPEG has been written.
            if (target != path)
                QFile::remove(path);
            return target;
        }
    }
    // Reached when convert is false, the file is too large, or conversion or writing fails.
    file.close();
    const QString kept = stem + (media == IsoMedia::Avif ? QStringLiteral(".avif") : QStringLiteral(".heic"));
    // A name that is already right, or a refused rename, leaves the path as it was. For example,
    // "a.jpg" holding AVIF becomes "a.avif" unless that name is taken.
    if (kept == path || !RenameWithoutReplacing(path, kept))
        return path;
    return kept;
}
