// The item readers on pages built to exhaust them, at growing sizes: CPU seconds per page and the
// process's peak memory after each, to show that time grows linearly and memory stays flat.
//   hostile_pages_bench [MEBIBYTES]   (the largest page, 60 by default)
#include "market/ItemReaders.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>

namespace {

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Shape {
    const char* name;
    std::function<QString(qsizetype)> page; // a page of about the size (characters)
};

} // namespace

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::atoi(argv[1]) : 60;
    const Shape shapes[] = {
        {"auctionImages: [][]...", [](qsizetype n) { return QStringLiteral("<script>var g_config = {auctionImages: ") + QString(n, u'[') + QStringLiteral("</script>"); }},
        {"script object of brackets", [](qsizetype n) {
             return QStringLiteral("<script>var a = window.__ICE_APP_CONTEXT__ || {};var b = ") + QStringLiteral("[]").repeated(n / 2) + QStringLiteral("</script>");
         }},
        {"mark and open <ul>", [](qsizetype n) { return QStringLiteral("auctionImages") + QStringLiteral("<ul>").repeated(n / 4); }},
    };
    std::printf("%-28s %8s %10s %10s\n", "page", "MiB", "CPU s", "peak MiB");
    for (const Shape& shape : shapes) {
        for (int mib = largest / 4; mib <= largest; mib *= 2) {
            const QString page = shape.page(qsizetype(mib) * 1024 * 1024 / 2); // two bytes a character
            const std::clock_t start = std::clock();
            ItemPage read;
            ReadLaterItemPage(page, QString(), true, read);
            DescriptionToFetch(page, QString(), true);
            std::printf("%-28s %8d %10.2f %10.1f\n", shape.name, mib, double(std::clock() - start) / CLOCKS_PER_SEC, PeakMiB());
        }
    }
    return 0;
}
