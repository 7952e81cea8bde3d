// A program instance driven from another process. It starts as the program does (the application
// object and its rules, every screen registered) and then takes one command a line on its standard
// input, answering each with one line of JSON on its standard output:
//   set Parametro|Acesso <slot> <text>      the hand-over slots a caller fills
//   open <screen> <x> <y>                   shows the screen there, as the menus open it
//   click <control>                          a click on it, as the window system hands one over
//   dblclick <control> [<row> <column>]      a double-click on it, or on that cell of a grid
//   keys <control|focus> <key>...           keys pressed in it ("ctrl+Home", "shift+Down", "Return")
//   type <control|focus> <text>             text typed into it
//   where <control> selection|end|center    where that is on the screen (the display's pixels); the
//                                           start of a box too; "top": the top of the
//                                           selection's first character in sight, "edge": the top
//                                           edge of the box's text area
//   text <control>                          what a box holds, and what of it is selected
//   doc <control>                           what a clinic document holds (text, pictures, files)
//   messages                                the message boxes shown so far (answered with their
//   answer <button>                         default button, or with the next answer given)
//   hold <text>                             the next message box whose text begins so waits, its
//   held                                    loop running, until "release" (whether one waits now)
//   release
//   dragfile <path>                         a file dragged as a file manager drags one (offered as
//                                           a move), the mouse held down already; then
//   dragged                                 what the drag came to: "move", "copy" or "ignore"
//   dragcursor                              while this instance drags: what the pointer shows the
//                                           person, "move", "copy" or "forbidden" (the answer of the
//                                           window under it), "none" when it drags nothing
//   drags                                   the drags Qt refused so far (asked while another ran:
//                                           "QDragManager::drag in possibly invalid state") and the
//                                           drag objects alive now
//   busy                                    whether the pointer shows that the instance works or waits
//   paints                                  how many times its windows were painted so far
//   end                                     ends the run as the menus' "SAIR" does (EndRun)
//   quit                                    ends it by returning from main
// A control is named by its object name, or "<window>/<name>"; opening, a click, keys and typing are
// answered first and made after, so a window they open does not hold the answer back.
#include "clinic/ClinicTextEdit.h"
#include "clinic/rtf/RtfObjects.h"
#include "core/ProcessContext.h"
#include "core/startup/BuiltInConnections.h"
#include "core/startup/EndRun.h"
#include "imaging/ImageHelpers.h"
#include "platform/Failure.h"
#include "platform/RunFiles.h"
#include "platform/ScreenRegistry.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QAbstractScrollArea>
#include <QCryptographicHash>
#include <QCursor>
#include <QDrag>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

namespace faunora {
void registerAllScreens();
}

using namespace faunora;

namespace {

test::ScriptedUi* g_ui = nullptr;
QString g_dragged; // what the last file drag came to, once it ended

// Qt says so of each drag it refuses; what it says still goes to the standard error.
std::atomic<int> g_refusedDrags{0};
QtMessageHandler g_qtMessages = nullptr;
void countRefusedDrags(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QDragManager::drag in possibly invalid state")))
        ++g_refusedDrags;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int dragsAlive()
{
    int alive = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        alive += int(window->findChildren<QDrag*>().size());
    return alive;
}

// Counts the paintings of the instance's windows and what they hold.
class Paintings : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            ++count;
        return false;
    }
};
Paintings* g_paintings = nullptr;

void reply(const QJsonObject& answer)
{
    const QByteArray line = QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QJsonObject failed(const QString& why) { return {{"ok", false}, {"error", why}}; }

// The control of that name in the windows shown, the newest window first.
QWidget* control(const QString& path)
{
    if (path == QLatin1String("focus"))
        return QApplication::focusWidget();
    const QString window = path.section(u'/', 0, -2);
    const QString name = path.section(u'/', -1);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        if (!w->isVisible() || (!window.isEmpty() && w->objectName() != window))
            continue;
        if (w->objectName() == name)
            return w;
        if (QWidget* found = w->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}

// Where a position of a text box's document lies on the screen: the middle of the character after it
// (a picture's middle), or just past the end.
QPoint onScreen(QWidget* box, const QString& where)
{
    auto* edit = qobject_cast<QTextEdit*>(box);
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    if (!edit && !plain) {
        const QPoint centre = box->rect().center();
        if (where == QLatin1String("top") || where == QLatin1String("edge"))
            return box->mapToGlobal(QPoint(centre.x(), where == QLatin1String("top") ? 3 : 0));
        return box->mapToGlobal(where == QLatin1String("start") ? QPoint(4, box->height() / 2) : centre);
    }
    const QTextCursor selection = edit ? edit->textCursor() : plain->textCursor();
    QTextCursor at(selection.document());
    const auto rectAt = [&](int position) {
        at.setPosition(position);
        return edit ? edit->cursorRect(at) : plain->cursorRect(at);
    };
    auto* viewport = static_cast<QAbstractScrollArea*>(box)->viewport();
    if (where == QLatin1String("edge"))
        return viewport->mapToGlobal(QPoint(viewport->width() / 2, 0));
    // What is in sight of it: a picture may be larger than the box.
    const QRect inSight = viewport->rect().adjusted(2, 2, -2, -2);
    const auto shown = [&](const QRect& r) {
        const QRect seen = r.intersected(inSight);
        return viewport->mapToGlobal(where == QLatin1String("top") ? QPoint(seen.center().x(), r.top()) : seen.center());
    };
    if (where == QLatin1String("end")) {
        const QRect end = rectAt(selection.document()->characterCount() - 1);
        return shown(QRect(end.right() + 1, end.top(), 3, end.height()));
    }
    // The first character of the selection in sight (the view may show only its end); of the
    // document for "start".
    const bool start = where == QLatin1String("start");
    const int last = selection.document()->characterCount() - 1;
    const int end = start ? 0 : selection.selectionEnd();
    for (int position = start ? 0 : selection.selectionStart(); position < std::max(end, position + 1); ++position) {
        const QRect first = rectAt(position);
        const QRect next = rectAt(std::min(position + 1, last));
        const int right = next.top() == first.top() && next.left() > first.left() ? next.left() : first.left() + 8;
        const QRect character(QPoint(first.left(), first.top()), QPoint(right - 1, first.bottom()));
        if (character.intersects(inSight))
            return shown(character);
    }
    return viewport->mapToGlobal(inSight.center());
}

QString selectedIn(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->selectedText();
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit->textCursor().selection().toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->textCursor().selection().toPlainText();
    return QString();
}

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    return QString();
}

// A clinic document as a person checks it: its text, each picture's data (digest and size) and each
// embedded file's name and size.
QJsonObject documentOf(QWidget* box)
{
    auto* edit = qobject_cast<ClinicTextEdit*>(box);
    if (!edit)
        return failed("not a clinic document");
    QJsonArray pictures, files, kept;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QByteArray data = f.property(kRtfBlipBytes).toByteArray();
                pictures.append(QJsonObject{{"sha1", QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex())},
                                            {"bytes", data.size()}});
            } else if (f.objectType() == kRtfEmbeddedFile) {
                files.append(QJsonObject{{"name", f.property(kRtfFileName).toString()},
                                         {"bytes", f.property(kRtfFileBytes).toByteArray().size()}});
            } else if (f.objectType() == kRtfKeptGroup) {
                kept.append(f.property(kRtfRawGroup).toByteArray().size());
            }
        }
    return {{"ok", true}, {"text", edit->toPlainText()}, {"pictures", pictures}, {"files", files}, {"kept", kept}};
}

// A message box held open as a person leaves one on the screen: the loop runs meanwhile (a signal, a
// command), as it runs under a box that waits for its click.
QString g_hold;
QEventLoop* g_holding = nullptr;
void holdBox(const MsgBoxCall& call)
{
    if (g_hold.isEmpty() || !call.prompt.startsWith(g_hold))
        return;
    g_hold.clear();
    QEventLoop waiting;
    g_holding = &waiting;
    waiting.exec();
    g_holding = nullptr;
}

// What a command does once its answer is out: what it starts may run a window's loop of its own, in
// which the commands after it are taken.
std::function<void()> g_then;
void later(std::function<void()> act) { g_then = std::move(act); }

QJsonObject run(const QStringList& words)
{
    const QString verb = words.value(0);
    if (verb == QLatin1String("set")) {
        const QString value = words.mid(3).join(u' ');
        if (words.value(1) == QLatin1String("Acesso"))
            Acesso[words.value(2).toInt()] = value;
        else
            Parametro[words.value(2).toInt()] = value;
        return {{"ok", true}};
    }
    if (verb == QLatin1String("open")) {
        QWidget* screen = createScreen(words.value(1));
        if (!screen)
            return failed("no such screen");
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->move(words.value(2).toInt(), words.value(3).toInt());
        later([screen] { showModeless(screen); });
        return {{"ok", true}};
    }
    if (verb == QLatin1String("messages")) {
        QJsonArray shown;
        for (const MsgBoxCall& call : g_ui->msgBoxes())
            shown.append(call.prompt);
        return {{"ok", true}, {"messages", shown}};
    }
    if (verb == QLatin1String("hold")) {
        g_hold = words.mid(1).join(u' ');
        return {{"ok", true}};
    }
    if (verb == QLatin1String("held"))
        return {{"ok", true}, {"held", g_holding != nullptr}};
    if (verb == QLatin1String("release")) {
        if (g_holding)
            g_holding->quit();
        return {{"ok", true}};
    }
    if (verb == QLatin1String("answer")) {
        g_ui->answerMsgBox(words.value(1).toInt());
        return {{"ok", true}};
    }
    if (verb == QLatin1String("dragfile")) {
        const QString path = words.mid(1).join(u' ');
        g_dragged.clear();
        later([path] {
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(path)});
            QDrag drag(QApplication::topLevelWidgets().value(0));
            drag.setMimeData(data);
            const Qt::DropAction done = drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
            g_dragged = done == Qt::MoveAction ? "move" : done == Qt::CopyAction ? "copy" : "ignore";
        });
        return {{"ok", true}};
    }
    if (verb == QLatin1String("dragged"))
        return {{"ok", true}, {"action", g_dragged}};
    if (verb == QLatin1String("dragcursor")) {
        const QCursor* shown = QGuiApplication::overrideCursor();
        const Qt::CursorShape shape = shown ? shown->shape() : Qt::ArrowCursor;
        return {{"ok", true},
                {"cursor", shape == Qt::DragMoveCursor ? "move" : shape == Qt::DragCopyCursor ? "copy" : shape == Qt::ForbiddenCursor ? "forbidden" : "none"}};
    }
    if (verb == QLatin1String("drags"))
        return {{"ok", true}, {"refused", g_refusedDrags.load()}, {"alive", dragsAlive()}};
    if (verb == QLatin1String("busy")) {
        const QCursor* shown = QGuiApplication::overrideCursor();
        return {{"ok", true}, {"busy", shown && shown->shape() == Qt::WaitCursor}};
    }
    if (verb == QLatin1String("paints"))
        return {{"ok", true}, {"paints", g_paintings->count}};
    if (verb == QLatin1String("end")) {
        later([] {
            setEndRunHookForTests({});
            EndRun();
        });
        return {{"ok", true}};
    }
    if (verb == QLatin1String("quit")) {
        later([] { QCoreApplication::exit(0); });
        return {{"ok", true}};
    }
    QWidget* target = control(words.value(1));
    if (!target)
        return failed("no control " + words.value(1));
    const QPointer<QWidget> guard(target);
    if (verb == QLatin1String("click")) {
        later([guard] { if (guard) test::clickAt(guard); });
    } else if (verb == QLatin1String("dblclick")) {
        const int row = words.value(2).toInt(), column = words.value(3).toInt();
        later([guard, row, column, cell = words.size() > 3] {
            auto* grid = qobject_cast<QAbstractItemView*>(guard.data());
            if (grid && cell)
                test::doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
            else if (guard)
                test::doubleClickAt(guard);
        });
    } else if (verb == QLatin1String("keys")) {
        const QStringList keys = words.mid(2);
        later([guard, keys] {
            for (const QString& key : keys)
                if (guard) {
                    const QKeyCombination k = QKeySequence::fromString(key, QKeySequence::PortableText)[0];
                    guard->setFocus();
                    QTest::keyClick(guard, k.key(), k.keyboardModifiers());
                }
        });
    } else if (verb == QLatin1String("type")) {
        const QString text = words.mid(2).join(u' ');
        later([guard, text] { if (guard) test::typeKeys(guard, text); });
    } else if (verb == QLatin1String("where")) {
        const QPoint p = onScreen(target, words.value(2));
        return {{"ok", true}, {"x", p.x()}, {"y", p.y()}};
    } else if (verb == QLatin1String("text")) {
        return {{"ok", true}, {"text", textOf(target)}, {"selected", selectedIn(target)}};
    } else if (verb == QLatin1String("doc")) {
        return documentOf(target);
    } else {
        return failed("unknown command " + verb);
    }
    return {{"ok", true}};
}

} // namespace

int main(int argc, char** argv)
{
    g_qtMessages = qInstallMessageHandler(countRefusedDrags);
    FaunoraApplication app(argc, argv);
    removeRunFilesOnEndingSignals();
    ImageHelpers::allowQtReadsUpToPixelCap();
    registerAllScreens();
    // The connection texts a run starts with, as start-up sets them.
    CnStringProdutos = builtInCnStringProdutos();
    CnStringClientes = builtInCnStringClientes();
    setEndRunHookForTests([] {}); // the instance ends when its driver says so
    test::ScriptedUi ui;
    g_ui = &ui;
    ui.atEachBox = holdBox;
    Paintings paintings;
    g_paintings = &paintings;
    app.installEventFilter(&paintings);
    // Commands are read apart and handed to the event loop, so one arrives while a window or a drag
    // runs a loop of its own.
    std::thread([] {
        for (std::string line; std::getline(std::cin, line);) {
            const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
            QMetaObject::invokeMethod(qApp, [words] {
                reply(run(words));
                if (const std::function<void()> then = std::exchange(g_then, nullptr))
                    then();
            }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }).detach();
    return app.exec();
}
