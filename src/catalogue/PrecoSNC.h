#pragma once
#include <QList>
#include <QVariantList>
#include <QWidget>

class QTimer;

namespace faunora {

// The ERP's scheduled prices in its dBASE table "superdb\precosnc" (any case) from `hoje` on, each
// row as the table holds it. Raises std::runtime_error when the table cannot be read or has no
// field "datainicio".
QList<QVariantList> precosAgendadosDoErp(const QDate& hoje);

// Sends each row to the central precosnc (a row already there is skipped by the server and still
// counted) and removes the central rows starting more than 15 days after `hoje`. Returns the count.
int enviaPrecosAgendados(const QList<QVariantList>& linhas, const QDate& hoje);

// "Form5", the unattended run of mode "8": reads the ERP's scheduled prices when it loads, uploads
// them when it is activated, shows the count ("37Registros") and ends the run 10 s later. An
// activation that comes again repeats the steps on the rows already spent. Esc and the close box leave
// it open: the run has no cancel.
class PrecoSNC : public QWidget {
    Q_OBJECT
public:
    explicit PrecoSNC(QWidget* parent = nullptr);
    void ativa();

private:
    QList<QVariantList> m_selecao;
    QTimer* m_timer;
};

} // namespace faunora
