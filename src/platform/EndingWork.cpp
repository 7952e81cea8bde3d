#include "platform/EndingWork.h"

#include "platform/MsgBox.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <utility>
#include <vector>

namespace faunora {

namespace {

struct OpenWork {
    QPointer<QObject> window;
    std::function<void()> end;
};

// Only the windows' thread registers and runs them.
std::vector<OpenWork>& openWork()
{
    static std::vector<OpenWork> work;
    return work;
}

} // namespace

void endWithTheRun(QObject* window, std::function<void()> end)
{
    std::vector<OpenWork>& work = openWork();
    std::erase_if(work, [](const OpenWork& w) { return w.window.isNull(); });
    work.push_back(OpenWork{window, std::move(end)});
}

void endOpenWork()
{
    // Taken out first: an end that opens or closes a window changes nothing of this pass. Nobody is
    // there to answer a box any more: one is logged and takes its default button.
    const std::vector<OpenWork> work = std::exchange(openWork(), {});
    setUnattended(true);
    for (auto it = work.crbegin(); it != work.crend(); ++it) {
        if (it->window.isNull())
            continue;
        try {
            it->end();
        } catch (const std::exception& e) {
            writeRunLog(QStringLiteral("[Erro] ao encerrar a janela %1 com a execução: %2")
                            .arg(it->window->objectName(), QString::fromUtf8(e.what())));
        } catch (...) {
            writeRunLog(QStringLiteral("[Erro] ao encerrar a janela %1 com a execução.").arg(it->window->objectName()));
        }
    }
}

} // namespace faunora
