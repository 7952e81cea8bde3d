/*
 * Holds the rules and wording that the grooming screens have in common: slot keys, day text,
 * status colours, car pictures, abbreviations and phone display. Most functions are plain lookups
 * that answer unknown input with an empty result instead of failing. The tables are static, built
 * once and then shared by later calls.
 */
#include "grooming/GroomingBook.h"
#include "platform/ProgramPaths.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "platform/SqlSession.h"

#include <QCalendarWidget>

#include <QFileInfo>
#include <QHash>
#include <array>

// The car pictures travel inside the program (a static library must ask for its resources).
static void initGroomingResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // faunora.
    Q_INIT_RESOURCE(grooming);
}

namespace faunora {

// The extern declarations in the header give these constants external linkage; without them a
// const at this level would be private to its source file.
const QString kArquivoAgenda = QStringLiteral("AGENDA_TOSA");
const QString kTextoAlmoco = QStringLiteral("    A L M O C O");
const QColor kCorBloqueio(245, 0, 0);

const QList<int>& chavesDosSlots()
{
    static const QList<int> chaves = [] {
        QList<int> todas;
        for (int coluna = 1; coluna <= kColunasAgenda; ++coluna)
            for (int slot = 0; slot < kSlotsPorColuna; ++slot)
                todas << coluna * 100 + slot;
        return todas;
    }();
    return chaves;
}

// 128 is a key (column 1, slot 28), while 129 has slot 29 and is refused. Negative numbers give a
// column below 1, so their negative remainder does no harm.
bool isChaveDeSlot(int indice)
{
    const int coluna = indice / 100;
    const int slot = indice % 100;
    return coluna >= 1 && coluna <= kColunasAgenda && slot < kSlotsPorColuna;
}

// An invalid date gives an empty text.
QString textoDia(const QDate& dia)
{
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

QString padraoDia(const QString& diaTexto)
{
    return likeContains(diaTexto);
}

std::optional<QColor> corDoStatus(int status)
{
    switch (status) {
    case Chegou: return QColor(192, 192, 0);
    case Andamento: return QColor(0, 192, 0);
    case Pronto: return QColor(255, 0, 0);
    case Avisado: return QColor(255, 0, 255);
    case FoiEmbora: return QColor(0, 0, 255);
    default: return std::nullopt;
    }
}

QString arquivoDoCarro(int estadoBusca)
{
    static const std::array<const char*, 4> arquivos = {"carro_PRETO.gif", "carro_verde.gif", "carro_vermelho.gif",
                                                        "carro_azul.gif"};
    // The states count from 1 and the array from 0, so the range must be checked before
    // subtracting.
    if (estadoBusca < 1 || estadoBusca > 4)
        return QString();
    return QString::fromLatin1(arquivos[size_t(estadoBusca - 1)]);
}

QString caminhoDoCarro(const QString& arquivo)
{
    // A file in the program folder takes precedence over the built-in picture, so a picture can be
    // replaced without a rebuild.
    const QString naPasta = programPath(arquivo);
    if (!naPasta.isEmpty() && QFileInfo::exists(naPasta))
        return naPasta;
    // The static initialiser registers the resources once, the first time a built-in picture is
    // needed; the comma supplies the value, as the call itself returns none.
    static const bool iniciado = (initGroomingResources(), true);
    Q_UNUSED(iniciado);
    return QStringLiteral(":/grooming/") + arquivo;
}

// The match is exact, case included, so the spellings with C and with Ç each have their own entry.
QString abreviacaoTipo(const QString& tipo)
{
    static const QHash<QString, QString> abreviacoes = {
        {QStringLiteral("BANHO"), QStringLiteral("BA")},   {QStringLiteral("B+HIG"), QStringLiteral("HI")},
        {QStringLiteral("B+TOT"), QStringLiteral("TO")},   {QStringLiteral("B+TOT4"), QStringLiteral("T04")},
        {QStringLiteral("B+TOT7"), QStringLiteral("T07")}, {QStringLiteral("B+TOT10"), QStringLiteral("T10")},
        {QStringLiteral("B+TES"), QStringLiteral("TE")},   {QStringLiteral("B+RAC"), QStringLiteral("RA")},
        {QStringLiteral("B+RAÇ"), QStringLiteral("RA")},   {QStringLiteral("B+BAB"), QStringLiteral("BB")},
        {QStringLiteral("UNHA"), QStringLiteral("UN")},
    };
    return abreviacoes.value(tipo);
}

QString nomeDoMes(int mes)
{
    static const std::array<const char*, 12> meses = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                                      "Maio",    "Junho",     "Julho",    "Agosto",
                                                      "Setembro", "Outubro",  "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12)
        return QString();
    // "Março" is not plain ASCII, so the names are read as UTF-8; Latin-1 would garble it.
    return QString::fromUtf8(meses[size_t(mes - 1)]);
}

QString nomeDoDiaDaSemana(const QDate& dia)
{
    static const std::array<const char*, 7> dias = {"Domingo",      "Segunda Feira", "Terca Feira", "Quarta Feira",
                                                    "Quinta Feira", "Sexta Feira",   "Sabado"};
    if (!dia.isValid())
        return QString();
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, the first name. An
    // invalid date would also give 0, hence the check above.
    return QString::fromLatin1(dias[size_t(dia.dayOfWeek() % 7)]);
}

// With a null area code, "91234567" becomes "19991234567". A number of another length is shown
// unchanged after its code.
QString telefoneExibido(const QVariant& ddd, const QVariant& numero)
{
    const QString texto = numero.toString();
    const bool semNove = texto.size() == 8 && (texto.startsWith(QLatin1Char('8')) || texto.startsWith(QLatin1Char('9')));
    return (ddd.isNull() ? QStringLiteral("19") : ddd.toString()) + (semNove ? QStringLiteral("9") : QString()) + texto;
}

// The calendar is looked up within Form1 because the name Calendar1 is used in other windows too,
// such as Form7.
QDate diaDaAgendaAberta()
{
    if (QWidget* agenda = findOpenScreen(QStringLiteral("Form1"))) {
        if (auto* calendario = agenda->findChild<QCalendarWidget*>(QStringLiteral("Calendar1")))
            return calendario->selectedDate();
    }
    return Hoje();
}

} // namespace faunora
