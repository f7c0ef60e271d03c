// From a click of the solve button to a filled report pane, offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>

#include "app/Unit1.h"
#include "notation/line_list.h"
#include "platform/report_lines.h"

namespace {

QApplication& offscreenApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_window";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// One solve through the button, waiting for its outcome, then the events that
// lay out and paint the pane.
void solveThroughTheButton(benchmark::State& state, const QString& equation) {
    offscreenApplication();
    TForm1 form;
    form.show();
    form.Edit1->setText(equation);
    QEventLoop untilShown;
    QObject::connect(&form, &TForm1::solveFinished, &untilShown, &QEventLoop::quit);
    for (auto _ : state) {
        form.Button1->click();
        untilShown.exec();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.RichEdit1->lineCount());
    }
    state.counters["lines"] = static_cast<double>(form.RichEdit1->lineCount());
    state.counters["characters"] = static_cast<double>(form.RichEdit1->lines().characterCount());
}

void BM_SolveSmallEquation(benchmark::State& state) {
    solveThroughTheButton(state, QStringLiteral("x+2=5"));
}
BENCHMARK(BM_SolveSmallEquation)->Unit(benchmark::kMillisecond);

// A product of two numbers of n digits each, with all its working.
void BM_SolveLongMultiplication(benchmark::State& state) {
    const auto digits = static_cast<qsizetype>(state.range(0));
    solveThroughTheButton(state, QStringLiteral("x=") + QString(digits, u'7') + QChar(0x00B7) +
                                     QString(digits, u'9'));
}
BENCHMARK(BM_SolveLongMultiplication)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// Lines shaped like working lines, the way the report of a long calculation looks.
tvime::LineList workingLines(std::size_t count) {
    tvime::LineList lines;
    lines.reserve(count * 40, count);
    const tvime::Text line = u"+(7·A/3)+(9·A/2)+(||||||| + |||||||||)=";
    for (std::size_t i = 0; i < count; ++i)
        lines.append(i % 10 == 9 ? tvime::Text() : line);
    return lines;
}

// Filling the shown pane in one go, the path every report takes.
void BM_FillReportPane(benchmark::State& state) {
    offscreenApplication();
    const tvime::LineList lines = workingLines(static_cast<std::size_t>(state.range(0)));
    tvime::ReportLines pane;
    pane.resize(835, 633);
    pane.show();
    for (auto _ : state) {
        pane.fill(lines);
        QApplication::processEvents();
        benchmark::DoNotOptimize(pane.lineCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillReportPane)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
