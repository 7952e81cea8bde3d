#pragma once
// What an upgrade of the central schemas did, step by step, told as it goes: what it added, what it
// left as it is, what it held back for later (rows a new unique key forbids) and what failed.
#include <QString>

#include <functional>

namespace faunora {

struct UpgradeSummary {
    int added = 0;
    int heldBack = 0;
    int failed = 0;
    // Nothing left for a later run: no key held back, no step failed.
    bool complete() const { return heldBack == 0 && failed == 0; }
};

// Hears each step's line: "faunoradb2: tabela nfeRecebidaVez criada."
using UpgradeTeller = std::function<void(const QString&)>;

class UpgradeLog {
public:
    explicit UpgradeLog(UpgradeTeller tell) : m_tell(std::move(tell)) {}

    // The schema the next steps are about, named at the head of each line.
    void setSchema(const QString& schema) { m_schema = schema; }
    void added(const QString& text);
    void kept(const QString& text) { tell(text); }
    void heldBack(const QString& text);
    // Runs one step of its own: a refusal of the server fails that step alone ("não foi possível
    // <what>: <server's text>") and the upgrade goes on; a server out of reach ends it.
    void attempt(const QString& what, const std::function<void()>& step);

    const UpgradeSummary& summary() const { return m_summary; }

private:
    void tell(const QString& text);

    UpgradeTeller m_tell;
    QString m_schema;
    UpgradeSummary m_summary;
};

} // namespace faunora
