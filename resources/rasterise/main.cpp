// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns an SVG image into pixels at 1× and 2× of its own size, NAME.argb and
// NAME@2x.argb, so that the program itself needs no SVG renderer, nor an image decoder: each file
// is the width and the height (32 bits each, in the machine's order), then the rows of
// premultiplied ARGB32 pixels, as the program paints them.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool rasterise(QSvgRenderer &renderer, int ratio, const QString &output)
{
    QImage image(renderer.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: rasterise INPUT.svg OUTPUT_FOLDER\n");
        return 2;
    }
    // QtSvg draws with QPainter, which needs a GUI application but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString input = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "rasterise: %s is not a valid SVG image\n", argv[1]);
        return 1;
    }
    const QString stem =
        QString::fromLocal8Bit(argv[2]) + '/' + QFileInfo(input).completeBaseName();
    if (!rasterise(renderer, 1, stem + ".argb") || !rasterise(renderer, 2, stem + "@2x.argb")) {
        std::fprintf(stderr, "rasterise: cannot write the images of %s\n", argv[1]);
        return 1;
    }
    return 0;
}
