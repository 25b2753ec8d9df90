// The HEIC and AVIF conversion on arbitrary bytes: the decoder reads what a picture server sent.
#include "FuzzInput.h"
#include "download/HeifPictures.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IsoMedia media = IsoMediaOf(bytes);
    const QByteArray jpeg = HeifToJpeg(bytes);
    // Whatever comes out is a JPEG: it starts with its marker.
    FUZZ_CHECK(jpeg.isEmpty() || jpeg.startsWith("\xFF\xD8"));
    FUZZ_CHECK(media == IsoMedia::None || bytes.mid(4, 4) == "ftyp");
    return 0;
}
