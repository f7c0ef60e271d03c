// Start-up and the About window: the main window alone at start, "Om" opening
// modeless windows that each close on their own, and closing the main window
// ending the program.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "about_windows.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/program_icon.h"
#include "app/startup.h"
#include "event_loop.h"
#include "notation/messages.h"
#include "platform/program_font.h"
#include "platform/refusal_box.h"
#include "platform/report_lines.h"

namespace {

// Top-level widgets include hidden ones, such as closed windows not yet destroyed, so the
// visibility test keeps to what a user would see.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows.append(window);
    return windows;
}

// deleteLater() only posts an event, and processing ordinary events does not deliver it. The null
// receiver means every object with a pending deletion is destroyed here, which turns QPointers to
// it null.
void releaseClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list is a snapshot, so a window that hides on close() does not disturb the loop. The
// deletion comes after the loop, when none of the raw pointers is used any more.
void closeAboutWindows() {
    for (TForm2* about : openAboutWindows())
        about->close();
    releaseClosedWindows();
}

// The About windows opened by one click of "Om" each, oldest first.
QList<QPointer<TForm2>> pressOm(TForm1& form, int times) {
    // Each click is compared with the windows open just before it, so the result follows the order
    // of the clicks and not the order in which Qt lists the widgets. A click that opens nothing
    // adds nothing, which is why callers check the size first.
    QList<QPointer<TForm2>> opened;
    for (int i = 0; i < times; ++i) {
        const QList<TForm2*> before = openAboutWindows();
        QTest::mouseClick(form.Button20, Qt::LeftButton);
        for (TForm2* about : openAboutWindows())
            if (!before.contains(about))
                opened.append(about);
    }
    return opened;
}

} // namespace

// Qt Test runs the private slots as tests, feeds a test the rows of the slot with the same name
// plus _data, and calls cleanup() after each run.
class AboutWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void startShowsTheMainWindowAlone();
    void omOpensAModelessCentredWindow();
    void lukkClosesOnlyItsOwnWindow_data();
    void lukkClosesOnlyItsOwnWindow();
    void closingTheMainWindowEndsTheProgram();
    void aboutWindowsStayAboveTheMainWindow();
    void keysCloseTheWindowAndGiveTheFocusBack_data();
    void keysCloseTheWindowAndGiveTheFocusBack();
    void titlesAreExact();
    void refusalBoxHasOneOkButtonWithoutIcon();
    void windowsCarryTheProgramIcon();
};

// Runs even when a failed QVERIFY or QCOMPARE left the test early, so a leftover About window
// cannot add to the counts of the next test.
void AboutWindowTest::cleanup() {
    closeAboutWindows();
}

void AboutWindowTest::startShowsTheMainWindowAlone() {
    // This holds only if nothing is left from an earlier test; otherwise the comparison after the
    // start would prove nothing about startProgram().
    QVERIFY(visibleWindows().isEmpty());
    const auto form = startProgram();
    QCOMPARE(visibleWindows(), QList<QWidget*>{form.get()});
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Tvime"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Tvime"));
    QCOMPARE(form->size(), QSize(851, 706));
    QVERIFY(!form->CheckBox13->isChecked());
    QCOMPARE(QApplication::font().pixelSize(), 11);
    // The font family is compared only where the font file is found, since a machine without it
    // shows a substitute. The pixel size is required everywhere.
    const bool tahomaInstalled =
        !tvime::findFontFile(QStringLiteral("tahoma.ttf"), tvime::usualTahomaFolders()).isEmpty();
    if (tahomaInstalled)
        QCOMPARE(QFontInfo(form->Edit1->font()).family(), QStringLiteral("Tahoma"));
}

void AboutWindowTest::omOpensAModelessCentredWindow() {
    TForm1 form;
    form.show();
    const QList<QPointer<TForm2>> opened = pressOm(form, 1);
    QCOMPARE(opened.size(), 1);
    TForm2* about = opened.front();
    // A new About window starts disabled; "Om" enables it as it shows it.
    QVERIFY(!TForm2().isEnabled());
    QVERIFY(about->isEnabled());
    QVERIFY(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(about->isWindow());
    QCOMPARE(about->parentWidget(), &form);
    QCOMPARE(about->size(), QSize(319, 176));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel is allowed for rounding. On a screen 1920 wide, a window 319 wide would start at
    // 800.5: from 800 its centre is 959, the same as the screen's, and from 801 it is 960.
    QVERIFY(qAbs(about->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(about->geometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(about->Panel1->geometry(), QRect(0, 0, 319, 176));
    QCOMPARE(about->Panel1->frameShadow(), QFrame::Sunken);
    QCOMPARE(about->Label3->pos(), QPoint(24, 18));
    QCOMPARE(about->Label3->text(), QStringLiteral("Tvime. 2. utgåve."));
    QCOMPARE(about->Button1->geometry(), QRect(232, 136, 75, 25));
    QCOMPARE(about->Button1->text(), QStringLiteral("Lukk"));

    // Modeless: the main window keeps working while the About window is open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The digit reaching Edit1 shows that the main window handled the click with the About window
    // still open.
    QTest::mouseClick(form.findChild<QPushButton*>("Button12"), Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), QStringLiteral("4"));
}

void AboutWindowTest::lukkClosesOnlyItsOwnWindow_data() {
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("oldest_first") << false;
    QTest::newRow("newest_first") << true;
}

void AboutWindowTest::lukkClosesOnlyItsOwnWindow() {
    QFETCH(bool, newestFirst);
    TForm1 form;
    form.show();
    QList<QPointer<TForm2>> opened = pressOm(form, 2);
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened[0] != opened[1]);
    // After the swap opened[0] is the window to close first in both rows, so the steps below need
    // no second branch.
    if (newestFirst)
        std::swap(opened[0], opened[1]);

    QTest::mouseClick(opened[0]->Button1, Qt::LeftButton);
    releaseClosedWindows();
    // A QPointer turns null when its object is destroyed, so this checks more than hiding: the
    // closed window must be gone from memory. Without the release just above, the deletion would
    // still be pending.
    QVERIFY(opened[0].isNull());
    QVERIFY(!opened[1].isNull() && opened[1]->isVisible());
    QCOMPARE(openAboutWindows().size(), 1);

    QTest::mouseClick(opened[1]->Button1, Qt::LeftButton);
    releaseClosedWindows();
    QVERIFY(opened[1].isNull());
    QVERIFY(openAboutWindows().isEmpty());
    QVERIFY(form.isVisible());
}

// Two About windows stay open on purpose: visible windows would normally keep a Qt application
// running, so the loop ends only if closing the main window takes them along or quits by itself.
void AboutWindowTest::closingTheMainWindowEndsTheProgram() {
    TForm1 form;
    form.show();
    QCOMPARE(pressOm(form, 2).size(), 2);

    // The close is queued so that it happens inside the event loop started on the next line.
    // Closing directly would come before there is a loop to end.
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    QCOMPARE(tvime::test::runEventLoopUntilItEnds().value_or(-1), 0); // -1: it never ended
    QVERIFY(!form.isVisible());
}

void AboutWindowTest::aboutWindowsStayAboveTheMainWindow() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<QPointer<TForm2>> opened = pressOm(form, 2);
    QCOMPARE(opened.size(), 2);
    for (const QPointer<TForm2>& about : opened) {
        // Owned by the main window: the desktop keeps it above that window.
        QCOMPARE(about->parentWidget(), &form);
        QVERIFY(about->windowHandle() != nullptr);
        // The widget parent alone says nothing to the desktop; the transient parent of the native
        // window is what the window manager is told about.
        QCOMPARE(about->windowHandle()->transientParent(), form.windowHandle());
        QVERIFY(about->windowFlags().testFlag(Qt::Window));
    }
    QVERIFY(opened[0]->isVisible() && opened[1]->isVisible());

    // A click into the main window leaves both open and visible.
    form.activateWindow();
    // Activation is a request that the window system answers later, so the test waits for it
    // before it sends any input.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
    QVERIFY(opened[0]->isVisible() && opened[1]->isVisible());
    QCOMPARE(openAboutWindows().size(), 2);
}

void AboutWindowTest::keysCloseTheWindowAndGiveTheFocusBack_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad_enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

// Typing goes on where it stopped once the About window is closed by a key.
void AboutWindowTest::keysCloseTheWindowAndGiveTheFocusBack() {
    // The key code travels through the data table as an int and is cast back to Qt::Key where it
    // is sent.
    QFETCH(int, key);
    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, QStringLiteral("x="));
    // click() triggers the button without moving the focus to it, as a mouse press could. Edit1
    // therefore still has the focus when the About window opens, and is the widget that must get
    // it back.
    form.Button20->click();
    const QList<TForm2*> opened = openAboutWindows();
    QCOMPARE(opened.size(), 1);
    QPointer<TForm2> about = opened.first();
    QTest::keyClick(about->Button1, static_cast<Qt::Key>(key));
    QVERIFY(openAboutWindows().isEmpty());
    // The focus returns only when the main window is active again, which takes some turns of the
    // event loop, hence the retrying comparison.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Edit1));
    // The key goes to whatever has the focus, not to Edit1 by name. The result "x=5" also shows
    // that the caret stayed at the end and that "x=" was not selected and overwritten.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("x=5"));
    // Enter in the entry line starts a solve, so an empty report shows that the key that closed
    // the window did not reach Edit1 as well.
    QVERIFY(form.RichEdit1->lineCount() == 0);
}

// The desktop appends an application display name that was set on its own to
// every window title not already ending with it; so none is set, and the
// display name follows the application's name.
void AboutWindowTest::titlesAreExact() {
    const auto form = startProgram();
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("probe"));
    // The value is stored and the real name restored before anything is compared, because a
    // failing QCOMPARE returns at once and would leave "probe" set for later tests.
    const QString followed = QApplication::applicationDisplayName();
    QApplication::setApplicationName(name);
    QCOMPARE(followed, QStringLiteral("probe"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Tvime"));

    QCOMPARE(form->windowTitle(), QStringLiteral("Tvime"));
    const QList<QPointer<TForm2>> opened = pressOm(*form, 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front()->windowTitle(), QStringLiteral("Om"));
    QCOMPARE(opened.front()->windowHandle()->title(), QStringLiteral("Om"));

    QString title;
    QString handleTitle;
    // showRefusal() does not return until the box is answered, so this is queued first and runs
    // inside the box's own loop. It copies both titles out before Return closes the box; the
    // comparisons wait until afterwards, where a failure ends the test and not just the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr)
            return;
        title = box->windowTitle();
        handleTitle = box->windowHandle()->title();
        QTest::keyClick(box, Qt::Key_Return);
    });
    tvime::showRefusal(form.get(), tvime::messages::oneEqualsSign);
    QCOMPARE(title, QStringLiteral("Feilmelding"));
    QCOMPARE(handleTitle, QStringLiteral("Feilmelding"));
}

void AboutWindowTest::refusalBoxHasOneOkButtonWithoutIcon() {
    TForm1 form;
    form.show();
    QStringList texts;
    QList<QAbstractButton*> buttons;
    bool buttonIconNull = false;
    // These starting values fail the checks at the end, so a box that was never seen cannot pass.
    bool boxIconNone = false;
    // The box opens once the solve has ended; it is answered as soon as it shows.
    QTimer lookOut;
    // The moment the box opens is not known beforehand, so the timer looks for it every
    // millisecond and returns while no message box is modal.
    QObject::connect(&lookOut, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before the click, so that no further tick can handle the box a second time.
        lookOut.stop();
        texts.append(box->text());
        // The box owns these buttons, so after it is answered only their number may be used. What
        // is needed from a button itself is read here.
        buttons = box->buttons();
        buttonIconNull = box->button(QMessageBox::Ok) != nullptr &&
                         box->button(QMessageBox::Ok)->icon().isNull();
        boxIconNone = box->icon() == QMessageBox::NoIcon;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    lookOut.start(1);
    // The box of a refused solve, opened by Enter in an empty entry line.
    QSignalSpy finished(&form, &TForm1::solveFinished);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(finished.wait());
    QCOMPARE(texts, QStringList{"Tvimet skal ha eitt likheitsteikn."});
    QCOMPARE(buttons.size(), 1);
    QVERIFY(buttonIconNull);
    QVERIFY(boxIconNone);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void AboutWindowTest::windowsCarryTheProgramIcon() {
    QVERIFY(QFile::exists(programIconPath()));
    QVERIFY(QSvgRenderer(programIconPath()).isValid());
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    for (const int side : {16, 32, 48, 256})
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    // The icon is compared as 32 by 32 pixel images below, since QIcon has no equality of its own.
    // The check that follows takes points near opposite edges, top against bottom and left against
    // right.
    const QImage expected = icon.pixmap(32).toImage();
    // Not a blank square: the picture has more than one colour.
    QVERIFY(expected.pixel(16, 4) != expected.pixel(16, 28) ||
            expected.pixel(4, 16) != expected.pixel(28, 16));

    const auto form = startProgram();
    QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), expected);
    QCOMPARE(form->windowIcon().pixmap(32).toImage(), expected);
    const QList<QPointer<TForm2>> opened = pressOm(*form, 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front()->windowIcon().pixmap(32).toImage(), expected);
}

// Needs an existing QApplication, as none is made here. The result is the number of failed tests,
// so 0 means that all passed.
int runAboutWindowTests(int argc, char** argv) {
    AboutWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "about_window_test.moc"
