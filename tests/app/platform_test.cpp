// The platform layer: the report pane's line operations, the refusal box
// and finding the program's font.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "line_lists.h"
#include "notation/messages.h"
#include "platform/program_font.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"

using tvime::LineList;
using tvime::ReportLines;
using tvime::Text;

namespace {

// Reads the pane line by line through its own count and index, so a test can check the stored
// lines apart from the joined text that plainText gives.
QStringList shownLines(const ReportLines& pane) {
    QStringList lines;
    for (std::size_t i = 0; i < pane.lineCount(); ++i)
        lines.append(tvime::toQString(pane.lines()[i]));
    return lines;
}

const QStringList sampleReport{"Tvime:", "x+2=5", "Utfall:", "x=3.000"};

// A pane showing `lines`, laid out and given the keyboard focus.
void showFocused(ReportLines& pane, const QStringList& lines, QSize size) {
    pane.resize(size);
    pane.fill(lineList(lines));
    pane.show();
    pane.activateWindow();
    // A failed QVERIFY returns only from this helper: the failure is recorded, but the calling
    // test goes on with a pane that may lack the focus.
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    pane.setFocus();
    QVERIFY(pane.hasFocus());
}

// The middle of character `column` of line `line`, in the pane's viewport.
QPoint middleOf(const ReportLines& pane, int line, const QString& text, int column) {
    // The line is counted from the top of the viewport with no scroll offset, so the point is
    // right only while the pane is scrolled to its start.
    const QFontMetrics metrics = pane.fontMetrics();
    // A character's cell lies between the width of the text before it and the width including it.
    // For column 2 of "x=3" that is from the width of "x=" to the width of "x=3", and the point is
    // halfway.
    const int left = metrics.horizontalAdvance(text.left(column));
    const int right = metrics.horizontalAdvance(text.left(column + 1));
    // This has to agree with the row height the pane draws with, since an error here grows with
    // the line number and would at last hit a neighbouring row.
    const int height = std::max(metrics.lineSpacing(), metrics.height() + 2);
    return {ReportLines::textMargin + (left + right) / 2,
            ReportLines::textMargin + line * height + height / 2};
}

// Opens the pane's right-click menu, reads it and picks `choice` with the keyboard.
QList<QPair<QString, bool>> rightClickPane(ReportLines& pane, const QString& choice) {
    QList<QPair<QString, bool>> entries;
    // The timer is started before the event is sent, because the menu has to be read while the
    // event is still being handled. The lambda fills entries by reference, so it must have run
    // before this function returns.
    QTimer::singleShot(0, [&entries, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            entries.append({action->text(), action->isEnabled()});
            // Only an exact match becomes the active entry. A choice that matches nothing leaves
            // the menu without one, and the key below is then Escape, so an empty choice just
            // reads the menu.
            if (action->text() == choice)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, menu->activeAction() != nullptr ? Qt::Key_Return : Qt::Key_Escape);
        // A menu still open after the key would keep the event call below from returning, and the
        // test would hang.
        if (menu->isVisible())
            menu->close();
    });
    const QPoint position = pane.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                            pane.viewport()->mapToGlobal(position));
    QCoreApplication::sendEvent(pane.viewport(), &event);
    return entries;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row.
class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void fillShowsExactlyTheList_data();
    void fillShowsExactlyTheList();
    void reportPaneIsReadOnlyScrollableAndCopyable();
    void reportPaneSelectsTextWithTheMouse();
    void reportPaneSelectsWithTheKeyboard_data();
    void reportPaneSelectsWithTheKeyboard();
    void reportPaneShowsFocusAndCaret();
    void doubleClickSelectsAWord_data();
    void doubleClickSelectsAWord();
    void dragPastTheEdgeKeepsScrolling();
    void reportPaneMenuCopiesAndSelectsAll();
    void reportPaneKeysReachTheEndOfAMillionLines();
    void refusalGoesThroughThePresenter();
    void refusalBoxHasOneOkButton();
    void fontFileIsFoundInTheFirstFolderHoldingIt();
};

void PlatformTest::fillShowsExactlyTheList_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("report_head") << QStringList{"Tvime:", "x+2=5", "Utfall:", "x=3.000"};
    // Empty lines stand first, last and two together in the middle, the places where splitting or
    // trimming would lose them.
    QTest::newRow("empty_lines_kept") << QStringList{"", "Skaping:", "", "", "x=5-2", ""};
    // With no lines at all the count must be 0, which the joined text alone can't show: it is
    // empty for a single empty line too.
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("nynorsk_and_signs") << QStringList{"Oppløysing:", "5·2:1\\4/2", "Fråtrekkjing:"};
}

void PlatformTest::fillShowsExactlyTheList() {
    QFETCH(QStringList, lines);
    ReportLines pane;
    // The first fill leaves something to replace. If fill appended, or kept old lines when given
    // an empty list, the counts below would be one too high.
    pane.fill(lineList({"an earlier report"}));
    pane.fill(lineList(lines));
    QCOMPARE(pane.lineCount(), static_cast<std::size_t>(lines.size()));
    QCOMPARE(shownLines(pane), lines);
    const LineList readBack = pane.lines();
    QCOMPARE(readBack.size(), static_cast<std::size_t>(lines.size()));
    // The joined text has a line break between lines and none after the last, so three lines give
    // two breaks.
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
    // The pane has the focus and gets both letters and Backspace, so inserting and deleting are
    // each tried against the unchanged text.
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
    // The points made from this height lie on the border after the given text, not in the middle
    // of a character, so the caret lands at a known column: after "Tvi" it is column 3.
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
    // A selection is a pair of places in the old lines, so it can't outlive them when a new report
    // is filled in.
    pane.fill(lineList({"new"}));
    QVERIFY(!pane.hasSelection());
}

void PlatformTest::reportPaneSelectsWithTheKeyboard_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretColumn");
    auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        QTestEventList list;
        for (const auto& [key, modifiers] : presses)
            list.addKeyClick(key, modifiers);
        return list;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("shift_right_three_times")
        << keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}}) << "Tvi"
        << 0 << 3;
    QTest::newRow("shift_left_shrinks_it")
        << keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Left, shift}}) << "T" << 0
        << 1;
    // The selection runs from column 0 to 2. A plain Right drops it and leaves the caret at its
    // right end, column 2, instead of stepping on to column 3.
    QTest::newRow("right_without_shift_ends_it")
        << keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, none}}) << "" << 0
        << 2;
    QTest::newRow("shift_right_across_a_line_end")
        << keys({{Qt::Key_End, none}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}}) << "\nx" << 1
        << 1;
    QTest::newRow("shift_end") << keys({{Qt::Key_End, shift}}) << "Tvime:" << 0 << 6;
    QTest::newRow("end_then_shift_home")
        << keys({{Qt::Key_Down, none}, {Qt::Key_End, none}, {Qt::Key_Home, shift}}) << "x+2=5" << 1
        << 0;
    QTest::newRow("shift_down") << keys({{Qt::Key_Down, shift}}) << "Tvime:\n" << 1 << 0;
    QTest::newRow("shift_down_then_up_again")
        << keys({{Qt::Key_Down, shift}, {Qt::Key_Down, shift}, {Qt::Key_Up, shift}}) << "Tvime:\n"
        << 1 << 0;
    QTest::newRow("shift_page_down_stops_at_the_last_line")
        << keys({{Qt::Key_PageDown, shift}}) << "Tvime:\nx+2=5\nUtfall:\n"
        << 3 << 0;
    // The second press has no line left to move to, so it goes to column 7 instead and takes in
    // the last line.
    QTest::newRow("shift_page_down_on_the_last_line_goes_to_its_end")
        << keys({{Qt::Key_PageDown, shift}, {Qt::Key_PageDown, shift}})
        << "Tvime:\nx+2=5\nUtfall:\nx=3.000" << 3 << 7;
    QTest::newRow("shift_page_up_from_the_last_line")
        << keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, none}, {Qt::Key_PageUp, shift}})
        << "Tvime:\nx+2=5\nUtfall:\n"
        << 0 << 0;
    QTest::newRow("ctrl_shift_end")
        << keys({{Qt::Key_End, ctrlShift}}) << "Tvime:\nx+2=5\nUtfall:\nx=3.000" << 3 << 7;
    QTest::newRow("ctrl_shift_home_from_inside")
        << keys({{Qt::Key_Down, none}, {Qt::Key_Right, none}, {Qt::Key_Home, ctrlShift}})
        << "Tvime:\nx" << 0 << 0;
    // The word ends before the colon, at column 5 of the six characters in "Tvime:".
    QTest::newRow("ctrl_shift_right_takes_a_word")
        << keys({{Qt::Key_Right, ctrlShift}}) << "Tvime" << 0 << 5;
    QTest::newRow("select_all") << keys({{Qt::Key_A, Qt::ControlModifier}})
                                << "Tvime:\nx+2=5\nUtfall:\nx=3.000" << 3 << 7;
}

void PlatformTest::reportPaneSelectsWithTheKeyboard() {
    QFETCH(QTestEventList, keys);
    QFETCH(QString, selected);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    ReportLines pane;
    showFocused(pane, sampleReport, {400, 200});
    keys.simulate(&pane);
    QCOMPARE(pane.selectedText(), selected);
    // hasSelection must agree with the text: a selection that has shrunk to nothing, as in the row
    // expecting "", counts as none.
    QCOMPARE(pane.hasSelection(), !selected.isEmpty());
    QCOMPARE(pane.caretLine(), static_cast<std::size_t>(caretLine));
    QCOMPARE(pane.caretColumn(), static_cast<std::size_t>(caretColumn));
    QCOMPARE(shownLines(pane), sampleReport);
}

// Tabbed to, the pane looks different (its edge and caret); tabbed away, it
// looks as before.
void PlatformTest::reportPaneShowsFocusAndCaret() {
    // Tab follows the order in which the children are created, so the pane must be made between
    // the two buttons. The window owns all three and deletes them.
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("a"), &window);
    auto* pane = new ReportLines(&window);
    auto* after = new QPushButton(QStringLiteral("b"), &window);
    before->setGeometry(0, 0, 40, 20);
    pane->setGeometry(0, 20, 300, 100);
    after->setGeometry(0, 120, 40, 20);
    pane->fill(lineList(sampleReport));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    // Taken while the first button has the focus, this picture is the measure for both later ones:
    // the focused pane must differ from it and the pane left again must equal it.
    const QImage unfocused = pane->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pane);
    QVERIFY(pane->focusPolicy() & Qt::TabFocus);
    const QImage focused = pane->grab().toImage();
    QVERIFY(focused != unfocused);

    // The pane must pass Tab on and not use it itself, or keyboard users could not get past the
    // report.
    QTest::keyClick(pane, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QCOMPARE(pane->grab().toImage(), unfocused);
}

void PlatformTest::doubleClickSelectsAWord_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    // Columns in this line: "x" is 0, "=" is 1, "3.000" is 2 to 6, "og" is 8 and 9, the tally
    // marks are 11 to 15 and "merke" is 17 to 21. The rows click at the start, middle and end of
    // such runs.
    const QString line = QStringLiteral("x=3.000 og ||||| merke");
    QTest::newRow("a_number_with_its_point") << line << 4 << "3.000";
    QTest::newRow("a_digit_at_its_start") << line << 2 << "3.000";
    QTest::newRow("tally_marks") << line << 13 << "|||||";
    QTest::newRow("a_word") << line << 9 << "og";
    QTest::newRow("the_last_word") << line << 21 << "merke";
    // The sign stands right between a letter and a digit, and must join neither. The point inside
    // "3.000", on the other hand, belongs to its number.
    QTest::newRow("a_lone_sign") << line << 1 << "=";
    QTest::newRow("the_unknown") << line << 0 << "x";
    QTest::newRow("heading") << QStringLiteral("Utfall:") << 3 << "Utfall";
}

void PlatformTest::doubleClickSelectsAWord() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    ReportLines pane;
    showFocused(pane, {"Tvime:", line}, {500, 100});
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, middleOf(pane, 1, line, column));
    QCOMPARE(pane.selectedText(), word);
}

void PlatformTest::dragPastTheEdgeKeepsScrolling() {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    ReportLines pane;
    showFocused(pane, lines, {300, 100});
    QWidget* surface = pane.viewport();
    QScrollBar* scroll = pane.verticalScrollBar();
    QTest::mousePress(surface, Qt::LeftButton, {}, middleOf(pane, 0, lines[0], 0));
    // The spy is made before the move, but each wait below counts only signals that arrive during
    // that wait, so the scrolling done by the move itself can't satisfy it.
    QSignalSpy scrolled(scroll, &QScrollBar::valueChanged);
    QTest::mouseMove(surface, QPoint(20, surface->height() + 20));
    const int afterTheMove = scroll->value();
    QVERIFY(afterTheMove >= 1);
    // Held there without moving, the pane goes on scrolling by itself.
    QVERIFY(scrolled.wait());
    QVERIFY(scrolled.wait());
    // Two waits mean at least two further changes of the scroll bar, each by one line or more.
    QVERIFY(scroll->value() >= afterTheMove + 2);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(20, surface->height() + 20));
    QVERIFY(pane.caretLine() >= static_cast<std::size_t>(scroll->value()));
    QVERIFY(pane.selectedText().startsWith(QStringLiteral("line 0\nline 1\n")));
}

void PlatformTest::reportPaneMenuCopiesAndSelectsAll() {
    ReportLines pane;
    showFocused(pane, sampleReport, {400, 200});
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Nothing is selected yet, so "Kopier" is off. The entries are read before the choice is
    // carried out, which is why they show the state before everything was selected.
    const auto unselected = rightClickPane(pane, QStringLiteral("Merk alt"));
    QCOMPARE(unselected, (QList<QPair<QString, bool>>{{"Kopier", false}, {"Merk alt", true}}));
    QCOMPARE(pane.selectedText(), sampleReport.join('\n'));

    const auto selected = rightClickPane(pane, QStringLiteral("Kopier"));
    QCOMPARE(selected, (QList<QPair<QString, bool>>{{"Kopier", true}, {"Merk alt", true}}));
    QCOMPARE(QApplication::clipboard()->text(), sampleReport.join('\n'));

    ReportLines empty;
    showFocused(empty, {}, {400, 200});
    // An empty report has nothing to copy or select, so both entries are off. The empty choice
    // closes the menu with Escape.
    QCOMPARE(rightClickPane(empty, {}),
             (QList<QPair<QString, bool>>{{"Kopier", false}, {"Merk alt", false}}));
}

// The caret keys reach the far end of a million lines and bring it into view.
void PlatformTest::reportPaneKeysReachTheEndOfAMillionLines() {
    LineList lines;
    for (int i = 0; i < 1000000; ++i)
        lines.append(i % 2 == 0 ? Text(u"+(7·A/3)+(9·A/2)") : Text());
    ReportLines pane;
    pane.resize(400, 200);
    // The list is moved in, as the test has no more use for its million lines.
    pane.fill(std::move(lines));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(pane.caretLine(), std::size_t{999999});
    QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
    QTest::keyClick(&pane, Qt::Key_PageUp, Qt::ShiftModifier);
    // The exact size of a page depends on the font, so only its bounds are checked: the caret has
    // moved up, and it is not above the first visible line.
    QVERIFY(pane.caretLine() < 999999);
    QVERIFY(pane.caretLine() >= static_cast<std::size_t>(pane.verticalScrollBar()->value()));
    const QString selected = pane.selectedText();
    QCOMPARE(selected.count(QLatin1Char('\n')), static_cast<qsizetype>(999999 - pane.caretLine()));
}

void PlatformTest::refusalGoesThroughThePresenter() {
    // The recorder has to exist before the refusal is shown, since it is what takes the title and
    // text in place of a box on the screen.
    RefusalRecorder recorder;
    tvime::showRefusal(nullptr, tvime::messages::oneEqualsSign);
    QCOMPARE(recorder.titles, QStringList{"Feilmelding"});
    QCOMPARE(recorder.texts, QStringList{"Tvimet skal ha eitt likheitsteikn."});
}

void PlatformTest::refusalBoxHasOneOkButton() {
    // The box has no parent to delete it, so the test owns it. It is only inspected and never
    // shown.
    std::unique_ptr<QMessageBox> box(tvime::makeRefusalBox(nullptr, QStringLiteral("Feilmelding"),
                                                           QStringLiteral("a <b>text</b>")));
    QCOMPARE(box->windowTitle(), QStringLiteral("Feilmelding"));
    QCOMPARE(box->text(), QStringLiteral("a <b>text</b>"));
    // Plain text makes the tags appear as typed; with Qt's automatic format they would be taken as
    // markup. The text itself reads back the same in both cases, so the format has to be checked
    // too.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QVERIFY(box->button(QMessageBox::Ok)->icon().isNull());
}

void PlatformTest::fontFileIsFoundInTheFirstFolderHoldingIt() {
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir third;
    QVERIFY(first.isValid() && second.isValid() && third.isValid());
    // The first folder stays empty and the other two hold the file, so the answer shows both that
    // a folder without it is passed over and that the earlier of two hits wins. Opening for
    // writing is enough to create the empty file.
    for (const QTemporaryDir* folder : {&second, &third}) {
        QFile font(QDir(folder->path()).filePath(QStringLiteral("tahoma.ttf")));
        QVERIFY(font.open(QIODevice::WriteOnly));
    }
    const QStringList folders{first.path(), second.path(), third.path()};
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), folders),
             QDir(second.path()).filePath(QStringLiteral("tahoma.ttf")));
    // A file found nowhere gives an empty string, and so does an empty list of folders.
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), {first.path()}), QString());
    QCOMPARE(tvime::findFontFile(QStringLiteral("tahoma.ttf"), {}), QString());
}

// The tests make widgets, so the caller must have a QApplication alive. The result is the number
// of failed tests, 0 when all passed.
int runPlatformTests(int argc, char** argv) {
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_test.moc"
