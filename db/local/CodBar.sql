-- Local file CodBar: the internal EAN-13 codes issued for products, in the order they were issued
-- (the last row gives the next code). Columns by position: the 12-digit code, its check digit, the
-- product's internal code.
CREATE TABLE CODIGOS (
  Codigo        INTEGER,
  Digito        INTEGER,
  CodigoInterno TEXT COLLATE NOCASE
);
