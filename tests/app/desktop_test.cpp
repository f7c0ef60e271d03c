// The window on a real X display with a real window manager, driven by real
// input events (XTEST through xdotool): where it lands on screens of the sizes
// schools have, and how its About windows stack and hand the focus back.
// Run by under-window-manager.sh, which starts Xvfb and openbox.

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "about_windows.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/startup.h"
#include "form/window.h"
#include "platform/report_lines.h"

namespace form = tvime::form;

namespace {

// The window keeps answering the window manager meanwhile: a resize waits for
// that answer, and xdotool for the resize.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ended =
        QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 10000);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A left click at the middle of `widget`, as the pointer makes it.
void clickOn(const QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    QVERIFY(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "sleep",
                     "0.05", "click", "1"}));
    QTest::qWait(150);
}

void typeText(const QString& text) {
    QVERIFY(xdotool({"type", "--delay", "20", text}));
    QTest::qWait(150);
}

void pressKey(const char* key) {
    QVERIFY(xdotool({"key", QString::fromLatin1(key)}));
    QTest::qWait(150);
}

// The top-level windows from the bottom of the stack to its top, as the window manager keeps them.
QList<WId> stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished();
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> windows;
    for (const QString& id : answer.section('#', 1).split(',', Qt::SkipEmptyParts))
        windows.append(id.trimmed().toULongLong(nullptr, 16));
    return windows;
}

// The frame the window manager put around a window holds the client window given.
bool stackedAbove(const QWidget& upper, const QWidget& lower) {
    const QList<WId> order = stacking();
    const auto find = [&order](const QWidget& widget) {
        return order.indexOf(widget.windowHandle()->winId());
    };
    return find(upper) > find(lower) && find(lower) >= 0;
}

// openbox now and then refuses an activation; asking again settles it.
bool activate(QWidget& window) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 500))
            return true;
    }
    return false;
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void behaviourTable_data();
    void behaviourTable();
    void windowFitsTheScreenFoldedAndUnfolded();
    void aboutWindowsStayAboveAndGiveTheFocusBack();
    void refusalBoxGivesTheFocusBack();
};

// On a screen lower than the unfolded window, every control of the panel stays
// on screen; on a large one every place and size is the designed one.
void DesktopTest::windowFitsTheScreenFoldedAndUnfolded() {
    std::unique_ptr<TForm1> window = startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(activate(*window));
    QTest::qWait(300);
    const QRect area = window->screen()->availableGeometry();
    const int frame = window->frameGeometry().height() - window->height();
    const bool large = area.height() - frame >= form::unfoldedHeight;
    qInfo("screen area %dx%d, frame %d", area.width(), area.height(), frame);

    for (const bool unfolded : {false, true}) {
        if (window->CheckBox13->isChecked() != unfolded)
            clickOn(window->CheckBox13);
        QTRY_COMPARE(window->CheckBox13->isChecked(), unfolded);
        QTest::qWait(300);
        QVERIFY2(area.contains(window->frameGeometry()), "the window lies on the screen");
        if (large)
            QCOMPARE(window->size(), QSize(form::clientWidth, form::designHeight(unfolded)));
        for (const form::Control& control : form::mainControls) {
            const auto* widget = window->findChild<QWidget*>(
                QString::fromLatin1(control.name.data(), control.name.size()));
            QVERIFY(widget != nullptr);
            QCOMPARE(widget->isVisible(), unfolded || !form::inPanel(control.place));
            if (!widget->isVisible())
                continue;
            const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            QVERIFY2(area.contains(onScreen), control.name.data());
            if (large && control.kind != form::Kind::checkBox)
                QCOMPARE(widget->geometry(), QRect(control.place.left, control.place.top,
                                                   control.place.width, control.place.height));
        }
        QVERIFY(window->RichEdit1->height() >= form::paneMinimumHeight);
    }
    // Folding gives the height back.
    clickOn(window->CheckBox13);
    QTRY_VERIFY(!window->CheckBox13->isChecked());
    QTest::qWait(300);
    QCOMPARE(window->height(), form::fitHeight(false, area.height() - frame).clientHeight);
}

void DesktopTest::aboutWindowsStayAboveAndGiveTheFocusBack() {
    std::unique_ptr<TForm1> window = startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(activate(*window));
    clickOn(window->Edit1);
    typeText(QStringLiteral("x="));

    // Two About windows, then a click into the main window: both stay above it.
    clickOn(window->Button20);
    QTRY_COMPARE(openAboutWindows().size(), 1);
    QPointer<TForm2> first = openAboutWindows().first();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(activate(*window));
    clickOn(window->Button20);
    QTRY_COMPARE(openAboutWindows().size(), 2);
    QPointer<TForm2> second = openAboutWindows().first() == first ? openAboutWindows().last()
                                                                  : openAboutWindows().first();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QTest::qWait(300);
    QVERIFY(stackedAbove(*second, *first));
    QVERIFY(stackedAbove(*first, *window));

    clickOn(window->Edit1);
    QTest::qWait(300);
    QVERIFY2(stackedAbove(*first, *window), "a click into the main window keeps the first above");
    QVERIFY2(stackedAbove(*second, *window), "and the second");

    // "Lukk" in one closes that one only; Esc in the other closes it, and the
    // focus goes back to "Om", which had it.
    QVERIFY(activate(*second));
    clickOn(second->Button1);
    QTRY_VERIFY(second.isNull() || !second->isVisible());
    QVERIFY(first->isVisible());
    QVERIFY(activate(*first));
    pressKey("Escape");
    QTRY_VERIFY(openAboutWindows().isEmpty());
    QTRY_VERIFY(window->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Button20));
}

// Typing goes on in the entry line once the refusal box is answered.
void DesktopTest::refusalBoxGivesTheFocusBack() {
    std::unique_ptr<TForm1> window = startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(activate(*window));
    clickOn(window->Edit1);
    typeText(QStringLiteral("x="));
    // The box runs a modal loop of its own: the keys that answer it and type on
    // are sent from outside, after it has opened.
    QVERIFY(QProcess::startDetached(
        QStringLiteral("sh"), {"-c", "sleep 1; xdotool key Return; sleep 0.5; xdotool type 5"}));
    pressKey("Return");
    QTRY_COMPARE_WITH_TIMEOUT(window->Edit1->text(), QStringLiteral("x=5"), 10000);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Edit1));
}

// One row of the behaviour table shared by every front end.
void DesktopTest::behaviourTable_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("solves");
    QTest::addColumn<QString>("box");
    QFile table(QStringLiteral(TVIME_BEHAVIOUR_CASES));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'|');
        QCOMPARE(cells.size(), 6);
        QTest::newRow(qPrintable(cells[0].trimmed()))
            << cells[1].trimmed() << cells[2].trimmed() << cells[3].trimmed()
            << cells[4].trimmed().toInt() << cells[5].trimmed();
    }
}

// The steps become one xdotool script, run while the window keeps answering:
// a box opened on the way runs a modal loop of its own, and the script goes on
// meanwhile as a pupil's hands would.
void DesktopTest::behaviourTable() {
    QFETCH(QString, steps);
    QFETCH(QString, entry);
    QFETCH(QString, focus);
    QFETCH(int, solves);
    QFETCH(QString, box);
    std::unique_ptr<TForm1> window = startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(activate(*window));
    QTest::qWait(200);
    QSignalSpy started(window.get(), &TForm1::solveStarted);

    QStringList script;
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const QString what = step.section(u':', 0, 0);
        const QString argument = step.section(u':', 1);
        if (what == "click") {
            const auto* control = window->findChild<QWidget*>(argument);
            QVERIFY2(control != nullptr, qPrintable(argument));
            // Relative to the window, which may move on the way as it fits its screen.
            const QPoint centre = control->mapTo(window.get(), control->rect().center());
            script << QStringLiteral("xdotool mousemove --window %1 %2 %3 sleep 0.05 click 1")
                          .arg(window->winId())
                          .arg(centre.x())
                          .arg(centre.y());
        } else if (what == "type") {
            script << QStringLiteral("xdotool type --delay 30 '%1'").arg(argument);
        } else if (what == "key") {
            const QString key = argument.section(u'*', 0, 0);
            const int times = argument.contains(u'*') ? argument.section(u'*', 1).toInt() : 1;
            script << QStringLiteral("xdotool key --delay 40 ") +
                          QStringList(times, key).join(u' ');
        } else if (what == "wait") {
            script << QStringLiteral("sleep 1");
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    struct Seen {
        QString entry;
        QString focus;
        int solves = 0;
        QString box;
    };
    std::optional<Seen> seen;
    QProcess process;
    connect(&process, &QProcess::finished, [&] {
        QTest::qWait(300);
        Seen now{window->Edit1->text(), QStringLiteral("-"), int(started.count()),
                 QStringLiteral("none")};
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr)
            now.focus = focused->objectName();
        if (auto* modal = QApplication::activeModalWidget()) {
            now.box = modal->windowTitle();
            modal->close();
        } else if (!openAboutWindows().isEmpty()) {
            now.box = QStringLiteral("Om");
            for (TForm2* about : openAboutWindows())
                about->close();
        }
        seen = now;
    });
    process.start(QStringLiteral("sh"), {"-c", script.join(QStringLiteral("; sleep 0.2; "))});
    QVERIFY(QTest::qWaitFor([&seen] { return seen.has_value(); }, 60000));
    QCOMPARE(seen->entry, entry);
    if (focus != "-")
        QCOMPARE(seen->focus, focus);
    QCOMPARE(seen->solves, solves);
    QCOMPARE(seen->box, box);
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
