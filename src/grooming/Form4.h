#pragma once
// "FUNCIONARIO": the groomers' report of a finished job. The responsible groomer and a helper identify
// themselves, confirm the four values and answer the five health questions; completing it leaves all
// of it in the grooming globals (accepted). Closed any other way it hands nothing over.
#include <QDialog>
#include <QList>

class QFrame;
class QLineEdit;
class QListWidget;

namespace faunora {

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addRow(int row, const QString& caption, const QString& labelName, const QString& boxName, int limit,
                      const QString& text);
    void carregaValores();
    bool teclas(class QKeyEvent* key);
    bool confereIdentificacao(QLineEdit* caixa);
    void enterNoValor(int i);
    void enterNaResposta(int i);
    void completa();
    void adicionaIdentificacao();
    void marcaLinha(QWidget* caixa);

    QLineEdit *m_id1 = nullptr, *m_id2 = nullptr;
    QList<QLineEdit*> m_valores;   // Text2, Text5, Text7, Text9
    QList<QLineEdit*> m_centavos;  // Text3, Text4, Text6, Text8
    QList<QLineEdit*> m_respostas; // Text10 to Text14
    QList<QFrame*> m_marcas;       // Shape1(0) to Shape1(9)
    QListWidget* m_lista = nullptr;
    bool m_conferindo = false;
};

} // namespace faunora
