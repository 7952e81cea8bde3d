#include "kiosk/SurveyScreen.h"

#include "core/ProcessContext.h"
#include "core/messaging/CampaignCoupons.h"
#include "core/screens/RefusedInput.h"
#include "kiosk/KioskKeypad.h"
#include "kiosk/KioskKit.h"
#include "kiosk/KioskMessages.h"
#include "kiosk/SurveyAnswers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QFontMetrics>
#include <QLabel>

#include <array>

namespace faunora {

// What sets the three screens apart: their tiles, buttons and pictures.
struct EspecieDePesquisa {
    const char* nome;
    const char* fundo;
    char letra;
    int blocos;
    QSize bloco;
    int porLinha;
    std::array<int, 4> lefts; // by column
    std::array<int, 4> tops;  // by row
    QRect confirma;
    QRect sair;
    const char* figuras;  // the folder of the tiles' pictures; nullptr: the background draws them
    const char* proxima;  // the screen CONFIRMAR opens; nullptr: the survey's end
};

namespace {

const EspecieDePesquisa kEspecies[] = {
    {"TOTEM_CELULAR_AREA", ":/kiosk/TOTEM_CELULAR_AREA.jpg", 'A', 7, {307, 163}, 3, {24, 357, 687, 0},
     {180, 366, 555, 0}, {516, 600, 486, 125}, {721, 11, 279, 139}, nullptr, "TOTEM_CELULAR_PRODUTOS"},
    {"TOTEM_CELULAR_PRODUTOS", ":/kiosk/TOTEM_CELULAR_PRODUTOS.jpg", 'P', 14, {229, 124}, 4, {24, 270, 519, 768},
     {180, 321, 462, 603}, {516, 600, 484, 127}, {717, 6, 283, 145}, "TOTEM\\PRODUTOS\\", "TOTEM_CELULAR_MARCAS"},
    {"TOTEM_CELULAR_MARCAS", ":/kiosk/TOTEM_CELULAR_MARCAS.jpg", 'M', 14, {235, 127}, 4, {24, 272, 520, 768},
     {180, 320, 459, 600}, {522, 606, 481, 121}, {726, 12, 277, 139}, "TOTEM\\MARCAS\\", nullptr},
};

const EspecieDePesquisa& especie(const QString& nome)
{
    for (const EspecieDePesquisa& e : kEspecies)
        if (nome == QLatin1String(e.nome))
            return e;
    return kEspecies[0];
}

constexpr QSize kMarca(91, 85);
constexpr int kFolgaDaMarca = 4; // between a tile's picture and its mark

} // namespace

SurveyScreen::SurveyScreen(const QString& nome, QWidget* parent) : QDialog(parent), m_especie(especie(nome))
{
    makeKioskScreen(this, QString::fromLatin1(m_especie.nome), QStringLiteral(" "), QString::fromLatin1(m_especie.fundo));
    for (int i = 0; i < m_especie.blocos; ++i)
        addMark(i);
    for (int i = 0; i < m_especie.blocos; ++i)
        addTile(i);
    // The marks lie over the tiles' lower right corners.
    for (QLabel* marca : std::as_const(m_marcas))
        marca->raise();
    addTouchZone(this, QStringLiteral("img_AVANCA"), m_especie.confirma, [this] { confirma(); });
    addTouchZone(this, QStringLiteral("IMG_SAIR"), m_especie.sair, [this] { reject(); });
}

QRect SurveyScreen::bloco(int i) const
{
    return QRect(QPoint(m_especie.lefts[i % m_especie.porLinha], m_especie.tops[i / m_especie.porLinha]), m_especie.bloco);
}

// A picture that is missing or unreadable leaves its tile blank; the tile still counts.
void SurveyScreen::addTile(int i)
{
    TouchZone* zona = addTouchZone(this, QStringLiteral("img_AREA(%1)").arg(i), bloco(i),
                                   [this, i] { m_marcas[i]->setVisible(m_marcas[i]->isHidden()); });
    if (!m_especie.figuras)
        return;
    const QPixmap figura =
        programPicture(QString::fromLatin1(m_especie.figuras) + QString::number(i) + QStringLiteral(".jpg"), zona->size());
    if (!figura.isNull())
        addPicture(zona, QString(), lugarDaFigura(zona->rect(), figura.size()), figura);
}

// The picture keeps its proportions in the tile less the strip of its check mark, so a chosen tile's
// mark never hides the brand or product it stands beside.
QRect SurveyScreen::lugarDaFigura(const QRect& bloco, const QSize& figura) const
{
    const QLabel* marca = m_marcas.first();
    const int faixa = QFontMetrics(marca->font()).boundingRect(QRect(0, 0, kMarca.width(), kMarca.height()), 0, marca->text()).width();
    const QRect lugar = bloco.adjusted(0, 0, -(faixa + kFolgaDaMarca), 0);
    QRect desenho(QPoint(), figura.scaled(lugar.size(), Qt::KeepAspectRatio));
    desenho.moveCenter(lugar.center());
    return desenho;
}

void SurveyScreen::addMark(int i)
{
    const QRect b = bloco(i);
    QLabel* marca = addCheckMark(this, QRect(b.left() + b.width() - kMarca.width(), b.top() + b.height() - kMarca.height(),
                                             kMarca.width(), kMarca.height()),
                                 QStringLiteral("rgb(0,192,0)"), QStringLiteral("lbl_check(%1)").arg(i));
    marca->setText(kMarcaConfere);
    marca->setAlignment(Qt::AlignRight | Qt::AlignBottom); // in the tile's very corner
    marca->setAttribute(Qt::WA_TransparentForMouseEvents); // a touch on the mark is one on its tile
    m_marcas << marca;
}

QList<int> SurveyScreen::escolhidos() const
{
    QList<int> indices;
    for (int i = 0; i < m_marcas.size(); ++i)
        if (!m_marcas[i]->isHidden())
            indices << i;
    return indices;
}

QString SurveyScreen::lista() const { return listaDeEscolhas(QLatin1Char(m_especie.letra), escolhidos()); }

void SurveyScreen::confirma()
{
    if (m_especie.proxima)
        openScreenModal(QString::fromLatin1(m_especie.proxima), this);
    else
        concluiPesquisa();
}

// The codes chosen on a screen still open below this one.
QString SurveyScreen::listaDa(const QString& tela) const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* abaixo = qobject_cast<SurveyScreen*>(w); abaixo && abaixo->objectName() == tela)
            return abaixo->lista();
    const auto* aberta = qobject_cast<SurveyScreen*>(findOpenScreen(tela));
    return aberta ? aberta->lista() : QString();
}

// The answers are stored once, even when the text message is tried again after an outage.
void SurveyScreen::concluiPesquisa()
{
    const QString celular = numeroDoCelular(Parametro[15].toString());
    if (!m_respostasGravadas) {
        try {
            SalvaInteresses(celular, {listaDa(QStringLiteral("TOTEM_CELULAR_AREA")),
                                      listaDa(QStringLiteral("TOTEM_CELULAR_PRODUTOS")), lista()});
        } catch (const RefusedInput& recusa) {
            MsgBox(recusa.text(), vbInformation + vbOKOnly, QStringLiteral("Atenção"));
            return;
        }
        m_respostasGravadas = true;
    }
    registraMensagem(QStringLiteral("Mensagem do celular cadastrado ") + celular,
                     EnviaCupomCampanha(QStringLiteral("CELULAR"), celular, QStringLiteral(" ")));
    openScreenModal(Parametro[12].toString() == QLatin1String("FIDELIDADE") ? QStringLiteral("TOTEM_CADASTRO_CONCLUIDO")
                                                                            : QStringLiteral("TOTEM_CELULAR_CONFIRMACAO"),
                    this);
}

void registerSurveyScreens()
{
    for (const EspecieDePesquisa& e : kEspecies) {
        const QString nome = QString::fromLatin1(e.nome);
        registerScreen(nome, [nome](QWidget* parent) { return new SurveyScreen(nome, parent); });
    }
}

} // namespace faunora
