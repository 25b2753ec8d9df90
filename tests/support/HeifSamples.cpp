/*
 * Encodes small synthetic HEIC (HEVC) or AVIF (AV1) pictures with libheif and keeps each result in
 * a process-wide cache. HeifSample takes a mutex, looks up the kind, size and alpha key, and calls
 * Encode only on a miss. Encode fills an interleaved RGB or RGBA plane, encodes it, and writes the
 * file through a heif_writer whose callback, Append, appends to the QByteArray given as userdata.
 * The file also gives LeakSanitizer a suppression list for the x265 library.
 */
#include "HeifSamples.h"

#include <libheif/heif.h>

#include <QMap>

#include <mutex>
#include <tuple>

namespace {

// Writer callback: libheif hands over the encoded bytes, which are appended to the QByteArray
// passed as userdata, and Ok is reported.
heif_error Append(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Returns the encoded file, or an empty array when no encoder exists for the format, the encode
// fails or the write fails.
QByteArray Encode(HeifSampleKind kind, int width, int height, bool alpha) {
    heif_init(nullptr);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(
            context, kind == HeifSampleKind::Heic ? heif_compression_HEVC : heif_compression_AV1, &encoder)
            .code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 60);
        heif_image* image = nullptr;
        heif_image_create(width, height, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
        // One interleaved plane of 8 bits per channel, holding 3 or 4 channels per pixel.
        heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
        int stride = 0;
        // Rows are addressed by the returned stride, which can be larger than width × channels.
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        const int channels = alpha ? 4 : 3;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = plane + y * stride + x * channels;
                // Red rises across and green down the picture: with width 64, x = 32 gives
                // 32*255/64 = 127.
                p[0] = uint8_t(x * 255 / width);
                p[1] = uint8_t(y * 255 / height);
                p[2] = 128;
                if (alpha)
                    p[3] = x < width / 2 ? 0 : 255;
            }
        }
        // Encodes into the context; the bytes are written out only when this succeeds.
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok) {
            // Writer interface version 1, with Append as its write function.
            heif_writer writer{1, Append};
            if (heif_context_write(context, &writer, &bytes).code != heif_error_Ok)
                bytes.clear();
        }
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return bytes;
}

} // namespace

QByteArray HeifSample(HeifSampleKind kind, int width, int height, bool alpha) {
    // Tests on several threads share one cache. Encoding inside the lock means each key is encoded
    // once, and an empty result is cached as well, so a missing encoder is not retried.
    static std::mutex lock;
    static QMap<std::tuple<int, int, int, bool>, QByteArray> made;
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_tuple(int(kind), width, height, alpha);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, Encode(kind, width, height, alpha));
    return *it;
}

// x265 keeps a few small blocks of its encoder to the end of the process; they are the encoder
// library's, not ours, so the leak checker of the sanitizer builds passes over them.
extern "C" const char* __lsan_default_suppressions() {
    // One suppression rule per line, matched against the library name in leak stacks.
    return "leak:libx265.so\n";
}
