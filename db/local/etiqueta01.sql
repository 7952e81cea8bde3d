-- Local file etiqueta01: the saved shelf-label lists, one row per list row, every value the text of a
-- list cell. A list is found again by its name (Nome_Arquivo).
CREATE TABLE Imprimir (
  ID           INTEGER PRIMARY KEY,
  codigo       TEXT COLLATE NOCASE,
  nome         TEXT COLLATE NOCASE,
  codfabr      TEXT COLLATE NOCASE,
  preco        TEXT COLLATE NOCASE,
  preco2       TEXT COLLATE NOCASE,
  perc         TEXT COLLATE NOCASE,
  peso         TEXT COLLATE NOCASE,
  ultatu       TEXT COLLATE NOCASE,
  preco3       TEXT COLLATE NOCASE,
  Nome_Arquivo TEXT COLLATE NOCASE,
  Usuario      TEXT COLLATE NOCASE,
  Data         TEXT COLLATE NOCASE
);
CREATE INDEX ix_Imprimir_Nome_Arquivo ON Imprimir (Nome_Arquivo);
