/*
 * Decides which grooming agendas a combo lists and which one a run is tied to. The second
 * character of the command line selects the mode and the first the store; entries and agenda
 * numbers are converted through the two digits that open each entry.
 */
#include "grooming/GridStores.h"
#include "platform/Like.h"
#include "platform/VbFormat.h"

#include <QHash>
#include <array>

namespace faunora {

namespace {

// Agenda n is the entry whose number is n; the list keeps the order the stores were added in.
const std::array<const char*, 17> kEntradas = {
    "01-Cascata",  "02-Ipezal",    "03-Velmora",       "04-Girassol",  "05-Serrana", "06-Tarvina",
    "07-Cerrado",  "08-JdMirante", "09-Bosquinho",     "00-Lavanda",   "11-Alameda Real",
    "10-Pomarina", "12-Figueiral", "13-Ribeirinha",    "14-Campestre", "15-Brisola", "16-Colinas"};

// The characters follow no numeric order ('0' is 7, 'E' is 0), so they need a table. One without
// an entry, such as 'D', gives no store.
std::optional<int> lojaDaLetra(QChar letra)
{
    static const QHash<QChar, int> mapa = {
        {'0', 7}, {'1', 1},  {'2', 2},  {'5', 5},  {'6', 4},  {'7', 9},  {'8', 8},  {'9', 3},
        {'A', 6}, {'B', 11}, {'C', 10}, {'E', 0},  {'F', 12}, {'G', 13}, {'I', 14}, {'J', 15}, {'K', 16},
    };
    const auto achada = mapa.constFind(letra);
    if (achada == mapa.constEnd())
        return std::nullopt;
    return *achada;
}

} // namespace

// Upper-casing lets "a5" work like "A5": the 5 selects the single-agenda mode, 'A' maps to 6, and
// the combo gets "06-Tarvina".
LojasDoCombo lojasDoCombo(const QString& linhaDeComando)
{
    const QString comando = linhaDeComando.toUpper();
    LojasDoCombo lojas;
    if (comando.mid(1, 1) != QLatin1String("5")) {
        for (const char* entrada : kEntradas)
            lojas.entradas << QString::fromLatin1(entrada);
        return lojas;
    }
    if (comando.isEmpty())
        return lojas;
    lojas.loja = lojaDaLetra(comando.at(0));
    // Tests whether a store was found, not its number, so agenda 0 is accepted.
    if (lojas.loja)
        lojas.entradas << entradaDaLoja(*lojas.loja);
    return lojas;
}

// Searches by number because list position differs from it: 00 stands tenth and 11 comes before
// 10.
QString entradaDaLoja(int loja)
{
    for (const char* entrada : kEntradas) {
        const QString texto = QString::fromLatin1(entrada);
        if (lojaDaEntrada(texto) == loja)
            return texto;
    }
    return QString();
}

int lojaDaEntrada(const QString& texto)
{
    return int(Val(texto.left(2)));
}

// Matches are collected without stopping at the first: a label with both TOSADA and BANHOS yields
// two choices, in table order.
QList<EscolhaDesbloqueio> escolhasDoUsuario(const QString& rotuloUsuario)
{
    static const struct {
        const char* padrao;
        const char* texto;
        bool habilita;
    } padroes[] = {
        {"*TOSADA*", "00-Alameda Vessira", false},
        {"*BANHOS*", "11-Alameda Tamaruk(Tosa)", false},
        {"*SUPERV*LOJA*", "00-Alameda Vessira", true},
        {"*GERENT*TURNO*", "00-Alameda Vessira", true},
    };
    QList<EscolhaDesbloqueio> escolhas;
    for (const auto& p : padroes) {
        if (Like(rotuloUsuario, QString::fromLatin1(p.padrao)))
            escolhas << EscolhaDesbloqueio{QString::fromLatin1(p.texto), p.habilita};
    }
    return escolhas;
}

} // namespace faunora
