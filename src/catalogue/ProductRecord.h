#pragma once
// What the product record screen reads of the catalogue: one product with its platform category, the
// lists of its drop-downs, and the release of newly registered products of a supplier model.
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace faunora {

// The lists of the record screen, each in the order the database gives it.
struct ListasCadastro {
    QStringList grupos, modelos, corredores, subCorredores, classesFidelidade;
};
ListasCadastro CarregaCombos();

// The product of that code with its platform category (idcategoriasOpa, descricao); nothing when the
// code is no whole number or finds no product.
std::optional<QSqlRecord> lerProduto(const QString& codigo);

// The platform category as the screen shows it: id as three digits, "-", description; "-" for none.
QString corredorDoProduto(const QVariant& idCategoria, const QVariant& descricao);
// The category id from the first three characters of a corridor text; NULL when they are no number.
QVariant categoriaDoCorredor(const QString& corredor);

// Products of the model awaiting release: registered (cadastroLiberado 0) with a published photo.
int aguardandoLiberacao(const QString& modelo);
// Releases the product; false when the code is no whole number.
bool liberaCadastro(const QString& codigo);
// The code of one more product of the model awaiting release, or an empty text.
QString proximoNaoLiberado(const QString& modelo);

// One product by a typed key: its barcode, else its code. A key that is one product's code and
// another's barcode is refused (*motivo says why) rather than taken for both; so is an unknown one.
class SqlSession;
QVariant produtoPorChave(SqlSession& db, const QString& chave, QString* motivo);

// "Fornecedor possui XXX produtos aguardando liberação".
QString textoAguardando(int quantidade);

// Why a change of a product was not saved: the database refused it (nothing was written), or the
// server's answer was lost after the change went and it may be in, `conferir` saying what to look at.
class DbError;
QString alteracaoNaoGravada(const DbError& e, const QString& conferir);

} // namespace faunora
