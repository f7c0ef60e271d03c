// The window in a process whose address space is limited: it shows a report, then, with
// the limit set just above what the process uses, is asked for a report far larger than
// what is left. Prints the refusal boxes' titles and texts, then whether the entry line
// and the report shown before were kept; exits non-zero if the window did not finish.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include "app/Unit1.h"
#include "line_lists.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"

namespace {

bool solve(TForm1& form) {
    QSignalSpy finished(&form, &TForm1::solveFinished);
    form.Button1Click();
    return finished.wait(60000) && !form.isSolving();
}

// The address space in use now, and a limit this much above it.
bool limitAddressSpace(rlim_t headroom) {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    if (!(statm >> pages))
        return false;
    const rlim_t used = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + headroom, used + headroom};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TForm1 form;
    RefusalRecorder refusals;
    form.Edit1->setText(QStringLiteral("x+2=5"));
    if (!solve(form) || form.RichEdit1->lineCount() == 0)
        return 2;
    const QStringList before = toStringList(form.RichEdit1->lines());
    // Its report is 33.8 million characters; the engine needs twice that at least.
    const QString nines = QStringLiteral("9").repeated(20);
    const QString equation = QStringLiteral("x=") + nines + QChar(0xB7) + nines;
    form.Edit1->setText(equation);
    if (!limitAddressSpace(rlim_t{40} << 20))
        return 3;
    if (!solve(form))
        return 4;
    for (qsizetype at = 0; at < refusals.titles.size(); ++at)
        std::printf("%s\n%s\n", refusals.titles[at].toUtf8().constData(),
                    refusals.texts[at].toUtf8().constData());
    std::printf("%s\n", form.Edit1->text() == equation ? "entry line kept" : "entry line lost");
    std::printf("%s\n",
                toStringList(form.RichEdit1->lines()) == before ? "report kept" : "report lost");
    return 0;
}
