-- Local file PRODUTOS: the store's local product catalogue. The clinic reads its items (names
-- beginning "VT") to enter them on a pet. Text compares ignore case (COLLATE NOCASE).

-- One product: code, name, retail and wholesale price.
CREATE TABLE PRCADAST (
  PR_COD   TEXT COLLATE NOCASE PRIMARY KEY,
  PR_NOME  TEXT COLLATE NOCASE,
  PR_PRECO REAL,
  PR_PREC2 REAL
);
-- The clinic's items by the beginning of their name.
CREATE INDEX ix_PRCADAST_NOME ON PRCADAST (PR_NOME);
