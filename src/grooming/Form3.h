#pragma once
// "HISTORICO DO ANIMAL": one appointment of the grooming book (the open appointment, linhaAgendamento)
// with everything recorded about it, the buttons its status allows, the notice switch, the package
// check, the ready message and the payment. Every way out of it stores the observations (and the
// pick-up flag and slot label) itself before it closes; a status button then only hands its status
// back (statusEscolhido, textoAgenda), and the book applies it.
#include "grooming/AgendaRepository.h"

#include <QDialog>
#include <QMap>
#include <QVariantMap>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace faunora {

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildBoxes();
    void buildButtons();
    QLineEdit* caixa(const QString& nome) const { return m_caixas.value(nome); }
    QPushButton* botao(const QString& nome) const { return m_botoes.value(nome); }
    void carrega();
    void mostraLinha();
    void aplicaStatus();
    void escondeTelefones(bool esconde);
    bool teclas(class QKeyEvent* key);

    void fecha(int status);
    // The appointment is no longer the row this screen shows: the clerk is told and the screen closes
    // without a status, for the book to show itself anew.
    void perde(Gravacao motivo);
    // True when the write landed; otherwise perde.
    bool gravou(Gravacao feita);
    // The columns of the appointment shown; nothing (and perde) once the row is no longer it.
    std::optional<QVariantMap> linhaAinda(const QStringList& colunas);
    QString memo(const QString& inicio, const QString& servico) const;
    // The pet's name, breed and phone, the service part and the slot: the tail most memos of this screen share.
    QString fichaDoPet(const QString& servico) const;
    void gravaLog(const QString& texto);
    void pronto();
    void apaga();
    void liga();
    void trocaHorario();
    void foiEmbora();
    void mudaServico(int i);
    void paga();
    void reenviaSms();
    void enviaPronto(const QString& numero);
    void trocaAviso();
    void verificaPacote();
    // The corrections of the booking's data, each behind code 18 with a log line before and after.
    enum class Edicao { Nome, Raca, Fone, Celular, Cliente, Servico };
    void edita(Edicao qual);
    QString memoFeito(Edicao qual, const QString& novo) const;

    QMap<QString, QLineEdit*> m_caixas;
    QMap<QString, QLabel*> m_rotulos;
    QMap<QString, QPushButton*> m_botoes;
    QList<QPushButton*> m_servicos;
    QPlainTextEdit* m_obs = nullptr;
    // The row's payment as the boxes show it (nothing when the row is gone).
    std::optional<PagamentoVisto> m_pagamentoVisto;
};

} // namespace faunora
