#pragma once
// `Valida_Arquivo`, the collector check: the user says what a collector count documents (entry,
// inventory, transfer, sale), where the goods come from and go to, the layout of the count file and,
// for goods coming in from a supplier, the key of the supplier's invoice, whose lamp turns green when
// an approved invoice matches it. "Processar." loads the count and shows its preview (`Valida_Grid`).
// At the head office (store 99) the frame "Controles" also carries the catalogue's workbook tools, the
// box codes and the online-shop orders, which run with this window as their host.
#include "receiving/EscolhasColetor.h"

#include <QWidget>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace faunora {

class Valida_Grid;

class Valida_Arquivo : public QWidget {
public:
    explicit Valida_Arquivo(QWidget* parent = nullptr);

    // The choices as they stand on the screen, and the screen set to others (a store not listed is
    // left unchosen).
    EscolhasColetor escolhas() const;
    void poeEscolhas(const EscolhasColetor& e);
    // The preview of the count the choices name, loaded (the screen registry makes `Valida_Grid` on
    // this window through it); nullptr, after saying why, when the file is refused.
    Valida_Grid* novaPrevia();

    // "...": the count file.
    void escolheArquivo();
    // Enter in the key box, or leaving it: the key without blanks and the lamp.
    void confereChave();
    // "Processar.": checks what is needed, loads the count and shows the preview.
    void processar();

private:
    void montaListas();
    void montaOperacao();
    void montaArquivo();
    void montaFerramentas();
    QRadioButton* opcao(QGroupBox* quadro, const QString& nome, const QString& texto, int esquerda, int largura);
    void mostraChave();
    void pintaLampada(const QColor& cor);
    QString faltaEscolher() const;
    bool chaveAprovada();
    void rodaFerramenta(const QString& nome);
    void carregaLojas();

    QString m_titulo;
    QListWidget* m_origem = nullptr;
    QListWidget* m_destino = nullptr;
    QGroupBox* m_operacao = nullptr;
    QRadioButton* m_entrada = nullptr;
    QRadioButton* m_inventario = nullptr;
    QRadioButton* m_transferencia = nullptr;
    QRadioButton* m_venda = nullptr;
    QWidget* m_linhaChave = nullptr;
    QLineEdit* m_chave = nullptr;
    QFrame* m_lampada = nullptr;
    QRadioButton* m_cod = nullptr;
    QRadioButton* m_codQtd = nullptr;
    QRadioButton* m_qtdCod = nullptr;
    QLineEdit* m_arquivo = nullptr;
    QGroupBox* m_ferramentas = nullptr;
};

} // namespace faunora
