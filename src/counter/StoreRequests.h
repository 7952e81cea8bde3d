#pragma once
// The store's request lines to the distribution centre (table pedidos): what the request list shows
// and the changes it makes. Screens only wire their controls to these routines.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace faunora {

struct RequestLine {
    qint64 idpedidos = 0;
    QString quantidade;
    QString produto;
    QString codigo;
    QString codigobarra;
    QString urgente;
    QString codigoloja;
    QString status;  // upper-cased, as the list shows it
};

// A product found by the add dialog's search.
struct RequestProduct {
    QString codigo;
    QString descr;
    QString cod_alt;
    double preco = 0;
    QString config1, config2, config3;
    bool modeloDireto = false;  // ordered through the purchase-order system
};

// The store's lines that are not delivered, by product description.
QList<RequestLine> CarregaLinhasPedido(int loja);

// Row colours by status code, from the local file PEDIDOS (Windows colour values 0x00BBGGRR).
QHash<int, int> CoresStatus();
// The colour of a line: yellow for an urgent line of status code 1, else its status colour
// (white when the code has no colour).
QColor CorDaLinha(const RequestLine& line, const QHash<int, int>& colours);
// Only lines of status code 1 (or with no code) may be edited.
bool LinhaEditavel(const QString& status);

// Quantities are whole numbers of units: optional sign and surrounding blanks allowed.
std::optional<int> QuantidadeInteira(const QString& text);
// A line stored with a fraction (weighed goods) also takes a decimal comma, up to three places.
std::optional<double> QuantidadePedido(const QString& text, bool fracionada);
// A quantity as the list shows it: whole units without decimals, a fraction with the decimal comma.
QString TextoQuantidade(double quantidade);
// Whether a quantity as the list shows it holds a fraction.
bool QuantidadeFracionada(const QString& shown);
// The leading number of a shown quantity (decimal comma); 0 when it begins with none.
double ValorQuantidade(const QString& shown);

void AlteraQuantidade(qint64 idpedidos, double quantidade);
void ExcluiLinha(qint64 idpedidos);
void DefineUrgencia(qint64 idpedidos, bool urgente);
// Deletes every line of the store whose status contains "PENDENTE", whoever made it.
int LimpaPendentes(int loja);

// Products whose description or barcode begins with the typed text, or whose code is the text;
// `inativos` switches between products of unit "IN" and all others (unit "CR" never shows).
QList<RequestProduct> BuscaProdutosPedido(const QString& typed, bool inativos);

// The store's open line ("1-PENDENTE") of a product, if there is one.
struct OpenLine {
    qint64 idpedidos = 0;
    double quantidade = 0;
    QString produto;
};
std::optional<OpenLine> LinhaAberta(int loja, const QString& codigo);

// Adds a new open line for the product, unless the store already has one (then nothing is written
// and the open line is returned). Runs under a lock of the store's row so that two computers adding
// the same product at once still leave one line.
std::optional<OpenLine> InsereLinhaPedido(int loja, const RequestProduct& product, int quantidade,
                                          const QString& usuario);
// Adds units to the store's open line; when the line is gone meanwhile (delivered or deleted), a new
// open line with the added units is made instead.
void AcrescentaNaLinha(int loja, qint64 idpedidos, const RequestProduct& product, double acrescimo,
                       const QString& usuario);

} // namespace faunora
