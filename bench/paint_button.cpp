// SPDX-License-Identifier: GPL-3.0-or-later
// What the state image cache of TBGRAButton saves: painting a state from its cached image, as
// paintEvent does, against building that image again with paintButton().
#include "ButtonPainter.h"
#include "SvgImage.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using ButtonStyle::State;

ButtonContent headerButton()
{
    ButtonContent content;
    content.size = QSize(25, 25);
    content.glyph = renderSvg(QStringLiteral(":/resources/hide.svg"), 1);
    content.glyphSize = content.glyph.deviceIndependentSize().toSize();
    content.glyphMargin = 0;
    return content;
}

ButtonContent okButton()
{
    ButtonContent content;
    content.size = QSize(115, 24);
    content.caption = QStringLiteral("\u041E\u041A"); // Cyrillic O and K
    content.font = QFont();
    return content;
}

const ButtonContent &content(bool header)
{
    static const ButtonContent header_ = headerButton();
    static const ButtonContent ok = okButton();
    return header ? header_ : ok;
}

State stateOf(const benchmark::State &bench)
{
    return static_cast<State>(bench.range(0));
}

template <bool Header> void fromCache(benchmark::State &bench)
{
    const ButtonContent &button = content(Header);
    const QImage cached = paintButton(button, stateOf(bench));
    // The widget paints into a backing store image of its own size.
    QImage target(button.size, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    for (auto _ : bench) {
        QPainter painter(&target);
        painter.drawImage(0, 0, cached);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}

template <bool Header> void anew(benchmark::State &bench)
{
    const ButtonContent &button = content(Header);
    for (auto _ : bench) {
        QImage image = paintButton(button, stateOf(bench));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void states(benchmark::internal::Benchmark *b)
{
    b->ArgName("state")->DenseRange(0, ButtonStyle::StateCount - 1);
}

BENCHMARK(fromCache<true>)->Name("header_25x25/cached")->Apply(states);
BENCHMARK(anew<true>)->Name("header_25x25/paintButton")->Apply(states);
BENCHMARK(fromCache<false>)->Name("ok_115x24/cached")->Apply(states);
BENCHMARK(anew<false>)->Name("ok_115x24/paintButton")->Apply(states);

// Keeps the CPU time per iteration of each run, for the closing ratios: on a shared machine it
// moves less than the wall time.
class Reporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, as the library's own reporter does.
    Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printRatios(const std::map<std::string, double> &times)
{
    static const char *const stateNames[] = {"normal", "hover", "clicked"};
    for (const char *button : {"header_25x25", "ok_115x24"}) {
        double cached = 0, built = 0;
        std::string line;
        int found = 0;
        for (int state = 0; state < ButtonStyle::StateCount; ++state) {
            const std::string suffix = "/state:" + std::to_string(state);
            const auto c = times.find(std::string(button) + "/cached" + suffix);
            const auto b = times.find(std::string(button) + "/paintButton" + suffix);
            if (c == times.end() || b == times.end())
                continue;
            cached += c->second;
            built += b->second;
            ++found;
            char part[64];
            std::snprintf(part, sizeof part, " %s %.1fx", stateNames[state], b->second / c->second);
            line += part;
        }
        if (found)
            std::printf("%s: paintButton / cached = %.1fx CPU time over %d states (%s)\n", button,
                        built / cached, found, line.c_str() + 1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed to paint into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (content(true).glyph.isNull()) {
        std::fprintf(stderr, "the glyph :/resources/hide.svg did not render\n");
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    printRatios(reporter.times);
    return 0;
}
