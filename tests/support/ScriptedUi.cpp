/*
 * Stands in as the current UI responder for its own lifetime, so nested instances must end in
 * reverse order.
 */
#include "support/ScriptedUi.h"

namespace faunora::test {

ScriptedUi::ScriptedUi() : m_previous(uiResponder()) { setUiResponder(this); }
ScriptedUi::~ScriptedUi() { setUiResponder(m_previous); }

QStringList ScriptedUi::prompts() const
{
    QStringList out;
    for (const MsgBoxCall& c : m_msgBoxes)
        out << c.prompt;
    return out;
}

int ScriptedUi::msgBox(const MsgBoxCall& call)
{
    // Recorded before the hook runs, so the hook finds this box in msgBoxes(), and an answer it
    // queues can still serve this box.
    m_msgBoxes << call;
    if (atEachBox)
        atEachBox(call);
    return m_msgAnswers.isEmpty() ? defaultAnswer(call.buttons) : m_msgAnswers.takeFirst();
}

QString ScriptedUi::inputBox(const InputBoxCall& call)
{
    m_inputBoxes << call;
    return m_inputAnswers.isEmpty() ? call.defaultText : m_inputAnswers.takeFirst();
}

} // namespace faunora::test
