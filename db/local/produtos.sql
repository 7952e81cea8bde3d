-- Local file PRODUTOS: the store's local product catalogue in the ERP's column layout. The clinic reads
-- its items (names beginning "VT") to enter them on a pet; the batch's legacy loaders fill it from the
-- ERP's product table or its Firebird file, work out its promotion prices, and copy it to the central
-- `prcadast`. Text compares ignore case (COLLATE NOCASE); dates are ISO text.
-- Files made before these loaders have only PR_COD, PR_NOME, PR_PRECO and PR_PREC2 in PRCADAST: the
-- loaders add the other columns (at the end of the table) and the other tables on first use, so every
-- statement names its columns. The order below is the layout the central copy `prcadast` keeps.

-- One product, by the ERP's code.
CREATE TABLE PRCADAST (
  PR_COD           TEXT COLLATE NOCASE PRIMARY KEY, -- the ERP's code
  PR_NOME          TEXT COLLATE NOCASE,             -- name (a weight may follow a backslash: "RACAO 15KG\15")
  PR_APLIC         TEXT COLLATE NOCASE,             -- department
  PR_CODFABR       TEXT COLLATE NOCASE,             -- second code (the barcode, or the ERP's internal code)
  PR_PRMARCA       TEXT COLLATE NOCASE,             -- group
  PR_MODELO        TEXT COLLATE NOCASE,             -- model or supplier line
  PR_UNID          TEXT COLLATE NOCASE,             -- unit, or the ERP's responsible code
  PR_CUSTO         REAL,                            -- cost
  PR_PREC1         REAL,                            -- first price
  PR_PRECO         REAL,                            -- base sale price
  PR_PERC1         REAL,                            -- first price as a percentage of the base price
  PR_PERC2         REAL,                            -- second price as a percentage of the base price
  PR_PERC3         REAL,                            -- third price as a percentage of the base price
  PR_PREC2         REAL,                            -- second price: the clinic's wholesale price, "PET SHOP" promotions
  PR_PESO          REAL,                            -- weight
  PR_PREC3         REAL,                            -- third price: "DUV OZUZ" promotions
  PR_COMISSAO      REAL,                            -- commission
  PR_LOCAL         TEXT COLLATE NOCASE,             -- "P" for department 000, else "F"
  PR_ULTATU        TEXT,                            -- date of the last price
  PR_INATIVO_GERAL TEXT COLLATE NOCASE,             -- "S" inactive, "N" active
  PR_ESTOQUE       REAL,                            -- stock (the ERP's figure, copied)
  PR_ESTMIN        REAL,                            -- minimum stock
  PR_ESTMAX        REAL,                            -- maximum stock
  PR_DESCMAX       REAL,                            -- greatest discount allowed, percent
  PR_MARGEM        REAL,                            -- margin, percent
  PR_PRECANT       REAL,                            -- price before the last change
  PR_QTDEMB        REAL,                            -- units in a box
  PR_DATACAD       TEXT,                            -- date of registration
  PR_ULTCOMPRA     TEXT,                            -- date of the last purchase
  PR_PROMO         TEXT COLLATE NOCASE              -- loyalty class
);
-- The clinic's items by the beginning of their name.
CREATE INDEX ix_PRCADAST_NOME ON PRCADAST (PR_NOME);

-- The ERP's departments, groups and models, replaced whole from its Firebird file.
CREATE TABLE PRDEPARTAMENTO (
  NUMERO TEXT COLLATE NOCASE,
  NOME   TEXT COLLATE NOCASE
);
CREATE TABLE PRGRUPO (
  NUMERO TEXT COLLATE NOCASE,
  NOME   TEXT COLLATE NOCASE
);
CREATE TABLE PRMODELO (
  MODPROD   TEXT COLLATE NOCASE,
  DESCRICAO TEXT COLLATE NOCASE
);

-- Percentage promotions of the ERP's dBASE promotion tables: row idfilho 0 is the promotion itself
-- (campo "DESCONTO", valor its description, its validity and discount), every other row one of its
-- conditions (campo the product attribute, valor the value: a 13-digit product code, a model with
-- campo "CONFIG3", or a price list, "PET SHOP" or "DUV OZUZ").
CREATE TABLE REGRAS_PROMOCAO (
  idpai    INTEGER NOT NULL,
  idfilho  INTEGER NOT NULL,
  campo    TEXT COLLATE NOCASE,
  valor    TEXT COLLATE NOCASE,
  dtinivig TEXT,
  dtfimvg  TEXT,
  desconto REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (idpai, idfilho)
);
CREATE INDEX ix_REGRAS_PROMOCAO_valor ON REGRAS_PROMOCAO (valor);

-- Products of an order with the unit (or responsible code) of each, copied from PRCADAST.
CREATE TABLE PEDIDO_RESPONSAVEL (
  ID          INTEGER PRIMARY KEY,
  CODIGO      TEXT COLLATE NOCASE,
  RESPONSAVEL TEXT COLLATE NOCASE
);
