#pragma once
// Answers message and input boxes in place of a person and records them, so no test ever blocks.
// Answers are taken in order; when none is left, a box gets its default button (an input box its
// default text).
#include "platform/MsgBox.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace faunora::test {

class ScriptedUi : public UiResponder {
public:
    ScriptedUi();            // installs itself
    ~ScriptedUi() override;  // restores the previous responder

    void answerMsgBox(int answer) { m_msgAnswers << answer; }
    void answerInputBox(const QString& text) { m_inputAnswers << text; }

    const QList<MsgBoxCall>& msgBoxes() const { return m_msgBoxes; }
    const QList<InputBoxCall>& inputBoxes() const { return m_inputBoxes; }
    QStringList prompts() const;
    QString lastPrompt() const { return m_msgBoxes.isEmpty() ? QString() : m_msgBoxes.last().prompt; }
    void clear() { m_msgBoxes.clear(); m_inputBoxes.clear(); }
    // Runs as each message box shows (what the program has done by the time its clerk is told).
    std::function<void(const MsgBoxCall&)> atEachBox;

    int msgBox(const MsgBoxCall& call) override;
    QString inputBox(const InputBoxCall& call) override;

private:
    UiResponder* m_previous;
    QList<int> m_msgAnswers;
    QStringList m_inputAnswers;
    QList<MsgBoxCall> m_msgBoxes;
    QList<InputBoxCall> m_inputBoxes;
};

} // namespace faunora::test
