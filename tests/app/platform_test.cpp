// The platform layer: the report pane's line operations, the refusal box
// and finding the program's font.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "notation/messages.h"
#include "platform/program_font.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"

using tvime::LineList;
using tvime::ReportLines;
using tvime::Text;

namespace {

QStringList shownLines(const ReportLines& pane) {
    QStringList lines;
    for (std::size_t i = 0; i < pane.lineCount(); ++i)
        lines.append(tvime::toQString(pane.line(i)));
    return lines;
}

LineList lineList(const QStringList& lines) {
    LineList list;
    for (const QString& line : lines)
        list.append(tvime::fromQString(line));
    return list;
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void reportLinesEditLineByLine();
    void reportLinesIgnoreLinesBeyondTheLast();
    void reportLinesKeepAnEmptyFirstLine();
    void fillShowsExactlyTheList_data();
    void fillShowsExactlyTheList();
    void reportPaneIsReadOnlyScrollableAndCopyable();
    void reportPaneSelectsTextWithTheMouse();
    void refusalGoesThroughThePresenter();
    void refusalBoxHasOneOkButton();
    void fontFileIsFoundInTheFirstFolderHoldingIt();
};

void PlatformTest::reportLinesEditLineByLine() {
    ReportLines pane;
    for (const char16_t* line : {u"Tvime:", u"+(x)=+(5)", u"", u"Utfall:"})
        pane.appendLine(line);
    QCOMPARE(shownLines(pane), (QStringList{"Tvime:", "+(x)=+(5)", "", "Utfall:"}));

    pane.replaceLine(1, u"x=5");
    pane.deleteLine(2);
    QCOMPARE(shownLines(pane), (QStringList{"Tvime:", "x=5", "Utfall:"}));

    pane.deleteLine(2);
    QCOMPARE(shownLines(pane), (QStringList{"Tvime:", "x=5"}));
    QCOMPARE(pane.plainText(), QStringLiteral("Tvime:\nx=5"));

    pane.deleteLine(0);
    pane.deleteLine(0);
    QCOMPARE(pane.lineCount(), std::size_t{0});
    QCOMPARE(pane.plainText(), QString());

    pane.appendLine(u"a");
    pane.clearLines();
    QCOMPARE(pane.lineCount(), std::size_t{0});
}

void PlatformTest::reportLinesIgnoreLinesBeyondTheLast() {
    ReportLines pane;
    QCOMPARE(pane.line(0), Text());
    pane.appendLine(u"a");
    pane.appendLine(u"b");
    QCOMPARE(pane.line(2), Text());
    QCOMPARE(pane.line(1000), Text());
    pane.replaceLine(2, u"c");
    pane.deleteLine(5);
    QCOMPARE(shownLines(pane), (QStringList{"a", "b"}));
}

void PlatformTest::reportLinesKeepAnEmptyFirstLine() {
    ReportLines pane;
    pane.appendLine(u"");
    pane.appendLine(u"x");
    QCOMPARE(shownLines(pane), (QStringList{"", "x"}));
    pane.deleteLine(1);
    QCOMPARE(shownLines(pane), QStringList{""});
}

void PlatformTest::fillShowsExactlyTheList_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("report_head") << QStringList{"Tvime:", "x+2=5", "Utfall:", "x=3.000"};
    QTest::newRow("empty_lines_kept") << QStringList{"", "Skaping:", "", "", "x=5-2", ""};
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("nynorsk_and_signs") << QStringList{"Oppløysing:", "5·2:1\\4/2", "Fråtrekkjing:"};
}

void PlatformTest::fillShowsExactlyTheList() {
    QFETCH(QStringList, lines);
    ReportLines pane;
    pane.appendLine(u"an earlier report");
    pane.fill(lineList(lines));
    QCOMPARE(pane.lineCount(), static_cast<std::size_t>(lines.size()));
    QCOMPARE(shownLines(pane), lines);
    const LineList readBack = pane.lines();
    QCOMPARE(readBack.size(), static_cast<std::size_t>(lines.size()));
    QCOMPARE(pane.plainText(), lines.join('\n'));
}

void PlatformTest::reportPaneIsReadOnlyScrollableAndCopyable() {
    ReportLines pane;
    pane.resize(200, 100);
    const QString longLine =
        QStringLiteral("a line far too long to fit into two hundred pixels of width at all");
    pane.fill(lineList({longLine, "b", "c"}));
    QCOMPARE(pane.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The whole of the longest line can be scrolled into view, and not much more.
    const int scrolledWidth = pane.horizontalScrollBar()->maximum() + pane.viewport()->width();
    const int lineWidth = pane.fontMetrics().horizontalAdvance(longLine);
    QVERIFY(scrolledWidth >= lineWidth + ReportLines::textMargin);
    QVERIFY(scrolledWidth <= lineWidth + 6 * ReportLines::textMargin);

    // Typing does not change the report.
    pane.setFocus();
    QTest::keyClicks(&pane, QStringLiteral("xyz"));
    QTest::keyClick(&pane, Qt::Key_Backspace);
    QCOMPARE(pane.plainText(), longLine + QStringLiteral("\nb\nc"));

    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), longLine + QStringLiteral("\nb\nc"));
}

void PlatformTest::reportPaneSelectsTextWithTheMouse() {
    ReportLines pane;
    pane.resize(400, 100);
    pane.fill(lineList({"Tvime:", "x+2=5", "Utfall:"}));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    const int height = pane.fontMetrics().lineSpacing();
    const auto pointIn = [&](int line, const QString& before) {
        return QPoint(ReportLines::textMargin + pane.fontMetrics().horizontalAdvance(before),
                      ReportLines::textMargin + line * height + height / 2);
    };
    QWidget* surface = pane.viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, pointIn(0, "Tvi"));
    QTest::mouseMove(surface, pointIn(1, "x+2"));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, pointIn(1, "x+2"));
    QVERIFY(pane.hasSelection());
    QCOMPARE(pane.selectedText(), QStringLiteral("me:\nx+2"));

    // Dragging upwards selects the same way; past the end of a line takes all of it.
    QTest::mousePress(surface, Qt::LeftButton, {}, pointIn(2, "Utfall:") + QPoint(50, 0));
    QTest::mouseMove(surface, pointIn(1, "x+"));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, pointIn(1, "x+"));
    QCOMPARE(pane.selectedText(), QStringLiteral("2=5\nUtfall:"));

    pane.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2=5\nUtfall:"));
    pane.fill(lineList({"new"}));
    QVERIFY(!pane.hasSelection());
}

void PlatformTest::refusalGoesThroughThePresenter() {
    RefusalRecorder recorder;
    tvime::showRefusal(nullptr, tvime::messages::oneEqualsSign);
    QCOMPARE(recorder.titles, QStringList{"Feilmelding"});
    QCOMPARE(recorder.texts, QStringList{"Tvimet skal ha eitt likheitsteikn."});
}

void PlatformTest::refusalBoxHasOneOkButton() {
    std::unique_ptr<QMessageBox> box(tvime::makeRefusalBox(nullptr, QStringLiteral("Feilmelding"),
                                                           QStringLiteral("a <b>text</b>")));
    QCOMPARE(box->windowTitle(), QStringLiteral("Feilmelding"));
    QCOMPARE(box->text(), QStringLiteral("a <b>text</b>"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
}

void PlatformTest::fontFileIsFoundInTheFirstFolderHoldingIt() {
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir third;
    QVERIFY(first.isValid() && second.isValid() && third.isValid());
    for (const QTemporaryDir* folder : {&second, &third}) {
        QFile font(QDir(folder->path()).filePath(QStringLiteral("tahoma.ttf")));
        QVERIFY(font.open(QIODevice::WriteOnly));
    }
    const QStringList folders{first.path(), second.path(), third.path()};
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), folders),
             QDir(second.path()).filePath(QStringLiteral("tahoma.ttf")));
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), {first.path()}), QString());
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), {}), QString());
}

int runPlatformTests(int argc, char** argv) {
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_test.moc"
