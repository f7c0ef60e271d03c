// The window at the edges of its resources: a solve that runs out of memory and a paste
// too long to be solved are refused in the "Feilmelding" box, and the entry line and the
// report shown before stay as they were.

#include <new>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/Unit1.h"
#include "line_lists.h"
#include "notation/messages.h"
#include "platform/context_menus.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"
#include "solver/solve.h"

namespace {

QStringList paneLines(const TForm1& form) {
    return toStringList(form.RichEdit1->lines());
}

bool clickSolve(TForm1& form) {
    QSignalSpy finished(&form, &TForm1::solveFinished);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    return finished.wait(60000) && !form.isSolving();
}

// A window that has shown the report of "x+2=5" and holds `entry` in its entry line.
void solveFirst(TForm1& form, const QString& entry) {
    form.Edit1->setText(QStringLiteral("x+2=5"));
    QVERIFY(clickSolve(form));
    QVERIFY(form.RichEdit1->lineCount() > 0);
    form.Edit1->setText(entry);
}

QString text(tvime::TextView view) {
    return tvime::toQString(view);
}

// "1+1+…+1+x=1", long enough that its length alone decides its refusal.
QString overlongEquation() {
    QString equation;
    for (int terms = 1 << 20;; terms *= 2) {
        equation = QStringLiteral("1+").repeated(terms) + QStringLiteral("x=1");
        const QStringView view(equation);
        if (tvime::tooLongForItsForms({view.utf16(), static_cast<std::size_t>(view.size())}))
            return equation;
    }
}

void pasteBy(const QString& way, QLineEdit& field) {
    if (way == "ctrl_v") {
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "shift_insert") {
        QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QMenu* menu = tvime::makeLineEditMenu(field);
        for (QAction* action : menu->actions())
            if (action->text() == text(tvime::menuTexts::paste)) {
                QVERIFY(action->isEnabled());
                action->trigger();
            }
        delete menu;
    }
}

} // namespace

class EntryLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void outOfMemoryIsARefusal_data();
    void outOfMemoryIsARefusal();
    void outOfMemoryUnderARealLimit();
    void overlongPasteIsRefused_data();
    void overlongPasteIsRefused();
};

void EntryLimitsTest::outOfMemoryIsARefusal_data() {
    QTest::addColumn<bool>("thrown");
    QTest::newRow("thrown_by_the_solve") << true;
    QTest::newRow("refused_by_the_engine") << false;
}

// Whether the solve function throws or the engine gives the refusal itself, the window
// shows the same box and keeps what it showed; the next solve works as ever.
void EntryLimitsTest::outOfMemoryIsARefusal() {
    QFETCH(bool, thrown);
    TForm1 form;
    solveFirst(form, QStringLiteral("x+3=7"));
    const QStringList before = paneLines(form);
    form.setSolveFunction([thrown](tvime::TextView, const tvime::SolveOptions&) {
        if (thrown)
            throw std::bad_alloc();
        tvime::SolveOutcome outcome;
        outcome.refusal = tvime::messages::outOfMemory;
        return outcome;
    });
    {
        RefusalRecorder refusals;
        QVERIFY(clickSolve(form));
        QCOMPARE(refusals.titles, QStringList{"Feilmelding"});
        QCOMPARE(refusals.texts, QStringList{text(tvime::messages::outOfMemory)});
    }
    QCOMPARE(form.Edit1->text(), QStringLiteral("x+3=7"));
    QCOMPARE(paneLines(form), before);

    form.setSolveFunction([](tvime::TextView equation, const tvime::SolveOptions& options) {
        return tvime::solve(equation, options);
    });
    RefusalRecorder refusals;
    QVERIFY(clickSolve(form));
    QVERIFY(refusals.texts.isEmpty());
    QCOMPARE(paneLines(form), toStringList(tvime::solve(u"x+3=7", form.currentOptions()).report));
}

// The window in a process of its own whose address space is limited just above what it
// uses: the long product's working cannot fit.
void EntryLimitsTest::outOfMemoryUnderARealLimit() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#else
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(TVIME_OUT_OF_MEMORY_CHILD), {});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList shown = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    QCOMPARE(shown, QStringList({"Feilmelding", text(tvime::messages::outOfMemory),
                                 "entry line kept", "report kept", ""}));
#endif
}

void EntryLimitsTest::overlongPasteIsRefused_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("overlong");
    for (const char* way : {"ctrl_v", "shift_insert", "menu"}) {
        QTest::addRow("%s_overlong", way) << way << true;
        QTest::addRow("%s_short", way) << way << false;
    }
}

// An overlong paste is refused before it is converted and leaves the line as it was; a
// short one is pasted at the caret.
void EntryLimitsTest::overlongPasteIsRefused() {
    QFETCH(QString, way);
    QFETCH(bool, overlong);
    static const QString longText = overlongEquation();
    TForm1 form;
    solveFirst(form, QStringLiteral("x+2="));
    const QStringList before = paneLines(form);
    form.Edit1->setFocus();
    form.Edit1->setCursorPosition(4);
    QApplication::clipboard()->setText(overlong ? longText : QStringLiteral("5"));

    RefusalRecorder refusals;
    pasteBy(way, *form.Edit1);
    if (overlong) {
        QCOMPARE(refusals.titles, QStringList{"Feilmelding"});
        QCOMPARE(refusals.texts, QStringList{text(tvime::messages::equationTooLong)});
        QCOMPARE(form.Edit1->text(), QStringLiteral("x+2="));
    } else {
        QVERIFY(refusals.texts.isEmpty());
        QCOMPARE(form.Edit1->text(), QStringLiteral("x+2=5"));
    }
    QCOMPARE(paneLines(form), before);
    QApplication::clipboard()->clear();
}

int runEntryLimitsTests(int argc, char** argv) {
    EntryLimitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "entry_limits_test.moc"
