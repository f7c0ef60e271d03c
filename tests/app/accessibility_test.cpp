// What a screen reader finds in the main window: every control's role and
// Nynorsk name as the window description gives them, the report pane's whole
// text line by line, and "Vis valmeny" folding the panel out when toggled.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/Unit1.h"
#include "form/window.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"

namespace form = tvime::form;

namespace {

// The entry lines and the report pane share one role; what sets the pane apart is its read-only
// state, which is checked separately.
QAccessible::Role roleOf(form::Kind kind) {
    switch (kind) {
    case form::Kind::edit:
    case form::Kind::reportPane:
        return QAccessible::EditableText;
    case form::Kind::button:
    case form::Kind::padButton:
        return QAccessible::Button;
    case form::Kind::checkBox:
        return QAccessible::CheckBox;
    }
    // With no default case, a compiler can warn when a new kind is not handled. Such a kind would
    // end here and fail the role comparison.
    return QAccessible::NoRole;
}

// The length is passed along because a string_view need not end in a null character.
QString nameOf(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The spy is connected before the solve starts, so the signal cannot be missed. False means that
// no solve finished within 60 seconds.
bool solve(TForm1& form, const QString& equation) {
    QSignalSpy finished(&form, &TForm1::solveFinished);
    form.Edit1->setText(equation);
    form.Button1Click();
    return finished.wait(60000);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void everyControlHasItsRoleAndName_data();
    void everyControlHasItsRoleAndName();
    void paneReadsAsTheReportLineByLine();
    void togglingVisValmenyUnfoldsThePanel();
};

void AccessibilityTest::everyControlHasItsRoleAndName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("spoken");
    // newRow() reads a plain C string, so every name in mainControls must end in a null character,
    // unlike a string_view in general.
    for (const form::Control& control : form::mainControls)
        QTest::newRow(control.name.data()) << nameOf(control.name) << int(roleOf(control.kind))
                                           << tvime::toQString(control.accessibleName);
}

void AccessibilityTest::everyControlHasItsRoleAndName() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, spoken);
    TForm1 window;
    window.show();
    // The lookup goes by object name, so a control whose object name differs from the window
    // description fails here.
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Qt keeps and owns the interface; it must not be deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

// The pane's text is the report joined by line breaks, and walking it a line at
// a time gives the report's lines in order, however long the report.
void AccessibilityTest::paneReadsAsTheReportLineByLine() {
    TForm1 window;
    window.show();
    QVERIFY(solve(window, QStringLiteral("x=(12\u00B734)+(5:4)")));
    const QStringList report = window.RichEdit1->plainText().split(u'\n');
    QVERIFY(report.size() > 40);

    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(window.RichEdit1);
    QAccessibleTextInterface* text = pane->textInterface();
    QVERIFY(text != nullptr);
    QVERIFY(pane->state().readOnly);
    QCOMPARE(text->characterCount(), int(window.RichEdit1->plainText().size()));
    QCOMPARE(text->text(0, text->characterCount()), window.RichEdit1->plainText());

    QStringList walked;
    int start = 0;
    int end = 0;
    // The call also sets start and end to the bounds of the line it returns, and the walk goes on
    // from there.
    walked.append(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end));
    // An empty line may come back as a null string, so a null string alone does not end the walk:
    // start must have turned negative too. The old start is passed by value before the call
    // overwrites it.
    for (QString line;
         !(line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end)).isNull() ||
         start >= 0;) {
        walked.append(line);
        // Stops a walk that never reaches an end. With a report of 41 lines it breaks at 42, and
        // the comparison then fails instead of hanging.
        if (walked.size() > report.size())
            break;
    }
    QCOMPARE(walked, report);

    // Back from the last line to the first.
    QStringList backwards;
    // The offset just past the last character must still count as part of the last line, as it
    // does for a caret at the end of the text.
    start = text->characterCount();
    text->textAtOffset(start, QAccessible::LineBoundary, &start, &end);
    backwards.prepend(text->text(start, end));
    while (true) {
        const QString line = text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end);
        // A negative start means that there is no line before the first. Lines are prepended, so
        // the list ends up in the report's order.
        if (start < 0)
            break;
        backwards.prepend(line);
    }
    QCOMPARE(backwards, report);

    // A word is a number as a whole, not its digits one by one.
    const QString result = QStringLiteral("Utfall:\nx=");
    // The position of the first character after "x=", where the number begins.
    const int utfall = window.RichEdit1->plainText().indexOf(result) + result.size();
    // The query starts one character into the number, yet start must come back to its beginning:
    // with the number at 100, asking at 101 has to give 100. The point inside the word shows that
    // it is not split there.
    const QString word = text->textAtOffset(utfall + 1, QAccessible::WordBoundary, &start, &end);
    QCOMPARE(start, utfall);
    QVERIFY2(word.contains(u'.') && word.size() > 3, qPrintable(word));
}

void AccessibilityTest::togglingVisValmenyUnfoldsThePanel() {
    TForm1 window;
    window.show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window.CheckBox13);
    QAccessibleActionInterface* actions = box->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Toggles through the accessibility action, as a screen reader does, with no mouse or key
    // event. The window was shown first because isVisible() is false for any child of a hidden
    // window.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(window.CheckBox13->isChecked());
    QCOMPARE(window.height(), form::unfoldedHeight);
    QVERIFY(window.Edit2->isVisible());
    // The same action must also fold the panel in again and give back the folded height.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(window.height(), form::foldedHeight);
    QVERIFY(!window.Edit2->isVisible());
}

// Returns the number of failed tests, 0 when all passed, and relies on the caller for the
// QApplication.
int runAccessibilityTests(int argc, char** argv) {
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
