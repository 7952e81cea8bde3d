#pragma once
// "Metas": the ranking of the sales-goal campaigns covering yesterday, mailed to every active store
// with an address and then to the management recipients. Batch sub-task 8 shows it modally; the
// whole job runs while it loads, and it closes itself five seconds later. The grid's keys and
// double-click only serve someone looking at it meanwhile.
#include <QWidget>

class QDate;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTimer;

namespace faunora {

struct LinhaDeMetas;

class Metas : public QWidget {
    Q_OBJECT
public:
    explicit Metas(QWidget* parent = nullptr);

    // The mail text: the ranking blocks of the run's campaigns.
    const QString& textoDasMetas() const { return m_texto; }

private:
    void processa();
    void mostra(const QList<LinhaDeMetas>& linhas);
    void enviaEmails(const QStringList& lojas, const QDate& ontem);
    bool Flex1_KeyPress(QEvent* evento);
    void Flex1_DblClick(int linha, int coluna);

    QTableWidget* m_flex1 = nullptr;
    QListWidget* m_list1 = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QTimer* m_timer1 = nullptr;
    QString m_texto;
};

} // namespace faunora
