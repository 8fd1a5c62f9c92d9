// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns an SVG image into PNG files at 1× and 2× of its own size, NAME.png and
// NAME@2x.png, so that the program itself needs no SVG renderer.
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
    return image.save(output, "PNG");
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
    if (!rasterise(renderer, 1, stem + ".png") || !rasterise(renderer, 2, stem + "@2x.png")) {
        std::fprintf(stderr, "rasterise: cannot write the images of %s\n", argv[1]);
        return 1;
    }
    return 0;
}
