#pragma once
// "MAPEAMENTO_CLIENTE" (caption "LONGITUDE LATITUDE"), the screen of mode "M": every few seconds its
// Timer1 takes the next customer without coordinates, shows the address in the boxes, geocodes it and
// stores the coordinates (or "-" when none were found); the run ends by itself when no customer is
// left. Staff may pause it ("PAUSE"), run one step at once ("Lojas"), geocode an address typed into
// the boxes ("Coordenadas", or Enter in a box and Enter again) and export the geocoded customers as a
// map file ("EXPORTA KML", one colour of pin chosen among six). While the run goes on, Esc and the
// close box leave the window open, and the window says that "PAUSE" stops it first.
#include "core/messaging/Geocoding.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace faunora {

enum class CorDoPino;

class MAPEAMENTO_CLIENTE : public QWidget {
public:
    explicit MAPEAMENTO_CLIENTE(QWidget* parent = nullptr);

private:
    void montaCliente();
    void montaBusca();
    void montaRespostas();
    void montaExportacao();

    void CMD_BUSCA_Click();
    void CMD_CORDENADAS_Click();
    void cmd_KML_Click();
    // The search: the next customer, geocoded; the end of the run when none is left.
    void busca();
    // The geocoding step on whatever the customer boxes hold, and the update of that customer.
    void coordenadas();
    // The interval of txt_interval for the timer; one that is no whole number above 0 is said, and the
    // last one stays.
    void leIntervalo();
    // The limit of txt_serie; one that is no whole number is said, the last one is put back, and
    // nothing is searched.
    bool leSerie(qint64& serie);
    void mostraRespostas(const GeocodeEntries& respostas);
    void gravaSeHouverCliente(const QString& longitude, const QString& latitude);
    CorDoPino corEscolhida() const;
    // The next button of the step gets the focus when the person started the step.
    void focoNaPessoa(QWidget* botao);
    // A message about what was typed: shown to the person whose click started the action, logged
    // when a tick of the unattended run met it.
    void aviso(const QString& texto);

    QLineEdit* txt_loja[5];
    QLineEdit* txt_google[11];
    QLineEdit* txt_serie;
    QLineEdit* txt_interval;
    QLineEdit* txt_cidadeFiltro;
    QPushButton* CMD_BUSCA;
    QPushButton* CMD_CORDENADAS;
    QPushButton* cmd_pause;
    QPushButton* cmd_KML;
    QRadioButton* opcoesDeCor[6];
    QPlainTextEdit* TXT_SQL;
    QTimer* Timer1;
    qint64 m_serie = 9999999;  // the last whole number of txt_serie
    bool m_acaoDaPessoa = false;
};

} // namespace faunora
