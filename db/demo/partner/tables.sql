-- The tables of the partner store's ERP (a Firebird 3 database) that the partner sync reads, as the
-- partner keeps them: customers, products with their stock, and invoice lines. The demo set-up and
-- the tests make their partner files from this script, then add their own rows.
CREATE TABLE pessoas (
  codigo       INTEGER NOT NULL PRIMARY KEY,
  CGC          VARCHAR(20),
  RAZAO        VARCHAR(120),
  datacadastro DATE
);
CREATE TABLE produto (
  codigo    INTEGER NOT NULL PRIMARY KEY,
  cod_barra VARCHAR(20),
  qtde      NUMERIC(15,3),
  desc_entr VARCHAR(120)
);
CREATE TABLE prod_nfs (
  codigo      INTEGER NOT NULL PRIMARY KEY,
  cod_prod    INTEGER NOT NULL,
  qtde        NUMERIC(15,3),
  dta_emissao DATE,
  situacao    CHAR(1)
);
