// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns an SVG image into pixels at 1× and 2× of its own size, NAME.argb and
// NAME@2x.argb, so that the program itself needs no SVG renderer, nor an image decoder: each file
// is the width and the height (32 bits each, in the machine's order), then the rows of
// premultiplied ARGB32 pixels, as the program paints them. With --png SIZE it renders the image
// SIZE pixels square into a PNG file instead, for icon themes to install.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage render(QSvgRenderer &renderer, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

bool rasterise(QSvgRenderer &renderer, int ratio, const QString &output)
{
    const QImage image = render(renderer, renderer.defaultSize() * ratio);
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 size[2] = {quint32(image.width()), quint32(image.height())};
    bool written = file.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = file.write(reinterpret_cast<const char *>(image.constScanLine(y)), row) == row;
    return written && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    const bool png = argc == 5 && std::strcmp(argv[1], "--png") == 0;
    if (argc != 3 && !png) {
        std::fprintf(stderr, "usage: rasterise INPUT.svg OUTPUT_FOLDER\n"
                             "       rasterise --png SIZE INPUT.svg OUTPUT.png\n");
        return 2;
    }
    // QtSvg draws with QPainter, which needs a GUI application but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const char *input = png ? argv[3] : argv[1];
    QSvgRenderer renderer(QString::fromLocal8Bit(input));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "rasterise: %s is not a valid SVG image\n", input);
        return 1;
    }
    if (png) {
        const int size = std::atoi(argv[2]);
        if (size <= 0 ||
            !render(renderer, QSize(size, size)).save(QString::fromLocal8Bit(argv[4]))) {
            std::fprintf(stderr, "rasterise: cannot write %s at %s pixels\n", input, argv[2]);
            return 1;
        }
        return 0;
    }
    const QString stem = QString::fromLocal8Bit(argv[2]) + '/' +
                         QFileInfo(QString::fromLocal8Bit(input)).completeBaseName();
    if (!rasterise(renderer, 1, stem + ".argb") || !rasterise(renderer, 2, stem + "@2x.argb")) {
        std::fprintf(stderr, "rasterise: cannot write the images of %s\n", input);
        return 1;
    }
    return 0;
}
