// Renders the program's windows offscreen into PNG files, so their look can be
// checked without a display: tvime-screenshots [folder]. With --desktop, on a
// real display, it saves the whole screen instead: tvime-screenshots --desktop folder

#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/Unit2.h"
#include "app/program_icon.h"
#include "app/startup.h"
#include "platform/context_menus.h"
#include "platform/refusal_box.h"
#include "platform/report_lines.h"

namespace {

bool savePixmap(const QPixmap& pixmap, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = pixmap.save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool save(QWidget* window, const QDir& folder, const char* name) {
    QApplication::processEvents();
    return savePixmap(window->grab(), folder, name);
}

// `over` drawn onto `under` at `at`, as a desktop shows one window over another.
QPixmap layered(QWidget* under, QWidget* over, QPoint at) {
    QApplication::processEvents();
    QPixmap picture = under->grab();
    QPainter painter(&picture);
    painter.drawPixmap(at, over->grab());
    return picture;
}

// Starts a solve with the solve button and waits until its outcome is shown.
void solve(TForm1& form, const QString& equation) {
    form.Edit1->setText(equation);
    QEventLoop loop;
    QObject::connect(&form, &TForm1::solveFinished, &loop, &QEventLoop::quit);
    form.Button1->click();
    if (form.isSolving())
        loop.exec();
}

// Lets the solve's refusal show its box without waiting for an answer, and saves it.
bool saveRefusal(TForm1& form, const QDir& folder) {
    bool saved = false;
    const auto previous =
        tvime::setRefusalPresenter([&](QWidget* parent, const QString& title, const QString& text) {
            std::unique_ptr<QMessageBox> box(tvime::makeRefusalBox(parent, title, text));
            box->show();
            saved = save(box.get(), folder, "refusal.png");
        });
    solve(form, QString());
    tvime::setRefusalPresenter(previous);
    return saved;
}

// The About window alone, and where it opens over the main window.
bool saveAbout(TForm1& form, const QDir& folder) {
    form.Button20->click();
    QWidget* about = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TForm2*>(window))
            about = candidate;
    if (about == nullptr)
        return false;
    bool saved = save(about, folder, "about.png");
    saved = savePixmap(layered(&form, about, about->pos() - form.pos()), folder,
                       "about-over-main.png") &&
            saved;
    about->close();
    return saved;
}

// A context menu opened at `at` in `control`, drawn over the main window.
bool saveMenu(TForm1& form, QWidget* control, QMenu* menu, QPoint at, const QDir& folder,
              const char* name) {
    const QPointer<QMenu> owned = menu;
    menu->popup(control->mapToGlobal(at));
    const bool saved = savePixmap(layered(&form, menu, control->mapTo(&form, at)), folder, name);
    menu->close();
    delete owned;
    return saved;
}

bool saveMenus(TForm1& form, const QDir& folder) {
    form.Edit1->setText(QStringLiteral("x+2=5"));
    form.Edit1->setSelection(2, 3);
    bool saved = saveMenu(form, form.Edit1, tvime::makeLineEditMenu(*form.Edit1), {60, 12}, folder,
                          "menu-entry-line.png");
    form.RichEdit1->selectAll();
    saved = saveMenu(form, form.RichEdit1, form.RichEdit1->makeContextMenu(), {120, 80}, folder,
                     "menu-report-pane.png") &&
            saved;
    form.Edit1->deselect();
    form.RichEdit1->fill(form.RichEdit1->lines());
    return saved;
}

// The whole screen of a real desktop, as a pupil sees it: the window folded,
// then unfolded with a report, fitted to the screen's height.
bool saveDesktop(TForm1& form, const QDir& folder) {
    const auto pause = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    for (int wait = 0; wait < 100 && !form.windowHandle()->isExposed(); ++wait)
        pause(50);
    pause(500);
    const auto grabScreen = [&form, &folder, &pause](const char* name) {
        pause(300);
        return savePixmap(form.screen()->grabWindow(0), folder, name);
    };
    bool ok = grabScreen("screen-folded.png");
    form.CheckBox13->click();
    solve(form, QStringLiteral("x+2=5"));
    ok = grabScreen("screen-unfolded.png") && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const bool desktop = argc > 1 && std::strcmp(argv[1], "--desktop") == 0;
    if (desktop) {
        --argc;
        ++argv;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    const auto form = startProgram();
    if (desktop)
        return saveDesktop(*form, folder) ? 0 : 1;
    bool ok = save(form.get(), folder, "main-folded.png");
    form->CheckBox13->click();
    ok = save(form.get(), folder, "main-unfolded.png") && ok;
    form->CheckBox13->click();
    solve(*form, QStringLiteral("x+2=5"));
    ok = save(form.get(), folder, "main-solved.png") && ok;
    ok = saveRefusal(*form, folder) && ok;
    ok = saveAbout(*form, folder) && ok;
    ok = saveMenus(*form, folder) && ok;

    // Enlarged: the pane takes the room; unfolded, the panel sits below it.
    form->resize(1180, 900);
    ok = save(form.get(), folder, "main-enlarged.png") && ok;
    form->CheckBox13->click();
    ok = save(form.get(), folder, "main-enlarged-unfolded.png") && ok;
    ok = savePixmap(programIcon().pixmap(64), folder, "icon.png") && ok;
    return ok ? 0 : 1;
}
