#pragma once
// A run that goes on over timer ticks or steps (a campaign's messages, an automatic mailing, a batch
// job that starts a moment after its window shows) is never ended unseen. While it goes on, Esc in its
// window and a request to close the window (its close box, Alt+F4, close()) do nothing but say so: a
// notice shown over the foot of the window for a few seconds names the run and how it ends or is
// stopped ("Mapeamento em andamento: clique em PAUSE para parar; depois a janela pode ser fechada.").
// The notice waits for nobody, so the run's ticks go on under it, and it is a window of its own, so a
// picture the window takes of itself never shows it. The run goes to its end and shows its outcome.
// The window's own code still ends it (accept, reject, done, hide), and once the run is over Esc and
// the close box do what they did before. However the window is shown (platform/ScreenRegistry.h's
// modal or modeless display, QDialog::exec), the request reaches this rule before anything ends.
//     keepOpenWhile(this, [this] { return m_timer->isActive(); }, QStringLiteral("Envio das mensagens"),
//                   QStringLiteral("a janela pode ser fechada depois do resumo"));
// Called after the window's own key previews, so Esc reaches this rule first.
#include <QString>

#include <functional>

class QWidget;

namespace faunora {

// How a run without a stop of its own ends: the window closes itself.
inline const char* const kClosesByItself = "a janela fecha sozinha ao final";

// While `running` says so, Esc and a request to close leave `window` open, and the window says
// "<whatRuns> em andamento: <howItEnds>."
void keepOpenWhile(QWidget* window, const std::function<bool()>& running, const QString& whatRuns,
                   const QString& howItEnds = QString::fromLatin1(kClosesByItself));

// A window whose run has no cancel at all (an unattended job that ends the run by itself): Esc and
// the close box never close it, and the window says that it closes by itself at the end.
void keepOpen(QWidget* window, const QString& whatRuns);

// The object name of the notice (a child of the window, shown as a window of its own).
inline const char* const kKeptOpenNoticeName = "AvisoJanelaMantida";
// How long the notice stays after the last Esc or request to close that it answered.
constexpr int kKeptOpenNoticeMs = 6000;

} // namespace faunora
