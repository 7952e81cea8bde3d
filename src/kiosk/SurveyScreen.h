#pragma once
// The three screens of the kiosk's interest survey, one over the other: `TOTEM_CELULAR_AREA` (the
// areas, drawn in the background), `TOTEM_CELULAR_PRODUTOS` and `TOTEM_CELULAR_MARCAS` (product kinds
// and brands, each tile showing the picture "0.jpg" to "13.jpg" of the kiosk's folder TOTEM\PRODUTOS or
// TOTEM\MARCAS). A touch on a tile chooses or unchooses it (its check mark); CONFIRMAR opens the next
// screen, and on the brands' screen stores the answers (SalvaInteresses), sends the campaign text
// message of kind "CELULAR" and opens the thank-you screen; VOLTAR closes only the screen on top.
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;

namespace faunora {

struct EspecieDePesquisa;

class SurveyScreen : public QDialog {
    Q_OBJECT
public:
    // The screen of that window name ("TOTEM_CELULAR_AREA", ...).
    SurveyScreen(const QString& nome, QWidget* parent = nullptr);

    // The indexes of the tiles chosen, ascending.
    QList<int> escolhidos() const;
    // This screen's codes ("A00,A03,").
    QString lista() const;

private:
    QRect bloco(int i) const;
    void addTile(int i);
    QRect lugarDaFigura(const QRect& bloco, const QSize& figura) const;
    void addMark(int i);
    void confirma(); // img_AVANCA
    void concluiPesquisa();
    QString listaDa(const QString& tela) const;

    const EspecieDePesquisa& m_especie;
    QList<QLabel*> m_marcas; // lbl_check(i)
    bool m_respostasGravadas = false;
};

// The registrations of the three screens.
void registerSurveyScreens();

} // namespace faunora
